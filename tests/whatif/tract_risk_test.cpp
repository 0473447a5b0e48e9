// A tract file's tables through its analysis to the text, CSV and JSON outputs, as the
// command takes a tract file: read, computed, analysed with the file's terms. Its lease
// and landowner terms, every figure worked by hand (tests/support/tract_fixtures.hpp);
// its [risk] table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dialogue/rent_bid.hpp"
#include "tests/support/tract_fixtures.hpp"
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

TractAnalysis analysed(std::string_view text, const WhatIf& what_if,
                       const std::string& file = "north.toml") {
  const inputs::TractReading reading = inputs::read_tract(file, text);
  EXPECT_TRUE(reading.tract);
  if (!reading.tract) return {};
  dialogue::RentBidResult result;
  dialogue::compute_rent_bid(reading.tract->plan, result);
  return analyse_tract(file, reading.tract->plan, result, what_if, reading.tract->terms);
}

TEST(TractTerms, TheWholeTractInTheThreeFormats) {
  WhatIf what_if;
  what_if.price_changes = {0};
  what_if.yield_changes = {0};
  const std::vector<TractAnalysis> tracts{
      analysed(fixtures::every_term_tract, what_if, "home.toml")};
  std::string text;
  write_text(tracts, {}, text);
  for (const char* line : {"  Tenant's maximum bid $410.00 per acre\n",
                           // Lines of more than 100 characters, broken in two as even as they go.
                           "  Owner's floor $340.00 per acre: land value $12,000.00\n"
                           "    x 2.5% + property tax $30.00 + other costs $10.00\n",
                           "  Band between the floor and the bid $70.00 per acre\n",
                           "  The bid's return on the land value of $12,000.00:\n"
                           "    gross 3.42%, net 3.08% (after tax and other costs)\n",
                           "  Revenue per acre (R) $900.00, the crop sales\n",
                           // Columns of 16, 7, 15 and 7 characters, two blanks apart.
                           "  lease                rent  tenant's margin  in band\n",
                           "  fixed             $380.00           $30.00      yes\n",
                           "  flexible (bonus)  $280.00          $130.00       no\n",
                           "  share of gross    $315.00           $95.00       no\n",
                           "  crop share        $194.75          $215.25       no\n",
                           // Columns of 4, 5 and 6: the price in dollars, the yield in bushels.
                           "  CORN  $4.35  193.34\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
  }

  const nlohmann::json n = nlohmann::json::parse([&] {
    std::string json;
    write_json(tracts, json);
    return json;
  }())[0]["negotiation"];
  EXPECT_EQ(n["bid_per_acre"].get<double>(), 410);
  EXPECT_EQ(n["floor_per_acre"].get<double>(), 340);
  EXPECT_EQ(n["band_per_acre"].get<double>(), 70);
  EXPECT_NEAR(n["gross_return_on_value_pct"].get<double>(), 3.416667, 1e-6);
  EXPECT_NEAR(n["net_return_on_value_pct"].get<double>(), 3.083333, 1e-6);
  EXPECT_EQ(n["fixed_rent"].get<double>(), 380);
  EXPECT_EQ(n["flexible_rent"].get<double>(), 280);
  EXPECT_EQ(n["flexible_binds"], "bonus");
  EXPECT_EQ(n["share_of_gross_rent"].get<double>(), 315);
  EXPECT_EQ(n["crop_share_rent"].get<double>(), 194.75);
  EXPECT_EQ(n["revenue_per_acre"].get<double>(), 900);
  ASSERT_EQ(n["break_even"].size(), 5u);
  const nlohmann::json& fixed = n["break_even"][0];
  EXPECT_EQ(fixed["lease"], "fixed");
  EXPECT_EQ(fixed["price_change"].get<double>(), -3.3);
  EXPECT_EQ(fixed["crops"][0]["crop"], "CORN");
  EXPECT_EQ(fixed["crops"][0]["price"].get<double>(), 4.35);
  EXPECT_EQ(fixed["crops"][0]["yield"].get<double>(), 193.34);

  std::string csv;
  write_csv(tracts, {Layout::Compare, true, false}, csv);
  const std::string row = csv.substr(csv.find("\r\n") + 2);
  // After the asking rent's columns: R, floor, band, the two returns, the four rents,
  // the four margins, what bound the flexible rent, and the four in-band answers.
  // Money to the cent, the returns on the land's value to a tenth (3.41666... and
  // 3.08333...), the crops changed: empty, as every crop is; and last the tract.
  EXPECT_NE(row.find(",900.00,340.00,70.00,3.4,3.1,"), std::string::npos) << row;
  // Then every term as the file writes it, the revenue of each rent taken of one, and
  // the tract's other names (it has none).
  EXPECT_NE(row.find(",380.00,280.00,315.00,194.75,30.00,130.00,95.00,215.25,bonus,yes,no,no,no,"
                     ",home.toml,380,250,800,30,,,400,false,50,,5,12000,2.5,30,10,35,crop_sales,"
                     "crop_sales,crop_sales_with_payments,,,\r\n"),
            std::string::npos)
      << row;
  // The JSON has the same terms by their tables.
  const nlohmann::json terms = nlohmann::json::parse([&] {
    std::string json;
    write_json(tracts, json);
    return json;
  }())[0]["terms"];
  EXPECT_EQ(terms, nlohmann::json::parse(R"({
      "lease": {"asking_rent": 380,
                "flexible": {"base": 250, "trigger": 800, "bonus": 30, "max": 400,
                             "include_payments": false},
                "crop_share": {"owner_share": 50, "risk_discount": 5}},
      "landowner": {"land_value": 12000, "return_rate": 2.5, "property_tax": 30,
                    "other_costs": 10, "share_of_gross": 35},
      "revenue_basis": {"flexible": "crop_sales", "share_of_gross": "crop_sales",
                        "crop_share": "crop_sales_with_payments"}})"));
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
      "correlation": 0.0, "draws": 20, "seed": 3, "price_correlation": 1.0,
      "yield_correlation": 1.0, "crops": [{"crop": "Corn", "price_sd": 0.0, "yield_sd": 0.0}]})"));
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
