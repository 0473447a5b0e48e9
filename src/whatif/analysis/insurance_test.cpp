#include "whatif/analysis/insurance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/rent_bid.hpp"
#include "tests/support/test_support.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/risk.hpp"
#include "whatif/analysis/what_if.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::FarmPlan;
using dialogue::RentBidResult;
using fixtures::computed;

constexpr InsurancePlan RP = InsurancePlan::RevenueProtection;
constexpr InsurancePlan HPE = InsurancePlan::HarvestPriceExclusion;
constexpr InsurancePlan YP = InsurancePlan::YieldProtection;

// One policy worked by hand at one harvest price and yield, both as the plan holds
// them (single precision); the figures to the cent.
struct Cell {
  const char* what;
  InsurancePlan plan;
  double aph;
  double coverage;
  double projected;
  float price;
  float yield;
  double guarantee;
  double revenue_to_count;
  double indemnity;
};

TEST(Indemnity, WorkedByHand) {
  const Cell cells[] = {
      // 2023 soybeans: 45 x 0.75 x 13.76 = 464.40; 33.75 x 12.84 = 433.35; 31.05.
      {"soybeans 2023, RP", RP, 45, 75, 13.76, 12.84f, 33.75f, 464.40, 433.35, 31.05},
      // The same cells under the other plans, at a yield of 30: RP and RP-HPE alike
      // below the projected price (464.40 - 30 x 12.84 = 79.20); YP (33.75 - 30) x 13.76.
      {"soybeans at 30, RP", RP, 45, 75, 13.76, 12.84f, 30, 464.40, 385.20, 79.20},
      {"soybeans at 30, RP-HPE", HPE, 45, 75, 13.76, 12.84f, 30, 464.40, 385.20, 79.20},
      {"soybeans at 30, YP", YP, 45, 75, 13.76, 12.84f, 30, 464.40, 412.80, 51.60},
      // Above the projected price: RP's guarantee rises to 33.75 x 15 = 506.25, less
      // 450 = 56.25; RP-HPE's stays, 464.40 - 450 = 14.40; YP pays on the yield alone.
      {"soybeans at 15, RP", RP, 45, 75, 13.76, 15, 30, 506.25, 450, 56.25},
      {"soybeans at 15, RP-HPE", HPE, 45, 75, 13.76, 15, 30, 464.40, 450, 14.40},
      {"soybeans at 15, YP", YP, 45, 75, 13.76, 15, 30, 464.40, 412.80, 51.60},
      // 2013 corn: 180 x 0.80 x 5.65 = 813.60 at harvest prices up to 5.65.
      {"corn 2013 at 5.65", RP, 180, 80, 5.65, 5.65f, 180, 813.60, 1017, 0},
      {"corn 2013 short", RP, 180, 80, 5.65, 4.52f, 150, 813.60, 678, 135.60},
      // At 6.15 the guarantee is 144 x 6.15 = 885.60, and 144 bushels count as much.
      {"corn 2013 at 6.15", RP, 180, 80, 5.65, 6.15f, 144, 885.60, 885.60, 0},
      // The harvest price counts at most 2 x 4 = 8: 100 x 0.75 x 8 = 600 less 50 x 8.
      {"capped, RP", RP, 100, 75, 4, 10, 50, 600, 400, 200},
      {"capped, RP-HPE", HPE, 100, 75, 4, 10, 30, 300, 240, 60},
      {"at the cap", RP, 100, 75, 4, 8, 50, 600, 400, 200},
      // YP's guarantee in dollars is a c pp; nothing once the yield reaches a c.
      {"YP at a c", YP, 100, 75, 4, 3, 75, 300, 300, 0},
  };
  for (const Cell& c : cells) {
    const InsuredCrop policy{0, c.plan, c.coverage, c.aph, c.projected, 0};
    const Indemnity paid = indemnity_of(policy, c.price, c.yield);
    EXPECT_NEAR(paid.guarantee, c.guarantee, 0.005) << c.what;
    EXPECT_NEAR(paid.revenue_to_count, c.revenue_to_count, 0.005) << c.what;
    EXPECT_NEAR(paid.indemnity, c.indemnity, 0.005) << c.what;
    EXPECT_GE(paid.indemnity, 0) << c.what;
  }
  // 180 x 0.8 is 144 in double, so at 6.15 the guarantee and the revenue to count are
  // the same product: nothing at all is paid, not a rounding's worth.
  EXPECT_EQ(indemnity_of({0, RP, 80, 180, 5.65, 0}, 6.15f, 144).indemnity, 0.0);
}

