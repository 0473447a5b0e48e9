#include "whatif/analysis/negotiation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/changed_plan.hpp"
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
  ASSERT_EQ(n.break_even.size(), 1u);
  EXPECT_EQ(n.break_even[0].lease, LeaseKind::ShareOfGross);
}

// The plan with crop `crop`'s price (or yield) set to `value`, as computed.
RentBidResult with_figure(FarmPlan plan, std::size_t crop, bool price, double value) {
  (price ? plan.crops[crop].sale_price : plan.crops[crop].yield_per_acre) =
      static_cast<float>(value);
  return computed(plan);
}

// The plan with every crop's price (or yield) changed by `change` percent, as computed.
RentBidResult with_change(const FarmPlan& plan, bool price, double change) {
  ChangedPlan changed(plan, {});
  return changed.result(price ? change : 0, price ? 0 : change);
}

// Each break-even covers its rent, worked at the very figures, and one step less does
// not: a tenth of a percent for the changes, a cent or 0.01 unit for a crop's figure.
void expect_first_covering(const BreakEven& rent, const LeaseTerms& terms) {
  const auto rent_at = [&](const RentBidResult& r) {
    return rent.lease ? *lease(*rent.lease).rent(rents_of(terms, worked, r)) : *owner_floor(terms);
  };
  const auto covers = [&](const RentBidResult& r) { return r.max_rent_bid_per_acre >= rent_at(r); };
  const std::string key(rent.line().key);
  for (const bool price : {true, false}) {
    const std::optional<double> change = price ? rent.price_change : rent.yield_change;
    ASSERT_TRUE(change) << key;
    EXPECT_TRUE(covers(with_change(worked, price, *change))) << key << price;
    if (*change > -100) {
      EXPECT_FALSE(covers(with_change(worked, price, *change - 0.1))) << key;
    }
    EXPECT_EQ(price ? rent.rent_at_price_change : rent.rent_at_yield_change,
              rent_at(with_change(worked, price, *change)))
        << key;
  }
  ASSERT_EQ(rent.crops.size(), 2u) << key;
  for (const CropBreakEven& crop : rent.crops) {
    for (const bool price : {true, false}) {
      const std::optional<double> value = price ? crop.price : crop.yield;
      ASSERT_TRUE(value) << key << crop.crop << price;
      EXPECT_TRUE(covers(with_figure(worked, crop.crop, price, *value))) << key << crop.crop;
      if (*value > 0) {
        EXPECT_FALSE(covers(with_figure(worked, crop.crop, price, *value - 0.01)))
            << key << crop.crop << price;
      }
    }
  }
}

TEST(BreakEven, OnePerRentGivenAndTheFloorInTheLeasesOrder) {
  const LeaseTerms terms = every_term();
  const Negotiation n = negotiate(worked, worked_result, terms);
  std::vector<std::string> keys;
  for (const BreakEven& rent : n.break_even) {
    keys.emplace_back(rent.line().key);
    expect_first_covering(rent, terms);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"fixed", "flexible", "share_of_gross", "crop_share",
                                            "floor"}));
}

// The bid per acre is 86.2375 less 0.000003 (the gross returns are the single
// 25,437.49951171875, not 25,437.5); each whole percent of every price or yield moves
// it, and R, by 155 / 160 = 0.96875. Wheat's price moves it by 100 x 30 / 160 = 18.75
// a dollar, its yield by 100 x 3.50 / 160 = 2.1875 a bushel; barley's 15.625 and 0.625.
TEST(BreakEven, AgainstTheFixedRentAndTheFloor) {
  LeaseTerms terms;
  terms.asking_rent = 80;
  terms.land_value = 2000;
  terms.return_rate = 3;
  terms.property_tax = 15;  // the floor 75
  const Negotiation n = negotiate(worked, worked_result, terms);
  ASSERT_EQ(n.break_even.size(), 2u);
  const BreakEven& fixed = n.break_even[0];
  EXPECT_EQ(fixed.lease, LeaseKind::Fixed);
  EXPECT_EQ(fixed.rent, 80);
  // 6.2375 short at -6.4375%: -6.4% leaves 80.0375, -6.5% 79.94.
  EXPECT_EQ(fixed.price_change, -6.4);
  EXPECT_EQ(fixed.yield_change, -6.4);
  EXPECT_EQ(fixed.rent_at_price_change, 80);
  // Wheat: 3.50 - 6.2375 / 18.75 = 3.16733, so 3.17 (3.16 leaves 79.9875); 30 - 6.2375 /
  // 2.1875 = 27.1486, so 27.15. Barley: 2 - 6.2375 / 15.625 = 1.6008, so 1.61; 50 -
  // 6.2375 / 0.625 = 40.02 exactly, where the bid is the 0.000003 short: 40.03.
  ASSERT_EQ(fixed.crops.size(), 2u);
  EXPECT_EQ(fixed.crops[0].price, 3.17);
  EXPECT_EQ(fixed.crops[0].yield, 27.15);
  EXPECT_EQ(fixed.crops[1].price, 1.61);
  EXPECT_EQ(fixed.crops[1].yield, 40.03);
  // The floor, 2000 x 3% + 15 = 75, is 11.2375 below the bid: -11.6% exactly, where
  // the bid is 74.999997, so -11.5%.
  const BreakEven& floor = n.break_even[1];
  EXPECT_EQ(floor.lease, std::nullopt);
  EXPECT_EQ(floor.line().key, "floor");
  EXPECT_EQ(floor.rent, 75);
  EXPECT_EQ(floor.price_change, -11.5);
  EXPECT_EQ(floor.yield_change, -11.5);
}

