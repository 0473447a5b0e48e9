#include "whatif/analysis/negotiation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/what_if.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::FarmPlan;
using dialogue::RentBidResult;

using fixtures::computed;

// The worked example: 160 acres; wheat 100 acres at 30 bu and $3.50 (return from sale
// 10,500), barley 50 acres at 50 bu and $2.00 (5,000); gross returns
// 25,437.49951171875 with the farm program's payments; the crops' cash costs
// 100 x 40 + 50 x 35 = 5,750; the bid 13,798.00, 86.24 an acre.
const FarmPlan worked = test_support::worked_plan();
const RentBidResult worked_result = computed(worked);

LeaseTerms every_term() {
  LeaseTerms terms;
  terms.asking_rent = 80;
  FlexibleLease flexible;
  flexible.base = 60;
  flexible.trigger = 90;
  flexible.bonus = 40;
  terms.flexible = flexible;
  terms.share_of_gross = 30;
  terms.crop_share = CropShareLease{50, std::nullopt, 0, {}};
  terms.land_value = 2000;
  terms.return_rate = 3;
  terms.property_tax = 15;
  return terms;
}

TEST(Negotiation, EveryFigureOfTheWorkedExample) {
  ASSERT_NEAR(worked_result.max_rent_bid, 13798.0, 0.005);
  ASSERT_EQ(worked_result.crop_sales_return, 15500);
  ASSERT_EQ(worked_result.cash_costs, 5750);
  const double bid = worked_result.max_rent_bid / 160;
  const Negotiation n = negotiate(worked, worked_result, every_term());

  EXPECT_EQ(n.bid_per_acre, worked_result.max_rent_bid_per_acre);
  EXPECT_EQ(n.revenue_per_acre, 15500.0 / 160);  // 96.875
  // 2,000 x 3 percent + 15 of tax.
  EXPECT_NEAR(*n.floor_per_acre, 75.0, 1e-12);
  EXPECT_NEAR(*n.band_per_acre, bid - 75, 1e-9);
  EXPECT_FALSE(n.floor_above_bid());
  EXPECT_NEAR(*n.gross_return_on_value_pct, bid / 20, 1e-9);       // 4.31 percent
  EXPECT_NEAR(*n.net_return_on_value_pct, (bid - 15) / 20, 1e-9);  // 3.56 percent

  // Fixed 80; flexible 60 + 0.4 x (96.875 - 90) = 62.75; share of gross
  // 0.3 x 96.875 = 29.0625; crop share (0.5 x 25,437.4995 - 0.5 x 5,750) / 160.
  ASSERT_EQ(n.methods.size(), 4u);
  struct Expected {
    LeaseKind lease;
    double rent;
    bool inside;
  };
  const Expected expected[] = {{LeaseKind::Fixed, 80, true},
                               {LeaseKind::Flexible, 62.75, false},
                               {LeaseKind::ShareOfGross, 29.0625, false},
                               {LeaseKind::CropShare, 9843.749755859375 / 160, false}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(n.methods[i].lease, expected[i].lease) << i;
    EXPECT_NEAR(n.methods[i].rent, expected[i].rent, 1e-9) << i;
    EXPECT_NEAR(n.methods[i].margin, bid - expected[i].rent, 1e-9) << i;
    EXPECT_EQ(n.methods[i].inside_band, expected[i].inside) << i;
  }
  EXPECT_EQ(n.rents.flexible->binds, FlexibleBinds::Bonus);
}

TEST(Negotiation, TheFloorAboveTheBidLeavesNoRentInsideTheBand) {
  LeaseTerms terms = every_term();
  terms.land_value = 4000;  // floor 135
  const Negotiation n = negotiate(worked, worked_result, terms);
  EXPECT_NEAR(*n.band_per_acre, worked_result.max_rent_bid / 160 - 135, 1e-9);
  EXPECT_TRUE(n.floor_above_bid());
  for (const RentMethod& method : n.methods)
    EXPECT_EQ(method.inside_band, false);

  // The band's ends are inside it: a rent equal to the floor, and to the bid.
  terms.land_value = 2000;
  terms.property_tax.reset();
  terms.asking_rent = 60;  // the floor
  EXPECT_EQ(negotiate(worked, worked_result, terms).methods[0].inside_band, true);
  terms.asking_rent = worked_result.max_rent_bid_per_acre;
  EXPECT_EQ(negotiate(worked, worked_result, terms).methods[0].inside_band, true);
}