// Where each policy begins to pay, from the base (180 bu at 5.65, APH 180 at 80%):
// the price below 144 x 5.65 / 180 = 4.52 at 180 bu, the yield below 813.60 / 5.65 =
// 144 at 5.65.
TEST(Indemnity, WhereEachPolicyStartsToPay) {
  using Kind = PaysBelow::Kind;
  struct Case {
    const char* what;
    InsurancePlan plan;
    float price;
    float yield;
    Kind price_kind;
    double price_below;
    Kind yield_kind;
    double yield_below;
  };
  const Case cases[] = {
      {"RP", RP, 5.65f, 180, Kind::Below, 4.52, Kind::Below, 144},
      {"RP-HPE", HPE, 5.65f, 180, Kind::Below, 4.52, Kind::Below, 144},
      {"YP", YP, 5.65f, 180, Kind::Never, 0, Kind::Below, 144},
      // A base yield below a c: RP pays at every price, its guarantee rising with it.
      {"RP at 100 bu", RP, 5.65f, 100, Kind::Always, 0, Kind::Below, 144},
      {"YP at 100 bu", YP, 5.65f, 100, Kind::Always, 0, Kind::Below, 144},
      // RP-HPE at 60 bu: 813.60 / 60 = 13.56 is above the cap of 11.30.
      {"RP-HPE at 60 bu", HPE, 5.65f, 60, Kind::Always, 0, Kind::Below, 144},
      // RP at a base price of 7: the guarantee 144 x 7 = 1008, so below 144 bu.
      {"RP at 7", RP, 7, 180, Kind::Below, 4.52, Kind::Below, 144},
      // RP-HPE at 7: 813.60 / 7 = 116.23 bu.
      {"RP-HPE at 7", HPE, 7, 180, Kind::Below, 4.52, Kind::Below, 116.228571},
      // Nothing is sold at a price of 0: any loss of guarantee is paid at any yield.
      {"RP at 0", RP, 0, 180, Kind::Below, 4.52, Kind::Always, 0},
  };
  for (const Case& c : cases) {
    dialogue::Crop crop;
    crop.sale_price = c.price;
    crop.yield_per_acre = c.yield;
    const CropInsurance at = crop_insurance({0, c.plan, 80, 180, 5.65, 0}, crop);
    EXPECT_EQ(at.price.kind, c.price_kind) << c.what;
    EXPECT_EQ(at.yield.kind, c.yield_kind) << c.what;
    // To 1e-4: the case's price is a single (5.65 is 5.6500001 there).
    if (c.price_kind == Kind::Below) {
      EXPECT_NEAR(at.price.figure, c.price_below, 1e-4) << c.what;
    }
    if (c.yield_kind == Kind::Below) {
      EXPECT_NEAR(at.yield.figure, c.yield_below, 1e-4) << c.what;
    }
    // Just below each figure the policy pays, just above it does not.
    if (c.price_kind == Kind::Below) {
      EXPECT_GT(indemnity_of(at.policy, c.price_below - 0.01, c.yield).indemnity, 0) << c.what;
      EXPECT_EQ(indemnity_of(at.policy, c.price_below + 0.01, c.yield).indemnity, 0) << c.what;
    }
    if (c.yield_kind == Kind::Below) {
      EXPECT_GT(indemnity_of(at.policy, c.price, c.yield_below - 0.01).indemnity, 0) << c.what;
      EXPECT_EQ(indemnity_of(at.policy, c.price, c.yield_below + 0.01).indemnity, 0) << c.what;
    }
  }
  dialogue::Crop none;
  none.sale_price = 5;
  none.yield_per_acre = 100;
  const CropInsurance uncovered = crop_insurance({0, RP, 80, 0, 5.65, 0}, none);
  EXPECT_EQ(uncovered.price.kind, PaysBelow::Kind::Never);  // an APH yield of 0 guarantees nothing
  EXPECT_EQ(uncovered.yield.kind, PaysBelow::Kind::Never);
}

