// A tract's terms crop by crop and input by input, from the tract file to the text and
// JSON outputs: what the figures were worked from is said with them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "dialogue/rent_bid.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "tests/support/tract_reading.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/inputs/tract_file.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {
namespace {

// Reads the corn and soybean fixture through the tract reader and the analysis, then checks what
// the writers say of its terms: in the text, what each rent was worked from; in the JSON, which
// terms are a crop's own. The single change of 0 in price and in yield keeps the analysis at the
// plan's own figures.
TractAnalysis corn_and_soybeans() {
  WhatIf what_if;
  what_if.price_changes = {0};
  what_if.yield_changes = {0};
  return fixtures::read_and_analyse("cs.toml", fixtures::corn_and_soybeans_tract, what_if);
}

TEST(CropTermsOutput, TheTermsLinesSayHowEachRentIsWorked) {
  const TractAnalysis tracts[] = {corn_and_soybeans()};
  std::string text;
  write_text(tracts, {}, text);
  // A terms line goes on under it, indented, where it is long: joined again here.
  std::string joined;
  // A line feed and four spaces become one space: i += 4 and the loop's own step pass all five
  // characters. The two-space indent of a new "  Terms" line does not match, so that line stays
  // apart.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 5, "\n    ") == 0) {
      joined += ' ';
      i += 4;
    } else {
      joined += text[i];
    }
  }
  text = joined;
  for (
      const char* line :
      {"  Terms: flexible lease: base $200.00 + 30% of each crop's revenue above its trigger, "
       "crop by crop (Corn $800.00, Soybeans $700.00)\n",
       "  Terms: share of gross: Corn 35%, Soybeans 40% of each crop's revenue\n",
       "  Terms: crop share: the owner takes 50% of the crop sales with payments, pays 50% of seed, 50% of "
       "fertilizer, 50% of chemicals, 50% of insurance, 50% of drying, 0% of the other cash "
       "costs, less 0% for the owner's risk\n",
       "  flexible (bonus)  $215.00          $200.00        -\n",
       "  share of gross    $289.50          $125.50        -\n",
       "  crop share        $247.50          $167.50        -\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(CropTermsOutput, TheJsonCropsCarryTheirOwnTerms) {
  const TractAnalysis tracts[] = {corn_and_soybeans()};
  std::string out;
  write_json(tracts, out);
  const nlohmann::ordered_json crops = nlohmann::ordered_json::parse(out)[0]["crops"];
  ASSERT_EQ(crops.size(), 2u);
  // The tract gives corn no cash_costs: 480 is the sum of its eight inputs.
  EXPECT_EQ(crops[0]["cash_costs"], 480.0);
  EXPECT_EQ(crops[0]["share_of_gross"], 35.0);
  EXPECT_EQ(crops[0]["flexible_trigger"], 800.0);
  // Soybeans have no drying cost, so no such key; comparing the dump also checks the order of the
  // inputs.
  EXPECT_EQ(crops[1]["costs"].dump(),
            R"({"seed":70.0,"fertilizer":50.0,"chemicals":45.0,"insurance":20.0,"fuel":25.0,)"
            R"("repairs":25.0,"other":15.0})");
  // The soybeans' 40% and $700 come from the landowner and flexible lease tables, so the crop
  // carries neither.
  EXPECT_FALSE(crops[1].contains("share_of_gross"));
  EXPECT_FALSE(crops[1].contains("flexible_trigger"));
}

}  // namespace
}  // namespace acrewise::whatif