// A flexible rent moves with the change: base 70 + 40% of R above 80, at most 90. At
// the plan, 70 + 0.4 x 16.875 = 76.75, the bid above it by 9.4875. With R above 80, a
// change d gives the rent 76.75 + 38.75 d and the bid 86.2375 + 96.875 d: the bid
// covers it from d = -9.4875 / 58.125 = -16.32%, so -16.3%, the rent there 76.75 -
// 6.31625 = 70.43375 (R 81.09, above the trigger). Against its base alone the bid
// would have had to fall to 70, at -16.7%.
TEST(BreakEven, AFlexibleRentMovesWithTheChange) {
  LeaseTerms terms;
  FlexibleLease flexible;
  flexible.base = 70;
  flexible.trigger = 80;
  flexible.bonus = 40;
  flexible.max = 90;
  terms.flexible = flexible;
  const Negotiation n = negotiate(worked, worked_result, terms);
  ASSERT_EQ(n.break_even.size(), 1u);
  const BreakEven& rent = n.break_even[0];
  EXPECT_EQ(rent.lease, LeaseKind::Flexible);
  EXPECT_NEAR(rent.rent, 76.75, 1e-9);
  EXPECT_EQ(rent.price_change, -16.3);
  EXPECT_EQ(rent.yield_change, -16.3);
  EXPECT_NEAR(*rent.rent_at_price_change, 70.43375, 1e-4);
  // Per crop, with R = 18.75 p + 31.25 for wheat's price p: the rent 50.5 + 7.5 p, the
  // bid 20.6125 + 18.75 p, covered from p = 29.8875 / 11.25 = 2.6567: 2.66. Wheat's
  // yield y: rent 50.5 + 0.875 y, bid 20.6125 + 2.1875 y, from y = 22.7714: 22.78.
  // Barley's price: rent 64.25 + 6.25 p, bid 54.9875 + 15.625 p, from p = 0.988: 0.99.
  // Barley's yield: rent 64.25 + 0.25 y, bid 54.9875 + 0.625 y, from 24.70 exactly,
  // where the sales are 12,970 exactly, R 81.0625 and the rent 70.425, above the bid's
  // 70.424997: 24.71.
  ASSERT_EQ(rent.crops.size(), 2u);
  EXPECT_EQ(rent.crops[0].price, 2.66);
  EXPECT_EQ(rent.crops[0].yield, 22.78);
  EXPECT_EQ(rent.crops[1].price, 0.99);
  EXPECT_EQ(rent.crops[1].yield, 24.71);
  expect_first_covering(rent, terms);
}

TEST(BreakEven, OutOfRangeAndAtTheLowestChange) {
  LeaseTerms terms;
  terms.asking_rent = 10000;
  terms.share_of_gross = 30;
  Negotiation n = negotiate(worked, worked_result, terms);
  ASSERT_EQ(n.break_even.size(), 2u);
  EXPECT_FALSE(n.break_even[0].price_change);
  EXPECT_FALSE(n.break_even[0].rent_at_price_change);
  for (const CropBreakEven& crop : n.break_even[0].crops) {
    EXPECT_FALSE(crop.price);
    EXPECT_FALSE(crop.yield);
  }
  // Even without its return from sale wheat leaves 3,298 of bid, above a rent of 20
  // (20.61 an acre): the lowest figure, a price of 0, and the lowest change.
  terms.asking_rent = 20;
  terms.share_of_gross.reset();
  terms.land_value = 1;  // a landowner's term, so that the negotiation is made
  n = negotiate(worked, worked_result, terms);
  ASSERT_EQ(n.break_even.size(), 1u);
  EXPECT_EQ(n.break_even[0].crops[0].price, 0.0);
  // Every price lower: 86.2375 - 20 = 66.2375 to spare, 68.37 of 0.96875 a percent, so
  // -68.3%.
  EXPECT_EQ(n.break_even[0].price_change, -68.3);
  // A rent below what the bid is with no crop sales at all (-10.64 an acre) is covered
  // at the lowest change.
  terms.asking_rent = -11;
  EXPECT_EQ(negotiate(worked, worked_result, terms).break_even[0].price_change, -100.0);
}

// The changes apply to the crops chosen, as the grid's do: barley alone must move
// 6.2375 / (5000 / 160 / 100) = 19.96%: -19.9%.
TEST(BreakEven, TheChangesOfTheCropsChosen) {
  LeaseTerms terms;
  terms.asking_rent = 80;
  terms.share_of_gross = 10;
  const std::vector<std::string> barley{"BAR"};
  const Negotiation n = negotiate(worked, worked_result, terms, barley);
  ASSERT_EQ(n.break_even.size(), 2u);
  EXPECT_EQ(n.break_even[0].price_change, -19.9);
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
