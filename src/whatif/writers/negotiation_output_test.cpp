// Both sides of the rent in the text, CSV and JSON outputs, for one tract with every
// term, its figures worked by hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {
namespace {

// The worked example: 160 acres, wheat 100 acres x 30 bu x $3.50 and barley 50 acres
// x 50 bu x $2.00, so crop sales 15500.00 and R = 15500 / 160 = 96.875; gross returns
// 25437.50 with the payments, the crops' cash costs 100 x 40 + 50 x 35 = 5750.00; the
// bid 13798.00, 86.2375 per acre. Its terms:
//   fixed 90;
//   flexible base 80 + 40% above a trigger of 90, max 120:
//     80 + 0.40 x (96.875 - 90) = 82.75, the bonus binds;
//   share of gross 25%: 0.25 x 96.875 = 24.21875;
//   crop share 50/40 less 10%: (0.5 x 25437.5 - 0.4 x 5750) x 0.9 / 160
//     = 10418.75 x 0.9 / 160 = 58.60546875;
//   the floor: 3000 x 2.5% + 10 + 5 = 90.00, above the bid by 3.7625, so the band is
//     -3.7625 and no rent lies in it;
//   returns on the land value: gross 86.2375 / 3000 = 2.874583%, net
//     (86.2375 - 15) / 3000 = 2.374583%.
// Margins: fixed -3.7625, flexible 3.4875, share of gross 62.01875, crop share 27.63203.
// The bid is the single sum's 13797.9995 (86.237497 an acre), not 13798 exactly.
// Break-even against the fixed 90, the bid short by 90 x 160 - 13798 = 602 in all:
//   every crop's price or yield: 3.7625 / 0.96875 = +3.884%, so +3.9%;
//   wheat price: 602 / 3000 bu = +0.2007: 3.71 (3.70 is 3.75 an acre short of 3.7625);
//   wheat yield: 602 / (100 x 3.50) = +1.72 bu: 31.72 exactly, where the bid is
//     89.999997, so 31.73;
//   barley price: 602 / 2500 bu = +0.2408: 2.25; barley yield: 602 / (50 x 2.00) =
//     +6.02 bu: 56.02 exactly, 56.03 for the same reason.
// Against the flexible rent, which moves: with R = 96.875 (1 + d) above 90 it is 82.75 +
//   38.75 d, the bid 86.2375 + 96.875 d, the bid covering it from d = -3.4875 / 58.125
//   = -6.0% exactly, where the bid is 80.424997 and the rent 80.425: -5.9%, R 91.159,
//   the rent there 80 + 0.4 x 1.159 = 80.46. Wheat's price p: rent 56.5 + 7.5 p, bid
//   20.6125 + 18.75 p, from p = 3.19 exactly: 3.20; wheat's yield: rent 56.5 + 0.875 y,
//   bid 20.6125 + 2.1875 y, from 27.343: 27.35; barley's price: rent 70.25 + 6.25 p,
//   bid 54.9875 + 15.625 p, from 1.628: 1.63; barley's yield: rent 70.25 + 0.25 y, bid
//   54.9875 + 0.625 y, from 40.70 exactly: 40.71.
WhatIf every_term() {
  WhatIf what_if;
  what_if.price_changes = {-10, 0, 10};
  what_if.yield_changes = {0};
  what_if.leases.asking_rent = 90;
  LeaseTerms& terms = what_if.leases;
  terms.flexible = FlexibleLease{80, 90, 40, std::nullopt, std::nullopt, 120, false};
  terms.crop_share = CropShareLease{50, 40, 10, {}};
  terms.land_value = 3000;
  terms.return_rate = 2.5;
  terms.property_tax = 10;
  terms.other_costs = 5;
  terms.share_of_gross = 25;
  return what_if;
}

std::vector<TractAnalysis> worked_with(const WhatIf& what_if) {
  const dialogue::FarmPlan plan = fixtures::worked_plan();
  return {analyse_tract("worked.txt", plan, fixtures::computed(plan), what_if)};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The lines from `first` on, as many as `expected` has.
void expect_block(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  const auto at = std::find(lines.begin(), lines.end(), expected.front());
  ASSERT_NE(at, lines.end()) << "no line '" << expected.front() << "'";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_LT(static_cast<std::size_t>(at - lines.begin()) + i, lines.size());
    EXPECT_EQ(*(at + static_cast<std::ptrdiff_t>(i)), expected[i]);
  }
}

TEST(NegotiationOutput, TextStatesBothSidesAndTheRentMethods) {
  std::string out;
  write_text(worked_with(every_term()), {}, out);
  const std::vector<std::string> lines = lines_of(out);
  expect_block(lines,
               {"Both sides of the rent", "  Tenant's maximum bid $86.24 per acre",
                // 102 and 101 characters: each broken in two lines as even as they go.
                "  Owner's floor $90.00 per acre: land value $3,000.00",
                "    x 2.5% + property tax $10.00 + other costs $5.00",
                "  The floor is above the bid by $3.76 per acre: no rent satisfies both",
                "  The bid's return on the land value of $3,000.00:",
                "    gross 2.87%, net 2.37% (after tax and other costs)",
                "  Revenue per acre (R) $96.88, the crop sales", "  Terms: fixed rent $90.00",
                "  Terms: flexible lease: base $80.00 + 40% of the crop sales above $90.00, at "
                "most $120.00",
                "  Terms: share of gross 25% of the crop sales",
                // 129 characters: broken after "with", 64 and 70, the evenest of the breaks.
                "  Terms: crop share: the owner takes 50% of the crop sales with",
                "    payments, pays 40% of the cash costs, less 10% for the owner's risk", "",
                "Rent methods, per acre", "  lease               rent  tenant's margin  in band",
                "  fixed             $90.00           -$3.76       no",
                "  flexible (bonus)  $82.75            $3.49       no",
                "  share of gross    $24.22           $62.02       no",
                "  crop share        $58.61           $27.63       no"});
  expect_block(lines, {"Break-even under the fixed rent of $90.00 per acre",
                       "  Change in price +3.9%, in yield +3.9%", "  crop    price  yield",
                       "  WHEAT   $3.71  31.73", "  BARLEY  $2.25  56.03"});
  expect_block(lines,
               {"Break-even under the flexible rent, $82.75 per acre as planned, moving with the "
                "change",
                "  Change in price -5.9% (the rent there $80.46), in yield -5.9% ($80.46)",
                "  crop    price  yield", "  WHEAT   $3.20  27.35", "  BARLEY  $1.63  40.71"});
  // Then the share of gross, the crop share and the owner's floor, in that order.
  std::vector<std::string> headings;
  for (const std::string& line : lines)
    if (line.starts_with("Break-even under the ")) headings.push_back(line.substr(21, 14));
  EXPECT_EQ(headings,
            (std::vector<std::string>{"fixed rent of ", "flexible rent,", "share of gross",
                                      "crop share ren", "owner's floor "}));
  // The flexible rent at -10% (R 87.1875, under the trigger: the base), 0 and +10%
  // (R 106.5625: 80 + 0.4 x 16.5625 = 86.625, shown 86.63).
  expect_block(lines, {"Flexible rent per acre, by change in price (rows) and yield (columns)",
                       "price \\ yield      0%", "         -10%  $80.00", "           0%  $82.75",
                       "         +10%  $86.63"});
  for (const char* title : {"Share of gross rent per acre", "Crop share rent per acre",
                            "Tenant's margin under the fixed rent per acre",
                            "Tenant's margin under the crop share rent per acre"}) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(title);
    })) << title;
  }
}