// The tract of every term (tract_fixtures.hpp) made by hand: 160 acres of corn, 200 bu
// at $4.50, $500 of cash costs and $10 of payments an acre, nothing else that costs.
// Crop sales 144000, gross returns 145600, the bid 65600, 410 an acre.
FarmPlan home_160() {
  FarmPlan plan;
  plan.set_defaults();
  plan.operator_labor_rate = 0;
  plan.total_acres = 160;
  plan.begin_crop_list();
  plan.add_crop(160, 200, 4.50f, 500, test_support::crop_name("CORN"));
  plan.crops[0].payments = 10;
  return plan;
}

// RP at 85% of 200 bu and a projected price of $6: the guarantee 200 x 0.85 x 6 = 1020
// an acre against 200 x 4.50 = 900 counted, so 120 an acre is paid, less a premium of
// 20: the line is 100 x 160 = 16000. Gross returns 161600, the bid 81600, 510 an acre.
// A crop share of 50% with a cost share of 30%: the owner takes half of the returns and
// of the indemnity and pays 30% of the cash costs and of the premium,
//   0.5 x (145600 + 19200) - 0.3 x (80000 + 3200) = 82400 - 24960 = 57440, 359 an acre;
// a flexible share of 30% of R with the payments: R = 161600 / 160 = 1010, 303; without
// the payments R stays the crop sales, 900 (270).
TEST(Insurance, TheLineOfTheGrossReturnsAndTheRentsThatTakeIt) {
  const FarmPlan plan = home_160();
  ASSERT_EQ(computed(plan).max_rent_bid, 65600);
  WhatIf what_if;
  what_if.price_changes = {0};
  what_if.yield_changes = {0};
  what_if.insurance = {{InsuranceTerms{RP, 85, std::nullopt, 6, 20}, std::nullopt}};
  what_if.leases.crop_share = CropShareLease{50, 30, 0};
  FlexibleLease share;
  share.share = 30;
  share.include_payments = true;
  what_if.leases.flexible = share;
  const TractAnalysis tract = analyse_tract("home.toml", plan, computed(plan), what_if);

  EXPECT_DOUBLE_EQ(tract.result.insurance, 16000);
  EXPECT_DOUBLE_EQ(tract.result.insurance_premium, 3200);
  EXPECT_DOUBLE_EQ(tract.result.gross_returns, 161600);
  EXPECT_DOUBLE_EQ(tract.result.max_rent_bid, 81600);
  EXPECT_DOUBLE_EQ(tract.result.max_rent_bid_per_acre, 510);
  ASSERT_EQ(tract.insurance.size(), 1u);
  EXPECT_DOUBLE_EQ(tract.insurance[0].at_base.guarantee, 1020);
  EXPECT_DOUBLE_EQ(tract.insurance[0].at_base.indemnity, 120);
  EXPECT_EQ(tract.insurance[0].policy.aph_yield, 200);  // the crop's yield
  ASSERT_EQ(tract.grid.cells.size(), 1u);
  EXPECT_DOUBLE_EQ(tract.grid.cells[0].insurance_per_acre, 100);
  EXPECT_DOUBLE_EQ(tract.grid.cells[0].max_rent_bid_per_acre, 510);
  ASSERT_TRUE(tract.negotiation);
  EXPECT_DOUBLE_EQ(*tract.negotiation->rents.crop_share, 359);
  EXPECT_DOUBLE_EQ(tract.negotiation->rents.revenue_per_acre, 1010);
  EXPECT_DOUBLE_EQ(tract.negotiation->rents.flexible->rent, 303);

  what_if.leases.flexible->include_payments = false;
  const TractAnalysis sales = analyse_tract("home.toml", plan, computed(plan), what_if);
  EXPECT_DOUBLE_EQ(sales.negotiation->rents.revenue_per_acre, 900);
  EXPECT_DOUBLE_EQ(sales.negotiation->rents.flexible->rent, 270);
}