TEST(Negotiation, OnlyWhatTheTermsGive) {
  LeaseTerms terms;
  terms.share_of_gross = 30;
  const Negotiation n = negotiate(worked, worked_result, terms);
  EXPECT_FALSE(n.floor_per_acre);
  EXPECT_FALSE(n.band_per_acre);
  EXPECT_FALSE(n.gross_return_on_value_pct);
  ASSERT_EQ(n.methods.size(), 1u);
  EXPECT_EQ(n.methods[0].lease, LeaseKind::ShareOfGross);
  EXPECT_FALSE(n.methods[0].inside_band);
  EXPECT_TRUE(n.break_even.empty());
}

// The plan with crop `crop`'s price (or yield) set to `value`, as computed.
double bid_per_acre_with(FarmPlan plan, std::size_t crop, bool price, float value) {
  (price ? plan.crops[crop].sale_price : plan.crops[crop].yield_per_acre) = value;
  return computed(plan).max_rent_bid_per_acre;
}

TEST(BreakEven, PerCropInDollarsAndUnits) {
  // A rent of 80 needs the bid 998 lower: wheat's return 9.505 percent lower (-9.5 is
  // the first tenth that still reaches it: 13,798 - 997.5 = 12,800.5, 80.003 an acre),
  // barley's 19.96 percent (-19.9: 12,803, 80.019 an acre).
  const Negotiation n = negotiate(worked, worked_result, every_term());
  ASSERT_EQ(n.break_even.size(), 2u);
  const BreakEvenRent& fixed = n.break_even[0];
  EXPECT_EQ(fixed.lease, LeaseKind::Fixed);
  EXPECT_EQ(fixed.rent, 80);
  ASSERT_EQ(fixed.crops.size(), 2u);
  EXPECT_NEAR(*fixed.crops[0].price, 3.50 * 0.905, 1e-6);
  EXPECT_NEAR(*fixed.crops[0].yield, 30 * 0.905, 1e-5);
  EXPECT_NEAR(*fixed.crops[1].price, 2.00 * 0.801, 1e-6);
  EXPECT_NEAR(*fixed.crops[1].yield, 50 * 0.801, 1e-5);
  EXPECT_EQ(n.break_even[1].lease, LeaseKind::Flexible);
  EXPECT_EQ(n.break_even[1].rent, 60);

  // Put back into the plan, each figure reaches the rent and one tenth of a percent
  // less does not: the bid is within one step's worth of the rent (0.1 percent of the
  // crop's return from sale, per acre).
  for (const BreakEvenRent& against : n.break_even) {
    for (const CropBreakEven& crop : against.crops) {
      const dialogue::Crop& original = worked.crops[crop.crop];
      const double step = 0.001 * static_cast<double>(original.acres) * original.yield_per_acre *
                          original.sale_price / 160;
      for (const bool price : {true, false}) {
        const double value = *(price ? crop.price : crop.yield);
        const float figure = price ? original.sale_price : original.yield_per_acre;
        const double reached =
            bid_per_acre_with(worked, crop.crop, price, static_cast<float>(value));
        EXPECT_GE(reached, against.rent) << crop.crop << price;
        EXPECT_LT(reached - against.rent, step) << crop.crop << price;
        const float below = static_cast<float>(value - figure * 0.001);
        EXPECT_LT(bid_per_acre_with(worked, crop.crop, price, below), against.rent)
            << crop.crop << price;
      }
    }
  }
}