// The cells of a text table's line: the texts between runs of two blanks or more.
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t gap = line.find("  ", at);
    cells.push_back(line.substr(at, gap - at));
    if (gap == std::string::npos) break;
    at = line.find_first_not_of(' ', gap);
  }
  return cells;
}

// The row of a tract in two blocks within 100 columns, each led by the tract: the first
// as far as the price's break-even (10 + 13 + 15 + 13 + 14 + 10 + 13 + 11 = 99
// characters), the second from the yield's on, the file last.
TEST(NegotiationOutput, TextCompareRowsEndWithBothSides) {
  std::string out;
  write_text(worked_with(every_term()), {Layout::Compare, true, false}, out);
  const std::vector<std::string> lines = lines_of(out);
  ASSERT_EQ(lines.size(), 5u) << out;
  EXPECT_EQ(cells_of(lines[0]),
            (std::vector<std::string>{"tract", "total acres", "gross returns", "total costs",
                                      "max rent bid", "per acre", "margin/acre", "b-e price"}));
  // The break-even changes of all the crops at once: 3.7625 / 96.875 = +3.88%, so +3.9%.
  EXPECT_EQ(cells_of(lines[1]),
            (std::vector<std::string>{"worked.txt", "160.00", "$25,437.50", "$11,639.50",
                                      "$13,798.00", "$86.24", "-$3.76", "+3.9%"}));
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(cells_of(lines[3]),
            (std::vector<std::string>{"tract", "b-e yield", "floor", "band", "fixed", "flexible",
                                      "share of gross", "crop share", "file"}));
  EXPECT_EQ(cells_of(lines[4]),
            (std::vector<std::string>{"worked.txt", "+3.9%", "$90.00", "-$3.76", "$90.00", "$82.75",
                                      "$24.22", "$58.61", "worked.txt"}));
}