// The grid's cells each take their own line: at -20% of the price (3.60) RP pays
// 1020 - 200 x 3.60 = 300 an acre, at +20% of the yield (240 bu) 1020 - 1080 < 0 nothing;
// a line of (300 - 20) x 160 and (0 - 20) x 160. The break-even changes come from the
// insured bids too: 81600 at the base against a rent of 600 an acre (96000) is reached
// where the yield pays 14400 more, 200 x 1.2 x 4.50 = 1080 an acre, past the indemnity.
TEST(Insurance, EachGridCellAndBreakEvenTakeTheirOwnLine) {
  const FarmPlan plan = home_160();
  WhatIf what_if;
  what_if.price_changes = {-20, 0};
  what_if.yield_changes = {0, 20};
  what_if.insurance = {{InsuranceTerms{RP, 85, std::nullopt, 6, 20}, std::nullopt}};
  const TractAnalysis tract = analyse_tract("home.toml", plan, computed(plan), what_if);
  ASSERT_EQ(tract.grid.cells.size(), 4u);
  EXPECT_NEAR(tract.grid.at(0, 0).insurance_per_acre, 280, 1e-3);
  EXPECT_NEAR(tract.grid.at(1, 1).insurance_per_acre, -20, 1e-9);
  // At -20% the sales are 144000 x 0.8, the line 44800: 115200 + 1600 + 44800 - 80000.
  EXPECT_NEAR(tract.grid.at(0, 0).max_rent_bid, 81600, 0.01);
  // Insured, a fall of the price costs nothing until the revenue passes below 1020.
  EXPECT_NEAR(tract.grid.at(0, 0).max_rent_bid, tract.grid.at(1, 0).max_rent_bid, 0.01);

  what_if.leases.asking_rent = 600;
  const TractAnalysis rent = analyse_tract("home.toml", plan, computed(plan), what_if);
  ASSERT_TRUE(rent.asking_rent);
  EXPECT_DOUBLE_EQ(rent.asking_rent->margin_per_acre, -90);
  // The bid per acre at a yield change of g: 900 (1 + g) + 10 - 500 - 20, above the
  // guarantee's 1020 + 10 - 500 - 20 = 510 once 900 (1 + g) passes 1020: 600 needs
  // 900 (1 + g) = 1110, g = 23.3%.
  ASSERT_TRUE(rent.asking_rent->yield_change);
  EXPECT_DOUBLE_EQ(*rent.asking_rent->yield_change, 23.4);
}