TEST(BreakEven, OutOfRangeAndTheShareFormsMin) {
  LeaseTerms terms;
  terms.asking_rent = 10000;
  FlexibleLease share;
  share.share = 30;
  terms.flexible = share;
  Negotiation n = negotiate(worked, worked_result, terms);
  ASSERT_EQ(n.break_even.size(), 1u);  // a share form without a min has no base
  for (const CropBreakEven& crop : n.break_even[0].crops) {
    EXPECT_FALSE(crop.price);
    EXPECT_FALSE(crop.yield);
  }
  // Even without its return from sale wheat leaves 3,298 of bid, above a rent of 20
  // (20.61 an acre): the lowest change, a price of 0.
  terms.asking_rent = 20;
  terms.flexible->min = 85;
  n = negotiate(worked, worked_result, terms);
  ASSERT_EQ(n.break_even.size(), 2u);
  EXPECT_EQ(n.break_even[0].crops[0].price, 0.0);
  EXPECT_EQ(n.break_even[1].lease, LeaseKind::Flexible);
  EXPECT_EQ(n.break_even[1].rent, 85);
}

TEST(GridRents, TheMiddleCellIsTheBaseCaseAndRentsRiseWithThePrice) {
  WhatIf what_if;
  what_if.price_changes = {-20, -10, 0, 10, 20};
  what_if.yield_changes = {-10, 0, 10};
  LeaseTerms terms = every_term();
  terms.flexible->trigger = 60;  // every cell above the trigger
  const TractAnalysis tract = analyse_tract("worked", worked, worked_result, what_if);
  const std::vector<RentCell> cells = grid_rents(worked, what_if.crops, tract.grid, terms);
  ASSERT_EQ(cells.size(), tract.grid.cells.size());

  const Negotiation base = negotiate(worked, worked_result, terms);
  const RentCell& middle = cells[2 * 3 + 1];
  EXPECT_EQ(middle.price_change, 0);
  EXPECT_EQ(middle.yield_change, 0);
  EXPECT_EQ(middle.bid_per_acre, base.bid_per_acre);
  EXPECT_EQ(middle.rents.revenue_per_acre, base.revenue_per_acre);
  for (const RentMethod& method : base.methods) {
    EXPECT_EQ(rent_of(middle.rents, method.lease), method.rent);
    EXPECT_EQ(middle.margins[static_cast<std::size_t>(method.lease)], method.margin);
  }

  for (std::size_t i = 0; i < cells.size(); ++i)
    EXPECT_EQ(cells[i].bid_per_acre, tract.grid.cells[i].max_rent_bid_per_acre) << i;
  for (std::size_t p = 1; p < 5; ++p) {
    for (std::size_t y = 0; y < 3; ++y) {
      const RentCell& lower = cells[(p - 1) * 3 + y];
      const RentCell& higher = cells[p * 3 + y];
      EXPECT_GT(higher.bid_per_acre, lower.bid_per_acre);
      EXPECT_EQ(*higher.rents.fixed, *lower.rents.fixed);
      EXPECT_GT(higher.rents.flexible->rent, lower.rents.flexible->rent);
      EXPECT_GT(*higher.rents.share_of_gross, *lower.rents.share_of_gross);
      EXPECT_GT(*higher.rents.crop_share, *lower.rents.crop_share);
      EXPECT_GT(*higher.margins[0], *lower.margins[0]);
    }
  }
}

TEST(GridRents, OnlyTheChosenCropsChange) {
  WhatIf what_if;
  what_if.price_changes = {0, 10};
  what_if.yield_changes = {0};
  what_if.crops = {"barley"};
  LeaseTerms terms;
  terms.share_of_gross = 30;
  const TractAnalysis tract = analyse_tract("worked", worked, worked_result, what_if);
  const std::vector<RentCell> cells = grid_rents(worked, what_if.crops, tract.grid, terms);
  // Barley's 5,000 ten percent higher: R = 16,000 / 160 = 100.
  EXPECT_NEAR(*cells[1].rents.share_of_gross, 30.0, 1e-9);
}

}  // namespace
}  // namespace acrewise::whatif
