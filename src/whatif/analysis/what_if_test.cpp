#include "whatif/analysis/what_if.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "dialogue/replay.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::FarmPlan;
using dialogue::RentBidResult;

struct Tract {
  FarmPlan plan;
  RentBidResult result;
};

Tract replayed(const char* transcript) {
  dialogue::Replayer replayer;
  const dialogue::Replay& replay = replayer.run(
      test_support::read_file(std::filesystem::path(ACREWISE_TRANSCRIPTS) / transcript));
  EXPECT_TRUE(replay.computed) << transcript;
  return {replay.plan, replay.result};
}

// The worked example: 160 acres; wheat 100 acres, yield 30, price 3.50; barley 50
// acres, yield 50, price 2.00; the return from sale is 10500 + 5000 = 15500.
const Tract worked = replayed("example_worked.in");
const Tract four_crops = replayed("example_four_crops.in");

WhatIf asking(std::vector<double> prices, std::vector<double> yields) {
  WhatIf what_if;
  what_if.price_changes = std::move(prices);
  what_if.yield_changes = std::move(yields);
  return what_if;
}

TEST(Grid, HandWorkedCellsOfTheWorkedExample) {
  const TractAnalysis tract =
      analyse_tract("worked", worked.plan, worked.result, asking({-10, 0, 10, 20}, {0, 10}));
  const Grid& grid = tract.grid;
  ASSERT_EQ(grid.cells.size(), 8u);
  const double bid = worked.result.max_rent_bid;
  const double costs = worked.result.total_costs;
  ASSERT_EQ(worked.result.crop_sales_return, 15500);
  // The deficiency payment single(3200 x 2.1f) + single(2250 x 1.11f) and the diversion
  // payment single(450 x 1.6f): 6719.99951171875 + 2497.5 + 720.
  ASSERT_EQ(worked.result.gross_returns, 25437.49951171875);

  // Cells row by row, price change outer.
  for (std::size_t p = 0; p < 4; ++p) {
    for (std::size_t y = 0; y < 2; ++y) {
      EXPECT_EQ(grid.at(p, y).price_change, grid.price_changes[p]);
      EXPECT_EQ(grid.at(p, y).yield_change, grid.yield_changes[y]);
      EXPECT_EQ(grid.at(p, y).max_rent_bid_per_acre, grid.at(p, y).max_rent_bid / 160.0);
    }
  }
  // 0/0 is exactly what RUN shows.
  EXPECT_EQ(grid.at(1, 0).max_rent_bid, bid);
  EXPECT_EQ(grid.at(1, 0).max_rent_bid_per_acre, worked.result.max_rent_bid_per_acre);

  // +10 percent on prices: single(1.1) = 1.10000002384185791015625. Wheat at
  // single(3.5 x that) = 3.850000143051147 returns single(3000 x 3.850000143051147):
  // 11550.000429... is nearer 11550 than the next single, 11550 + 2^-10. Barley at
  // single(2 x 1.1f) = 2.200000047683716 returns single(2500 x that): 5500.000119...
  // rounds to 5500 (the next single is 5500 + 2^-11). The return from sale grows by
  // exactly 1550, 10 percent of 15500; the gross returns (exact sums) by the same, and
  // the bid stays below 2^14 where every difference of the two is exact: +1550.
  EXPECT_EQ(grid.at(2, 0).max_rent_bid, bid + 1550);
  // +10 percent on yields: single(30 x 1.1f) = 33 and single(50 x 1.1f) = 55 (their
  // products are within half a unit of them), so again exactly +1550.
  EXPECT_EQ(grid.at(1, 1).max_rent_bid, bid + 1550);
  // -10 percent: single(0.9) = 0.89999997615814208984375; wheat at 3.1499998569488525
  // returns single(9449.99957...) = 9450, barley at 1.7999999523162842 returns
  // single(4499.99988...) = 4500: exactly 1550 less.
  EXPECT_EQ(grid.at(0, 0).max_rent_bid, bid - 1550);
  // +20 percent is not exactly 3100 more: single(1.2) = 1.2000000476837158; wheat at
  // single(4.2000001668930054) = 4.200000286102295 returns 12600.000858306885, which
  // rounds up to 12600 + 2^-10 = 12600.0009765625; barley single(2500 x 2.4000000953674316)
  // = 6000. The return from sale is 18600.0009765625 and the gross returns
  // 28537.50048828125; the costs do not change.
  EXPECT_EQ(grid.at(3, 0).max_rent_bid, 28537.50048828125 - costs);
  EXPECT_NEAR(grid.at(3, 0).max_rent_bid - bid, 3100.0009765625, 1e-9);
  // +10 on both: single(33 x 100) x single(3.5 x 1.1f) = 3300 x 3.850000143051147 =
  // 12705.00047... -> 12705 (next single 12705 + 2^-10), and 2750 x 2.200000047683716
  // = 6050.000131... -> 6050: 18755, 3255 above the plan.
  EXPECT_EQ(grid.at(2, 1).max_rent_bid, bid + 3255);
}