// The options' insurance over the file's, in the order given, for every crop or the
// crops a word chooses (as --crop words do: the start of the name, in any case).
TEST(Insurance, TheOptionsReplaceTheFilesCropByCrop) {
  const FarmPlan plan = test_support::worked_plan();  // WHEAT and BARLEY
  LeaseTerms terms;
  terms.crops = {CropTerms{.insurance = InsuranceTerms{YP, 70, 30, 3, 5}}, CropTerms{}};
  const std::vector<InsuranceOption> options{
      {InsuranceTerms{RP, 75, std::nullopt, std::nullopt, 0}, std::nullopt},
      {InsuranceTerms{HPE, 80, std::nullopt, std::nullopt, 9}, std::string("bar")},
      {InsuranceTerms{RP, 85, std::nullopt, std::nullopt, 1}, std::string("oats")}};
  LeaseTerms only_file = terms;
  apply_insurance_options({}, plan, only_file);
  EXPECT_EQ(only_file.crops[0].insurance->plan, YP);
  EXPECT_FALSE(only_file.crops[1].insurance);

  apply_insurance_options(options, plan, terms);
  ASSERT_TRUE(terms.crops[0].insurance && terms.crops[1].insurance);
  EXPECT_EQ(terms.crops[0].insurance->plan, RP);
  EXPECT_EQ(terms.crops[0].insurance->coverage, 75);
  EXPECT_EQ(terms.crops[1].insurance->plan, HPE);
  EXPECT_EQ(terms.crops[1].insurance->premium, 9);
  EXPECT_EQ(unmatched_insurance_words(options, plan), std::vector<std::string>{"oats"});

  LeaseTerms none;  // an answer file's: no crop terms at all
  apply_insurance_options(options, plan, none);
  ASSERT_EQ(none.crops.size(), 2u);
  EXPECT_EQ(none.crops[1].insurance->plan, HPE);
}

