// A tract file's [risk] table through its analysis to the text, CSV and JSON outputs,
// as the command takes a tract file: read, computed, analysed with the file's terms.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "dialogue/rent_bid.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/inputs/tract_file.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {
namespace {

// No spread, so that every draw is the base case and the figures are the base case's.
constexpr std::string_view tract_text =
    "[tract]\nname = \"North 80\"\nacres = 80\n"
    "[[crops]]\nname = \"Corn\"\nacres = 80\nyield = 200\nprice = 4.5\ncash_costs = 500\n"
    "[risk]\nprice_sd = 0\nyield_sd = 0\ndraws = 20\nseed = 3\n";

TractAnalysis analysed(std::string_view text, const WhatIf& what_if) {
  const inputs::TractReading reading = inputs::read_tract("north.toml", text);
  EXPECT_TRUE(reading.tract);
  if (!reading.tract) return {};
  dialogue::RentBidResult result;
  dialogue::compute_rent_bid(reading.tract->plan, result);
  return analyse_tract("north.toml", reading.tract->plan, result, what_if, reading.tract->terms);
}

TEST(TractRisk, TheRiskTableInEveryOutput) {
  WhatIf what_if;
  what_if.price_changes = {0};
  what_if.yield_changes = {0};
  const TractAnalysis tract = analysed(tract_text, what_if);
  ASSERT_TRUE(tract.risk);
  const double bid = tract.result.max_rent_bid_per_acre;
  EXPECT_EQ(tract.risk->bid.p5, bid);
  EXPECT_EQ(tract.risk->bid.p95, bid);
  EXPECT_TRUE(tract.risk->leases.empty());  // no rent given: the bid alone
  const std::vector<TractAnalysis> tracts{tract};

  std::string text;
  write_text(tracts, {}, text);
  EXPECT_NE(text.find("\nRisk over 20 draws, seed 3: price sd 0%, yield sd 0%, correlation 0, "
                      "applied to every crop\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("No lease terms: no rent to measure against the bid"), std::string::npos);

  std::string csv;
  write_csv(tracts, {Layout::Compare}, csv);
  const std::string head = csv.substr(0, csv.find('\r'));
  EXPECT_NE(head.find(",risk_price_sd,risk_yield_sd,risk_correlation,risk_draws,risk_seed,"),
            std::string::npos)
      << head;
  EXPECT_NE(csv.find(",0,0,0,20,3,"), std::string::npos) << csv;

  std::string json;
  write_json(tracts, json);
  const nlohmann::json risk = nlohmann::json::parse(json)[0]["risk"];
  EXPECT_EQ(risk["terms"], nlohmann::json::parse(R"({"price_sd": 0.0, "yield_sd": 0.0,
      "correlation": 0.0, "draws": 20, "seed": 3})"));
  EXPECT_EQ(risk["bid"]["p50"].get<double>(), bid);
  EXPECT_EQ(risk["leases"], nlohmann::json::array());
}

// The asking rent of the command line against the file's draws: a rent a cent above
// the bid is short at every draw, by that cent; the option's terms replace the file's.
TEST(TractRisk, TheCommandLinesRentAndTermsOverTheFiles) {
  WhatIf what_if;
  what_if.price_changes = {0};
  what_if.yield_changes = {0};
  const double bid = analysed(tract_text, what_if).result.max_rent_bid_per_acre;
  what_if.leases.asking_rent = bid + 0.01;
  const TractAnalysis above = analysed(tract_text, what_if);
  ASSERT_EQ(above.risk->leases.size(), 1u);
  EXPECT_EQ(above.risk->leases[0].probability_short, 1);
  EXPECT_NEAR(above.risk->leases[0].expected_shortfall, 0.01, 1e-9);
  EXPECT_NEAR(above.risk->leases[0].p50_margin, -0.01, 1e-9);
  what_if.leases.risk = RiskTerms{15, 0, 0, 50, 9};
  const TractAnalysis drawn = analysed(tract_text, what_if);
  EXPECT_EQ(drawn.risk->terms.draws, 50u);
  EXPECT_GT(drawn.risk->leases[0].probability_short, 0);
  EXPECT_LT(drawn.risk->leases[0].probability_short, 1);
}

}  // namespace
}  // namespace acrewise::whatif
