// The lease summary from a tract file to its page: the lease agreed on, its rent at the
// summary's outcomes equal to the grid's own rents at the same changes, a crop share's
// costs line by line worked by hand, and every word of the page inside its margins at
// both paper sizes, long names whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/rent_bid.hpp"
#include "tests/support/chart_test_tools.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "tests/support/tract_reading.hpp"
#include "whatif/analysis/lease_summary.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/inputs/tract_file.hpp"
#include "whatif/pictures/sheet_layout.hpp"

namespace acrewise::whatif {
namespace {

using testing::fonts;

// The tract analysed for its lease summary, with a grid at the summary's own changes.
TractAnalysis analysed(std::string_view text, const std::string& agreed = "") {
  std::string file(text);
  if (!agreed.empty()) file += "\n[lease]\nagreed = \"" + agreed + "\"\n";
  WhatIf what_if;
  what_if.price_changes.assign(summary_changes.begin(), summary_changes.end());
  what_if.yield_changes.assign(summary_changes.begin(), summary_changes.end());
  what_if.lease_summary = true;
  return fixtures::read_and_analyse("t.toml", file, what_if);
}

TEST(LeaseSummary, TheAgreedLeaseAtTheGridsOwnRents) {
  struct Case {
    const char* agreed;  // empty: the default, the flexible lease where given
    LeaseKind lease;
    double rent_per_acre;  // worked by hand beside the fixture
  };
  const Case cases[] = {{"", LeaseKind::Flexible, 215},
                        {"share_of_gross", LeaseKind::ShareOfGross, 289.5},
                        {"crop_share", LeaseKind::CropShare, 247.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.agreed);
    const TractAnalysis tract = analysed(fixtures::corn_and_soybeans_tract, c.agreed);
    ASSERT_TRUE(tract.lease_summary);
    const LeaseSummary& s = *tract.lease_summary;
    EXPECT_EQ(s.lease, c.lease);
    EXPECT_EQ(s.named, *c.agreed != '\0');
    EXPECT_NEAR(s.rent_per_acre, c.rent_per_acre, 1e-9);
    ASSERT_EQ(tract.rent_cells.size(), summary_cells);
    for (std::size_t i = 0; i < summary_cells; ++i) {
      EXPECT_EQ(s.per_acre[i], *lease(c.lease).rent(tract.rent_cells[i].rents)) << i;
      EXPECT_EQ(s.tract[i], s.per_acre[i] * 200) << i;
    }
  }
}

TEST(LeaseSummary, NoLeaseNoSummary) {
  const TractAnalysis tract = analysed(
      "[tract]\nname = \"Bare\"\nacres = 80\n[[crops]]\nname = \"Corn\"\nacres = 80\n"
      "yield = 200\nprice = 4.5\ncash_costs = 500\n");
  EXPECT_FALSE(tract.lease_summary);
}

TEST(LeaseSummary, WhoPaysTheCropSharesCosts) {
  const TractAnalysis tract = analysed(fixtures::corn_and_soybeans_tract, "crop_share");
  const LeaseSummary& s = *tract.lease_summary;
  EXPECT_EQ(s.gross_returns, 156000);
  EXPECT_EQ(s.owner_returns, 78000);
  EXPECT_NEAR(s.owner_costs, 28500, 1e-9);
  // Each input over the 100 acres of each crop that has it: seed 110 + 70, fertilizer
  // 160 + 50, ..., drying 30 on the corn alone; half of the first five, none of the rest.
  struct Line {
    const char* input;
    double cost, percent;
  };
  const Line lines[] = {{"seed", 18000, 50},      {"fertilizer", 21000, 50},
                        {"chemicals", 10500, 50}, {"insurance", 4500, 50},
                        {"drying", 3000, 50},     {"fuel", 6500, 0},
                        {"repairs", 6000, 0},     {"other", 3500, 0}};
  ASSERT_EQ(s.inputs.size(), std::size(lines));
  double owner = 0;
  for (std::size_t i = 0; i < s.inputs.size(); ++i) {
    SCOPED_TRACE(lines[i].input);
    EXPECT_EQ(s.inputs[i].input, lines[i].input);
    EXPECT_EQ(s.inputs[i].cost, lines[i].cost);
    EXPECT_EQ(s.inputs[i].owner_percent, lines[i].percent);
    EXPECT_EQ(s.inputs[i].owner + s.inputs[i].tenant, lines[i].cost);
    owner += s.inputs[i].owner;
  }
  EXPECT_NEAR(owner, s.owner_costs, 1e-9);
}

// A tract whose every name and text is as long as a tract file takes, in words.
std::string long_named_tract() {
  const std::string name(
      "Northwest quarter of section twenty-two, Lafayette Township, east of the river");
  const std::string source(
      "The marketing-year average price received for the crop in the state, as the National "
      "Agricultural Statistics Service publishes it in its annual crop values summary report, "
      "rounded to the cent");
  return "[tract]\nname = \"" + name + "\"\noperator = \"" + name + "\"\nlandowner = \"" + name +
         "\"\nlocation = \"" + name + "\"\nacres = 160\n" +
         "[[crops]]\nname = \"Corn\"\nacres = 100\nyield = 210\nprice = 4.3\ncash_costs = 485\n"
         "flexible_trigger = 850\n"
         "[[crops]]\nname = \"Soybeans\"\nacres = 60\nyield = 61\nprice = 10.4\n"
         "cash_costs = 250\n"
         "[lease]\nstart_year = 2027\nyears = 5\npayment_dates = [\"" +
         source + "\"]\nsettlement_date = \"" + source + "\"\nprice_source = \"" + source +
         "\"\nyield_source = \"" + source + "\"\n" +
         "[lease.flexible]\nbase = 230\ntrigger = 700\nbonus = 25\nmin = 200\nmax = 330\n"
         "per_crop = true\n";
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

TEST(LeaseSheet, EveryWordInsideTheMarginsAtBothPapers) {
  for (const std::string& text :
       {long_named_tract(), std::string(fixtures::every_term_tract),
        std::string(fixtures::corn_and_soybeans_tract) + "\n[lease]\nagreed = \"crop_share\"\n"}) {
    const TractAnalysis tract = analysed(text);
    ASSERT_TRUE(tract.lease_summary);
    for (const Paper paper : {Paper::Letter, Paper::A4}) {
      SCOPED_TRACE(paper == Paper::Letter ? "letter" : "a4");
      const SheetLayout layout = layout_lease_summary(tract, paper, "2027-01-03", fonts());
      const Box frame{30, 30, layout.page.width - 60, layout.page.height - 60};
      std::string all;
      for (const Text& t : layout.texts) {
        EXPECT_TRUE(frame.contains(t.box)) << t.text;
        all += t.text + " ";
      }
      // Nothing overlaps: each text's box apart from every other's.
      for (std::size_t i = 0; i < layout.texts.size(); ++i)
        for (std::size_t j = i + 1; j < layout.texts.size(); ++j)
          EXPECT_FALSE(layout.texts[i].box.overlaps(layout.texts[j].box))
              << layout.texts[i].text << " | " << layout.texts[j].text;
      // The names whole, and no word cut.
      EXPECT_EQ(all.find("\u2026"), std::string::npos);
      for (const std::optional<std::string>& name :
           {std::optional(tract.name), tract.operator_name, tract.landowner, tract.location})
        for (const std::string& word : words_of(name.value_or("")))
          EXPECT_NE(all.find(word), std::string::npos) << word;
      // Every rent of the tables, per acre and for the tract.
      const LeaseSummary& s = *tract.lease_summary;
      for (std::size_t i = 0; i < summary_cells; ++i) {
        EXPECT_NE(all.find(money_text(s.per_acre[i]) + " "), std::string::npos) << i;
        EXPECT_NE(all.find(money_text(s.tract[i]) + " "), std::string::npos) << i;
      }
      // Both parties' lines to sign.
      for (const char* label : {"Landowner", "Operator (tenant)", "Date"})
        EXPECT_NE(all.find(label), std::string::npos) << label;
    }
  }
}

}  // namespace
}  // namespace acrewise::whatif