TEST(NegotiationOutput, JsonHasTheMembersGivenAndNoOthers) {
  std::string out;
  write_json(worked_with(every_term()), out);
  const nlohmann::json tract = nlohmann::json::parse(out)[0];
  const nlohmann::json& n = tract["negotiation"];
  std::set<std::string> members;
  for (const auto& [key, value] : n.items())
    members.insert(key);
  EXPECT_EQ(members,
            (std::set<std::string>{
                "bid_per_acre", "floor_per_acre", "band_per_acre", "gross_return_on_value_pct",
                "net_return_on_value_pct", "fixed_rent", "flexible_rent", "flexible_binds",
                "share_of_gross_rent", "crop_share_rent", "revenue_per_acre", "break_even"}));
  constexpr double cent = 0.005;
  EXPECT_NEAR(n["bid_per_acre"].get<double>(), 86.2375, 1e-4);
  EXPECT_EQ(n["floor_per_acre"].get<double>(), 90);
  EXPECT_NEAR(n["band_per_acre"].get<double>(), -3.7625, 1e-4);
  EXPECT_NEAR(n["gross_return_on_value_pct"].get<double>(), 2.874583, 1e-5);
  EXPECT_NEAR(n["net_return_on_value_pct"].get<double>(), 2.374583, 1e-5);
  EXPECT_EQ(n["fixed_rent"].get<double>(), 90);
  EXPECT_EQ(n["flexible_rent"].get<double>(), 82.75);
  EXPECT_EQ(n["flexible_binds"], "bonus");
  EXPECT_EQ(n["share_of_gross_rent"].get<double>(), 24.21875);
  EXPECT_EQ(n["revenue_per_acre"].get<double>(), 96.875);
  // The gross returns are a single-precision sum, 25437.4995: within 1e-5 of the hand figure.
  EXPECT_NEAR(n["crop_share_rent"].get<double>(), 58.60546875, 1e-5);
  // Per rent, in the leases' order, then the owner's floor; each as worked above.
  const nlohmann::json& even = n["break_even"];
  ASSERT_EQ(even.size(), 5u);
  std::vector<std::string> leases;
  for (const nlohmann::json& rent : even)
    leases.push_back(rent["lease"]);
  EXPECT_EQ(leases, (std::vector<std::string>{"fixed", "flexible", "share_of_gross", "crop_share",
                                              "floor"}));
  EXPECT_EQ(even[0]["rent_per_acre"].get<double>(), 90);
  EXPECT_EQ(even[0]["price_change"].get<double>(), 3.9);
  EXPECT_EQ(even[0]["yield_change"].get<double>(), 3.9);
  EXPECT_EQ(even[0]["rent_at_price_change"].get<double>(), 90);
  const nlohmann::json& crops = even[0]["crops"];
  ASSERT_EQ(crops.size(), 2u);
  EXPECT_EQ(crops[0]["crop"], "WHEAT");
  EXPECT_EQ(crops[0]["price"].get<double>(), 3.71);
  EXPECT_EQ(crops[0]["yield"].get<double>(), 31.73);
  EXPECT_EQ(crops[1]["crop"], "BARLEY");
  EXPECT_EQ(crops[1]["price"].get<double>(), 2.25);
  EXPECT_EQ(crops[1]["yield"].get<double>(), 56.03);
  EXPECT_EQ(even[1]["price_change"].get<double>(), -5.9);
  EXPECT_NEAR(even[1]["rent_at_price_change"].get<double>(), 80.46375, 1e-4);
  EXPECT_EQ(even[1]["crops"][0]["price"].get<double>(), 3.20);
  // Each cell carries the rents that move; +10%: the flexible 86.625.
  const nlohmann::json& up = tract["grid"][2];
  EXPECT_EQ(up["price_change"].get<double>(), 10);
  EXPECT_NEAR(up["flexible_rent"].get<double>(), 86.625, cent);
  EXPECT_NEAR(up["share_of_gross_rent"].get<double>(), 0.25 * 106.5625, cent);
  EXPECT_TRUE(up.contains("crop_share_rent"));
  EXPECT_FALSE(up.contains("fixed_rent"));
}