TEST(Grid, CropWordsChooseTheCropsThatChange) {
  struct Case {
    const char* name;
    std::vector<std::string> crops;
    double more;  // the bid at +10 percent on prices, less the plan's bid
    bool any;
    std::vector<std::string> changed;  // the names the pictures give, none for all
    std::string phrase;
  };
  const Case cases[] = {
      {"every crop", {}, 1550, true, {}, ""},
      // Only wheat: 11550 in place of 10500.
      {"beginning, any case", {"wH"}, 1050, true, {"WHEAT"}, "WHEAT"},
      {"whole name", {"wheat"}, 1050, true, {"WHEAT"}, "WHEAT"},
      // Only barley: 5500 in place of 5000.
      {"barley", {"BARLEY"}, 500, true, {"BARLEY"}, "BARLEY"},
      {"both words", {"barl", "whe"}, 1550, true, {"WHEAT", "BARLEY"}, "WHEAT and BARLEY"},
      {"no crop of that name", {"corn"}, 0, false, {}, "none"},
      {"longer than the name", {"wheatgrass"}, 0, false, {}, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhatIf what_if = asking({10}, {0});
    what_if.crops = c.crops;
    const TractAnalysis tract = analyse_tract("worked", worked.plan, worked.result, what_if);
    EXPECT_EQ(tract.grid.at(0, 0).max_rent_bid, worked.result.max_rent_bid + c.more);
    EXPECT_EQ(chooses_any_crop(worked.plan, c.crops), c.any);
    EXPECT_EQ(tract.changed_crops, c.changed);
    EXPECT_EQ(changed_crops_text(tract), c.phrase);
  }
  TractAnalysis three;
  three.every_crop_changed = false;
  three.changed_crops = {"CORN", "OATS", "WHEAT"};
  EXPECT_EQ(changed_crops_text(three), "CORN, OATS and WHEAT");
  EXPECT_EQ(changed_crops_sentence(three),
            "Prices and yields changed for CORN, OATS and WHEAT only.");
  EXPECT_EQ(changed_crops_sentence(TractAnalysis{}), "Prices and yields changed for every crop.");
  three.changed_crops.clear();
  EXPECT_EQ(changed_crops_sentence(three),
            "Prices and yields changed for no crop: no crop's name begins with a --crop word.");
}

TEST(AnswerNotes, TheCountOfLinesAndTheFirstFindingsAsAFootnote) {
  struct Case {
    AnswerNotes notes;
    const char* text;
  };
  const Case cases[] = {
      {{}, ""},
      {{1, {"13: refused: 'bogus'"}, false},
       "1 line of the answer file was not taken as written (acrewise-whatif --check lists them): "
       "line 13: refused: 'bogus'."},
      {{4, {"2: comma: a", "2: ignored: b", "7: control: c"}, true},
       "4 lines of the answer file were not taken as written (acrewise-whatif --check lists "
       "them): line 2: comma: a; line 2: ignored: b; line 7: control: c; and more."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(answer_notes_text(c.notes), c.text);
}

TEST(BreakEven, TheBidReachesTheRentAtTheChangeAndNotATenthBelow) {
  struct Case {
    const char* name;
    const Tract* tract;
    double rent;
  };
  const Case cases[] = {
      {"worked, rent above the bid", &worked, 95},
      {"worked, rent below the bid", &worked, 50},
      {"worked, rent the bid itself", &worked, worked.result.max_rent_bid_per_acre},
      {"worked, a cent above the bid", &worked, worked.result.max_rent_bid_per_acre + 0.01},
      {"four crops", &four_crops, 120.5},
      {"four crops, negative rent", &four_crops, -3},
  };
  for (const Case& c : cases) {
    for (const bool price : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (price ? ", price" : ", yield"));
      ChangedPlan plan(c.tract->plan, {});
      auto per_acre = [&](double change) {
        return plan.result(price ? change : 0, price ? 0 : change).max_rent_bid_per_acre;
      };
      const std::optional<double> change = break_even_change(plan, c.rent, price);
      ASSERT_TRUE(change.has_value());
      const double tenths = std::round(*change * 10);
      EXPECT_EQ(*change, tenths / 10);  // a multiple of 0.1 percent
      EXPECT_GT(tenths, -1000);
      EXPECT_GE(per_acre(*change), c.rent);
      EXPECT_LT(per_acre((tenths - 1) / 10), c.rent);
    }
  }
  // The bid itself reaches the rent at no change; with a cent more it takes a rise.
  ChangedPlan plan(worked.plan, {});
  EXPECT_EQ(break_even_change(plan, worked.result.max_rent_bid_per_acre, true), 0.0);
  EXPECT_GT(*break_even_change(plan, worked.result.max_rent_bid_per_acre + 0.01, true), 0.0);
}

TEST(BreakEven, EndsOfTheRange) {
  ChangedPlan plan(worked.plan, {});
  // With no sales the bid is the payments less the costs: 9937.49951171875 - 11639.50005...
  // = -1702.00054... in total, -10.64 per acre.
  EXPECT_EQ(break_even_change(plan, -10.64, true), -100.0);
  EXPECT_GT(*break_even_change(plan, -10.63, true), -100.0);
  // Eleven times the sales, 170500 (single(11) is 11, and 38.5 and 22 are exact), bring
  // the bid to (170500 + 9937.5 - 11639.5) / 160 = 1054.9875 per acre, less a trifle;
  // at +999.9 percent the sales are some 15.5 less, 0.1 per acre.
  EXPECT_EQ(break_even_change(plan, 1054.98, true), 1000.0);
  EXPECT_EQ(break_even_change(plan, 1054.99, true), std::nullopt);
  EXPECT_EQ(break_even_change(plan, 1e9, false), std::nullopt);
  // Changes to no crop at all: the bid stays 86.24 per acre.
  ChangedPlan corn(worked.plan, std::vector<std::string>{"corn"});
  EXPECT_EQ(break_even_change(corn, 86, true), -100.0);
  EXPECT_EQ(break_even_change(corn, 87, true), std::nullopt);
}

TEST(AskingRentAndCushion, HandWorkedFigures) {
  WhatIf what_if = asking({0}, {0});
  what_if.leases.asking_rent = 95;
  what_if.cushion_percent = 10;
  const TractAnalysis tract = analyse_tract("worked", worked.plan, worked.result, what_if);
  ASSERT_TRUE(tract.asking_rent.has_value());
  EXPECT_EQ(tract.asking_rent->rent_per_acre, 95);
  EXPECT_EQ(tract.asking_rent->margin_per_acre, worked.result.max_rent_bid_per_acre - 95);
  ChangedPlan plan(worked.plan, {});
  EXPECT_EQ(tract.asking_rent->price_change, break_even_change(plan, 95, true));
  EXPECT_EQ(tract.asking_rent->yield_change, break_even_change(plan, 95, false));
  // 10 percent of the gross returns 25437.49951171875 is 2543.749951171875: the bid
  // 13797.99945866... less that is 11254.2495..., 70.339... per acre.
  ASSERT_TRUE(tract.cushion.has_value());
  EXPECT_EQ(tract.cushion->percent, 10);
  EXPECT_NEAR(tract.cushion->max_rent_bid, worked.result.max_rent_bid - 2543.749951171875, 1e-9);
  EXPECT_EQ(tract.cushion->max_rent_bid_per_acre, tract.cushion->max_rent_bid / 160);
  EXPECT_NEAR(tract.cushion->max_rent_bid, 11254.25, 0.005);
  EXPECT_NEAR(tract.cushion->max_rent_bid_per_acre, 70.34, 0.005);

  // Neither asked: neither there.
  const TractAnalysis plain = analyse_tract("worked", worked.plan, worked.result, WhatIf{});
  EXPECT_FALSE(plain.asking_rent.has_value());
  EXPECT_FALSE(plain.cushion.has_value());
  EXPECT_EQ(plain.grid.cells.size(), 49u);  // -30:30:10 both ways by default

  // A cushion of all the gross returns leaves the costs, negated; 0 acres give 0 per acre.
  FarmPlan no_acres = worked.plan;
  no_acres.total_acres = 0;
  RentBidResult result;
  dialogue::compute_rent_bid(no_acres, result);
  what_if.cushion_percent = 100;
  const TractAnalysis empty = analyse_tract("none", no_acres, result, what_if);
  EXPECT_EQ(empty.cushion->max_rent_bid, result.max_rent_bid - result.gross_returns);
  EXPECT_EQ(empty.cushion->max_rent_bid_per_acre, 0);
  EXPECT_EQ(empty.grid.at(0, 0).max_rent_bid_per_acre, 0);
}

// The draws move the crops that --crop chooses, and no others: with only barley drawn
// the wheat's 10500 of sales stay, so the bid per acre moves less than with both; with
// a word that chooses no crop every draw is the base case. The asking rent is the fixed
// lease's, and without risk terms there are no risk figures.
TEST(Risk, TheDrawsMoveTheCropsChosenAgainstTheAskingRent) {
  WhatIf what_if = asking({0}, {0});
  what_if.leases.asking_rent = 80;
  EXPECT_FALSE(analyse_tract("worked", worked.plan, worked.result, what_if).risk);
  what_if.leases.risk = RiskTerms{30, 20, 0, 2000, 11};
  const auto spread_of = [&](std::vector<std::string> crops) {
    what_if.crops = std::move(crops);
    const TractAnalysis tract = analyse_tract("worked", worked.plan, worked.result, what_if);
    EXPECT_EQ(tract.crop_words, what_if.crops);
    EXPECT_TRUE(tract.risk);
    EXPECT_EQ(tract.risk->leases.size(), 1u);
    EXPECT_EQ(tract.risk->leases[0].lease, LeaseKind::Fixed);
    EXPECT_EQ(tract.risk->leases[0].owner_mean_rent, 80);
    EXPECT_EQ(tract.risk->terms.seed, 11u);
    return tract.risk->bid.p95 - tract.risk->bid.p5;
  };
  const double both = spread_of({});
  const double barley = spread_of({"BAR"});
  EXPECT_GT(barley, 0);
  EXPECT_LT(barley, both);
  EXPECT_EQ(spread_of({"CORN"}), 0);
  const TractAnalysis none = analyse_tract("worked", worked.plan, worked.result, what_if);
  EXPECT_EQ(none.risk->bid.p50, worked.result.max_rent_bid_per_acre);
  EXPECT_EQ(none.risk->leases[0].probability_short, 0);  // 86.24 is above 80
  EXPECT_TRUE(none.risk->curves.empty());
  what_if.risk_curve_points = 5;
  EXPECT_EQ(analyse_tract("worked", worked.plan, worked.result, what_if).risk->curves.size(), 1u);

  // A file's own risk terms count where the command line gives none, and give way to it.
  LeaseTerms file_terms;
  file_terms.risk = RiskTerms{10, 10, 0, 100, 4};
  what_if.leases.risk.reset();
  EXPECT_EQ(analyse_tract("t", worked.plan, worked.result, what_if, file_terms).risk->terms.seed,
            4u);
  what_if.leases.risk = RiskTerms{10, 10, 0, 100, 5};
  EXPECT_EQ(analyse_tract("t", worked.plan, worked.result, what_if, file_terms).risk->terms.seed,
            5u);
  // Any asking rent is a fixed rent to measure, a negative one too.
  what_if.leases.asking_rent = -5;
  EXPECT_EQ(analyse_tract("t", worked.plan, worked.result, what_if).risk->leases[0].owner_mean_rent,
            -5);
}

}  // namespace
}  // namespace acrewise::whatif