double normal_cdf(double x) {
  return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// One crop, price risk alone (yield_sd 0): 100 acres of corn, 180 bu at $4.50, its
// price P = 4.50 f with f = exp(s Z - s^2/2), s = 0.2. Its bid per acre is
// 180 P - k, k its costs per acre. RP at 75% of 180 bu with the projected price 4.50:
// below 4.50 the guarantee is 135 x 4.50 = 607.50, above it 135 P < 180 P, so the
// insured revenue is max(180 P, 607.50) and the bid max(180 P, 607.50) - premium - k.
// A fixed rent R is short when max(180 P, 607.50) < R + k + premium:
//   where R + k + premium > 607.50, when P < (R + k + premium) / 180, that is when
//   Z < (ln((R + k + premium) / 810) + s^2/2) / s, with the chance Phi of that;
//   where R + k + premium <= 607.50, never.
// Without the insurance the same with the premium 0 and no floor. The indemnity is
// 180 max(0, 3.375 - P): its mean 180 (3.375 Phi(-d2) - 4.50 Phi(-d1)) with
// d1 = (ln(4.50 / 3.375) + s^2/2) / s, d2 = d1 - s (a put's value), and it pays when
// P < 3.375, with the chance Phi(-d2).
TEST(Insurance, PriceRiskOfOneCropAgainstTheClosedForm) {
  FarmPlan plan;
  plan.set_defaults();
  plan.total_acres = 100;
  plan.begin_crop_list();
  plan.add_crop(100, 180, 4.50f, 400, test_support::crop_name("CORN"));
  const double k = computed(plan).total_costs / 100;
  constexpr std::size_t n = 200'000;
  const double s = 0.2;
  const auto below = [s](double revenue) {
    return normal_cdf((std::log(revenue / 810) + s * s / 2) / s);
  };
  struct Case {
    double rent_plus_costs;  // R + k
    double premium;
    double insured;
    double uninsured;
  };
  const Case cases[] = {
      {750, 15, below(765), below(750)},  // the premium raises the chance
      {750, 0, below(750), below(750)},   // a floor below R + k changes nothing
      {560, 10, 0, below(560)},           // a floor above it: never short
  };
  for (const Case& c : cases) {
    LeaseTerms terms;
    terms.asking_rent = c.rent_plus_costs - k;
    terms.risk = RiskTerms{20, 0, 0, n, 2026};
    terms.crops = {
        CropTerms{.insurance = InsuranceTerms{RP, 75, std::nullopt, std::nullopt, c.premium}}};
    const RiskFigures risk = measure_risk(plan, {}, terms);
    ASSERT_EQ(risk.leases.size(), 1u);
    ASSERT_TRUE(risk.without_insurance && risk.insurance);
    const double p = risk.leases[0].probability_short;
    const double q = risk.without_insurance->leases[0].probability_short;
    const double tolerance = 4 * std::sqrt(0.25 / n);
    EXPECT_NEAR(p, c.insured, tolerance) << c.rent_plus_costs << " " << c.premium;
    EXPECT_NEAR(q, c.uninsured, tolerance) << c.rent_plus_costs;
    if (c.insured == 0) {
      EXPECT_EQ(p, 0.0);
    }

    // The indemnity: a put on the price at 3.375, 180 bushels of it an acre.
    const double d1 = (std::log(4.50 / 3.375) + s * s / 2) / s;
    const double d2 = d1 - s;
    const double put = 3.375 * normal_cdf(-d2) - 4.50 * normal_cdf(-d1);
    EXPECT_NEAR(risk.insurance->mean_indemnity_per_acre, 180 * put, 180 * put * 0.03);
    EXPECT_NEAR(risk.insurance->probability_pays, normal_cdf(-d2), tolerance);
    EXPECT_GT(put, 0.01);  // the policy does pay in some draws
  }
}

void expect_same_set(const RiskSet& a, const RiskSet& b) {
  EXPECT_EQ(a.bid.mean, b.bid.mean);
  EXPECT_EQ(a.bid.p5, b.bid.p5);
  EXPECT_EQ(a.bid.p95, b.bid.p95);
  ASSERT_EQ(a.leases.size(), b.leases.size());
  for (std::size_t k = 0; k < a.leases.size(); ++k) {
    EXPECT_EQ(a.leases[k].probability_short, b.leases[k].probability_short);
    EXPECT_EQ(a.leases[k].mean_margin, b.leases[k].mean_margin);
    EXPECT_EQ(a.leases[k].p5_margin, b.leases[k].p5_margin);
    EXPECT_EQ(a.leases[k].owner_sd_rent, b.leases[k].owner_sd_rent);
  }
}

// The figures without insurance are those of the same draws with no crop insured, to
// the bit; the insured ones differ, and a policy that pays only raises the bid.
TEST(Insurance, WithoutInsuranceFromTheSameDraws) {
  const FarmPlan plan = test_support::worked_plan();
  LeaseTerms terms;
  terms.asking_rent = 80;
  terms.crop_share = CropShareLease{50, std::nullopt, 0};
  terms.risk = RiskTerms{25, 15, 0.3, 5000, 8};
  const RiskFigures bare = measure_risk(plan, {}, terms, 21);
  EXPECT_FALSE(bare.without_insurance);
  EXPECT_FALSE(bare.insurance);
  terms.crops = {CropTerms{.insurance = InsuranceTerms{RP, 85, std::nullopt, std::nullopt, 0}},
                 CropTerms{.insurance = InsuranceTerms{YP, 70, std::nullopt, std::nullopt, 0}}};
  const RiskFigures insured = measure_risk(plan, {}, terms, 21);
  ASSERT_TRUE(insured.without_insurance);
  expect_same_set(*insured.without_insurance, bare);
  ASSERT_EQ(insured.without_insurance->curves.size(), bare.curves.size());
  EXPECT_EQ(insured.without_insurance->curves[0][5].margin, bare.curves[0][5].margin);
  EXPECT_GT(insured.bid.p5, bare.bid.p5);  // a policy without premium only adds
  EXPECT_GE(insured.bid.mean, bare.bid.mean);
  EXPECT_LT(insured.leases[0].probability_short, bare.leases[0].probability_short);
  EXPECT_GT(insured.insurance->probability_pays, 0);
  EXPECT_LT(insured.insurance->probability_pays, 1);
}

}  // namespace
}  // namespace acrewise::whatif