TEST(NegotiationOutput, MembersAbsentWhereTheirTermsAreNot) {
  struct Case {
    const char* name;
    LeaseTerms terms;
    std::set<std::string> members;
  };
  LeaseTerms value_only;
  value_only.land_value = 4000;
  LeaseTerms share_only;
  share_only.share_of_gross = 30;
  LeaseTerms greater_of;
  greater_of.flexible =
      FlexibleLease{std::nullopt, std::nullopt, std::nullopt, 30, 250, std::nullopt, false};
  const Case cases[] = {
      {"land value alone",
       value_only,
       {"bid_per_acre", "gross_return_on_value_pct", "net_return_on_value_pct",
        "revenue_per_acre"}},
      {"share of gross alone",
       share_only,
       {"bid_per_acre", "share_of_gross_rent", "revenue_per_acre", "break_even"}},
      {"greater of",
       greater_of,
       {"bid_per_acre", "flexible_rent", "flexible_binds", "revenue_per_acre", "break_even"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhatIf what_if;
    what_if.leases = c.terms;
    std::string out;
    write_json(worked_with(what_if), out);
    const nlohmann::json tract = nlohmann::json::parse(out)[0];
    std::set<std::string> members;
    for (const auto& [key, value] : tract["negotiation"].items())
      members.insert(key);
    EXPECT_EQ(members, c.members);
  }
  // Nothing but an asking rent: no negotiation at all, the output as before.
  WhatIf asking;
  asking.leases.asking_rent = 90;
  std::string out;
  write_json(worked_with(asking), out);
  EXPECT_FALSE(nlohmann::json::parse(out)[0].contains("negotiation"));
}

TEST(NegotiationOutput, CsvAppendsTheFiguresAfterTheColumnsOfOld) {
  const std::vector<TractAnalysis> tracts = worked_with(every_term());
  std::string grid;
  write_csv(tracts, {}, grid);
  const std::vector<std::string> rows = lines_of(grid);
  EXPECT_EQ(
      rows[0],
      "file,price_change,yield_change,max_rent_bid,max_rent_bid_per_acre,revenue_per_acre,"
      "floor_per_acre,fixed_rent,flexible_rent,share_of_gross_rent,crop_share_rent,"
      "fixed_margin,flexible_margin,share_of_gross_margin,crop_share_margin,changed_crops,tract"
      // Then every term, the revenue each rent is taken of, and the tract's other names.
      ",asking_rent,flexible_base,flexible_trigger,flexible_bonus,flexible_share,"
      "flexible_min,flexible_max,flexible_include_payments,crop_share_owner_share,"
      "crop_share_owner_cost_share,crop_share_risk_discount,land_value,return_rate,"
      "property_tax,other_costs,share_of_gross,flexible_revenue_basis,"
      "share_of_gross_revenue_basis,crop_share_revenue_basis,operator,landowner,location\r");
  // The 0% row: R, the floor, the rents as worked above, to the cent (96.875 and
  // 24.21875 rounded half up); every crop changed, so the last column is empty.
  EXPECT_TRUE(rows[2].starts_with("worked.txt,0.0,0.0,13798.00,86.24,")) << rows[2];
  EXPECT_NE(rows[2].find(",96.88,90.00,90.00,82.75,24.22,"), std::string::npos) << rows[2];
  // Last the terms as given: 90 asked; base 80, trigger 90, bonus 40, max 120, without
  // the payments; the crop share 50, 40, 10; the landowner's 3000, 2.5, 10, 5 and 25.
  const std::string terms =
      ",worked.txt,90,80,90,40,,,120,false,50,40,10,3000,2.5,10,5,25,crop_sales,crop_sales,"
      "crop_sales_with_payments,,,\r";
  EXPECT_TRUE(rows[2].ends_with(terms)) << rows[2];

  std::string compare;
  write_csv(tracts, {Layout::Compare, true, false}, compare);
  const std::vector<std::string> lines = lines_of(compare);
  EXPECT_EQ(lines[0],
            "file,total_acres,gross_returns,total_costs,max_rent_bid,max_rent_bid_per_acre,"
            "margin_per_acre,break_even_price_change,break_even_yield_change,revenue_per_acre,"
            "floor_per_acre,band_per_acre,gross_return_on_value_pct,net_return_on_value_pct,"
            "fixed_rent,flexible_rent,share_of_gross_rent,crop_share_rent,fixed_margin,"
            "flexible_margin,share_of_gross_margin,crop_share_margin,flexible_binds,"
            "fixed_in_band,flexible_in_band,share_of_gross_in_band,crop_share_in_band,"
            "changed_crops,tract,asking_rent,flexible_base,flexible_trigger,flexible_bonus,"
            "flexible_share,flexible_min,flexible_max,flexible_include_payments,"
            "crop_share_owner_share,crop_share_owner_cost_share,crop_share_risk_discount,"
            "land_value,return_rate,property_tax,other_costs,share_of_gross,"
            "flexible_revenue_basis,share_of_gross_revenue_basis,crop_share_revenue_basis,"
            "operator,landowner,location\r");
  EXPECT_TRUE(lines[1].ends_with(",bonus,no,no,no,no," + terms)) << lines[1];
  EXPECT_NE(lines[1].find(",96.88,90.00,"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace acrewise::whatif
