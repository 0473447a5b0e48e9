#include "dialogue/rent_bid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tests/support/test_support.hpp"

namespace acrewise::dialogue {
namespace {

using test_support::crop_name;
using test_support::worked_plan;

// The figure as the report shows it with two decimals, rounded half up.
double to_cents(double value) {
  return std::floor(value * 100.0 + 0.5) / 100.0;
}

// A plan with the default assumptions and no answers yet.
FarmPlan default_plan() {
  FarmPlan plan;
  plan.set_defaults();
  plan.begin_crop_list();
  return plan;
}

RentBidResult computed(const FarmPlan& plan) {
  RentBidResult result;
  compute_rent_bid(plan, result);
  return result;
}

struct Figure {
  const char* label;
  double RentBidResult::*field;
  double expected;
};

void expect_figures_in_cents(const RentBidResult& result, std::initializer_list<Figure> figures) {
  for (const Figure& figure : figures) {
    SCOPED_TRACE(figure.label);
    EXPECT_DOUBLE_EQ(to_cents(result.*(figure.field)), figure.expected)
        << "exact value " << result.*(figure.field);
  }
}

void expect_figures_exact(const RentBidResult& result, std::initializer_list<Figure> figures) {
  for (const Figure& figure : figures) {
    SCOPED_TRACE(figure.label);
    EXPECT_EQ(result.*(figure.field), figure.expected);
  }
}

const std::initializer_list<Figure> worked_example_figures = {
    {"crop sales", &RentBidResult::crop_sales_return, 15500.00},
    {"deficiency", &RentBidResult::deficiency_payment, 9217.50},
    {"diversion", &RentBidResult::diversion_payment, 720.00},
    {"gross returns", &RentBidResult::gross_returns, 25437.50},
    {"cash costs", &RentBidResult::cash_costs, 5750.00},
    {"hired labor", &RentBidResult::hired_labor_cost, 100.00},
    {"fallow", &RentBidResult::fallow_cost, 100.00},
    {"interest", &RentBidResult::operating_interest, 357.00},
    {"total cash costs", &RentBidResult::total_cash_costs, 6307.00},
    {"machinery", &RentBidResult::added_machinery_cost, 900.00},
    {"operator return", &RentBidResult::operator_return, 4432.50},
    {"total costs", &RentBidResult::total_costs, 11639.50},
    {"bid", &RentBidResult::max_rent_bid, 13798.00},
    {"bid per acre", &RentBidResult::max_rent_bid_per_acre, 86.24},
};

TEST(ComputeRentBid, WorkedExample) {
  expect_figures_in_cents(computed(worked_plan()), worked_example_figures);
}

// Single-precision products seen through the sums: the deficiency 3200 x 2.1f rounds
// to 6719.99951171875 and 2250 x 1.11f to 2497.5; 12f/100 is 0.11999999731779099, so
// the interest is 5950 x that / 2; 18f/100 x 5000 rounds to 900.00006103515625.
TEST(ComputeRentBid, WorkedExampleExactValues) {
  const RentBidResult result = computed(worked_plan());
  EXPECT_EQ(result.deficiency_payment, 9217.49951171875);
  EXPECT_EQ(result.operating_interest, 5950 * 0.11999999731779099 / 2);
  EXPECT_EQ(result.added_machinery_cost, 900.00006103515625);
  EXPECT_EQ(result.operator_return, 4432.5);  // 295.5 hours
}

TEST(ComputeRentBid, OverwritesEveryFigure) {
  RentBidResult result;
  compute_rent_bid(worked_plan(), result);
  compute_rent_bid(worked_plan(), result);
  expect_figures_in_cents(result, worked_example_figures);

  RentBidResult stale;
  for (double* figure :
       {&stale.crop_sales_return, &stale.deficiency_payment, &stale.diversion_payment,
        &stale.gross_returns, &stale.cash_costs, &stale.hired_labor_cost, &stale.fallow_cost,
        &stale.operating_interest, &stale.total_cash_costs, &stale.added_machinery_cost,
        &stale.operator_return, &stale.total_costs, &stale.max_rent_bid,
        &stale.max_rent_bid_per_acre}) {
    *figure = 1e6;
  }
  compute_rent_bid(worked_plan(), stale);
  expect_figures_in_cents(stale, worked_example_figures);
}

// Other payments per planted acre: $25 on the 100 wheat acres is 2500.00, so the gross
// returns become 25437.50 + 2500 = 27937.50 and the bid 13798.00 + 2500 = 16298.00,
// 16298 / 160 = 101.8625 per acre; no cost depends on them.
TEST(ComputeRentBid, OtherPaymentsAddToTheGrossReturns) {
  FarmPlan plan = worked_plan();
  plan.crops[0].payments = 25;
  expect_figures_in_cents(computed(plan),
                          {
                              {"other", &RentBidResult::other_payments, 2500.00},
                              {"gross returns", &RentBidResult::gross_returns, 27937.50},
                              {"total costs", &RentBidResult::total_costs, 11639.50},
                              {"bid", &RentBidResult::max_rent_bid, 16298.00},
                              {"bid per acre", &RentBidResult::max_rent_bid_per_acre, 101.86},
                          });
  EXPECT_EQ(computed(worked_plan()).other_payments, 0.0);
}

TEST(ComputeRentBidPrecision, OtherPaymentsProductIsSingle) {
  // 0.1f x 3 is exactly 0.300000004470348358154296875, which rounds to the float
  // 0.300000011920928955078125 (the one below is 0.2999999821186065673828125); a double
  // product would keep the first value.
  FarmPlan plan = default_plan();
  plan.add_crop(3, 0, 0, 1, crop_name("DURUM"));
  plan.crops[0].payments = 0.1f;
  EXPECT_EQ(computed(plan).other_payments, 0.300000011920928955078125);
}

TEST(ComputeRentBid, EntriesBeyondTheCropCountTakeNoPart) {
  FarmPlan plan = worked_plan();
  plan.add_crop(500, 100, 9, 100, crop_name("CORN"));
  plan.crops[2].ascs_yield = 100;
  plan.crops[2].diversion_acres = 100;
  plan.crop_count = 2;
  expect_figures_in_cents(computed(plan), worked_example_figures);
}

TEST(ComputeRentBid, ZeroTotalAcresGivesZeroPerAcreAndEveryOtherFigure) {
  FarmPlan plan = worked_plan();
  plan.total_acres = 0;
  const RentBidResult result = computed(plan);
  EXPECT_EQ(result.max_rent_bid_per_acre, 0.0);
  EXPECT_EQ(result.max_rent_bid, computed(worked_plan()).max_rent_bid);
  expect_figures_in_cents(result, {
                                      {"gross returns", &RentBidResult::gross_returns, 25437.50},
                                      {"total costs", &RentBidResult::total_costs, 11639.50},
                                      {"bid", &RentBidResult::max_rent_bid, 13798.00},
                                  });
}

// Hand calculation: hired 20 x 5 = 100, fallow 10 x 10 = 100; interest on those alone,
// 200 x 0.11999999731779099 / 2; machinery 900.00006103515625; operator return on the
// fallow hours alone, 10 x 0.9f rounds to 9, x 15 = 135.
TEST(ComputeRentBid, NoCrops) {
  FarmPlan plan = worked_plan();
  plan.begin_crop_list();
  const RentBidResult result = computed(plan);
  const double interest = 200 * 0.11999999731779099 / 2;
  const double total = ((200 + interest) + 900.00006103515625) + 135;
  expect_figures_exact(result,
                       {
                           {"crop sales", &RentBidResult::crop_sales_return, 0},
                           {"deficiency", &RentBidResult::deficiency_payment, 0},
                           {"diversion", &RentBidResult::diversion_payment, 0},
                           {"gross returns", &RentBidResult::gross_returns, 0},
                           {"cash costs", &RentBidResult::cash_costs, 0},
                           {"hired labor", &RentBidResult::hired_labor_cost, 100},
                           {"fallow", &RentBidResult::fallow_cost, 100},
                           {"interest", &RentBidResult::operating_interest, interest},
                           {"total cash costs", &RentBidResult::total_cash_costs, 200 + interest},
                           {"operator return", &RentBidResult::operator_return, 135},
                           {"total costs", &RentBidResult::total_costs, total},
                           {"bid", &RentBidResult::max_rent_bid, -total},
                           {"bid per acre", &RentBidResult::max_rent_bid_per_acre, -total / 160},
                       });
  expect_figures_in_cents(result,
                          {
                              {"interest", &RentBidResult::operating_interest, 12.00},
                              {"total costs", &RentBidResult::total_costs, 1247.00},
                              {"bid", &RentBidResult::max_rent_bid, -1247.00},
                              {"bid per acre", &RentBidResult::max_rent_bid_per_acre, -7.79},
                          });
}

// One crop of 100 acres, 10 bu at 2.00, cash 10, ASCS yield 40 and 25 diversion acres
// stored at its position; no other costs. Payments and labor hours by kind.
TEST(ComputeRentBid, ProgramPaymentsAndLaborHoursByKind) {
  struct Case {
    const char* name;
    float ascs_yield;
    double deficiency;
    double diversion;
    double operator_return;
  };
  const Case cases[] = {
      // Other: no payment whatever is stored; the Other hours, set to 3 here: 300 x 15.
      {"DURUM", 40, 0, 0, 4500},
      // Wheat: deficiency 4000 x 2.1f = 8399.99961853..., which rounds to 8400; no
      // diversion rate, so the stored diversion acres earn nothing; 183 hours.
      {"WHEAT", 40, 8400, 0, 2745},
      // Corn: 4000 x 1.21f = 4840.00015258..., rounds to 4840; 1000 x 2 = 2000;
      // 100 x 2.68f = 268.00000667..., rounds to 268.
      {"CORN", 40, 4840, 2000, 4020},
      // A program yield of 0 earns nothing.
      {"CORN", 0, 0, 0, 4020},
      // Oats: 4000 x 0.66f = 2640.00010490..., rounds to 2640; 1000 x 0.8f =
      // 800.00001192..., rounds to 800; 200 hours.
      {"OATS", 40, 2640, 800, 3000},
      // Sunflowers: no program; 100 x 2.41f = 241.00000858... rounds to the float
      // 241.00001525878906, and x 15 to 3615.000244140625.
      {"SUNFLOWERS", 40, 0, 0, 3615.000244140625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", ASCS yield " << c.ascs_yield);
    FarmPlan plan = default_plan();
    plan.total_acres = 100;
    plan.labor_hours_per_acre[CropKind::Other] = 3;
    plan.add_crop(100, 10, 2, 10, crop_name(c.name));
    plan.crops[0].ascs_yield = c.ascs_yield;
    plan.crops[0].diversion_acres = 25;
    const RentBidResult result = computed(plan);
    EXPECT_EQ(result.crop_sales_return, 2000);
    EXPECT_EQ(result.deficiency_payment, c.deficiency);
    EXPECT_EQ(result.diversion_payment, c.diversion);
    EXPECT_EQ(result.gross_returns, 2000 + c.deficiency + c.diversion);
    EXPECT_EQ(result.operator_return, c.operator_return);
  }
}

TEST(ComputeRentBid, AKindWithoutLaborHoursTakesTheOtherCropsValue) {
  FarmPlan plan = default_plan();
  plan.labor_hours_per_acre[CropKind::Flax] = 0;
  plan.labor_hours_per_acre[CropKind::Other] = 3;
  plan.add_crop(100, 10, 2, 10, crop_name("FLAX"));
  EXPECT_EQ(computed(plan).operator_return, 4500);
}

// 100 acres of wheat, 10 bu at 1.00 and 500 cash cost per acre: returns 1000 plus the
// deficiency 0, costs 50000 plus 100 x 1.83f x 15 rounded.
TEST(ComputeRentBid, CostsAboveReturnsGiveANegativeBid) {
  FarmPlan plan = default_plan();
  plan.total_acres = 200;
  plan.add_crop(100, 10, 1, 500, crop_name("WHEAT"));
  const RentBidResult result = computed(plan);
  // 100 x 1.83f = 183.0000042915344 rounds to 183; 183 x 15 = 2745.
  EXPECT_EQ(result.max_rent_bid, 1000.0 - (50000.0 + 2745.0));
  EXPECT_EQ(result.max_rent_bid_per_acre, -51745.0 / 200);
  EXPECT_LT(result.max_rent_bid_per_acre, 0);
}

// Each case below would show a different figure at two decimals if one step were
// done in the other precision; the wrong figure is given beside the right one. The
// expected values were worked out by hand from the float values of the inputs, as
// each comment shows (a product or sum of two floats formed exactly and rounded once
// is the float result).
TEST(ComputeRentBidPrecision, CropSalesProductIsSingle) {
  // 9999 x 9999 = 99980001 needs 27 bits; floats near 1e8 are 8 apart, so the single
  // product is 99980000 (in double: 99980001.00).
  FarmPlan plan = default_plan();
  plan.add_crop(9999, 9999, 1, 1, crop_name("DURUM"));
  EXPECT_EQ(computed(plan).crop_sales_return, 99980000.0);
}

TEST(ComputeRentBidPrecision, CropSumsAreDouble) {
  // 10000 x 1000 x 1 and 1 x 1 x 1.25 both exact: 10000001.25 in double; a single
  // sum, floats near 1e7 being 1 apart, would give 10000001.00. Likewise for cash costs.
  FarmPlan plan = default_plan();
  plan.add_crop(10000, 1000, 1, 1000, crop_name("DURUM"));
  plan.add_crop(1, 1, 1.25f, 1.25f, crop_name("DURUM"));
  const RentBidResult result = computed(plan);
  EXPECT_EQ(result.crop_sales_return, 10000001.25);
  EXPECT_EQ(result.cash_costs, 10000001.25);
}

TEST(ComputeRentBidPrecision, InterestRateQuotientIsSingle) {
  // 12f / 100 rounds to 0.119999997317790985107421875; 1e7 x that / 2 is
  // 599999.9865889549 (599999.99). With 0.12 in double, or the whole step in single,
  // it would be 600000.00.
  FarmPlan plan = default_plan();
  plan.interest_rate = 12;
  plan.add_crop(10000, 0, 0, 1000, crop_name("DURUM"));
  const RentBidResult result = computed(plan);
  EXPECT_EQ(result.operating_interest, 1e7 * 0.119999997317790985107421875 / 2);
  EXPECT_DOUBLE_EQ(to_cents(result.operating_interest), 599999.99);
  EXPECT_DOUBLE_EQ(to_cents(result.total_cash_costs), 10599999.99);
}

TEST(ComputeRentBidPrecision, LaborHoursAccumulateInSingle) {
  // 9999 Other acres at 2 hours: 19998; then 19 wheat acres, each 1 x 1.83f
  // (1.83000004291534423828125) added to a sum whose floats are 1/512 apart, so every
  // addition rounds: 20032.7734375 hours, x 15 = 300491.5625 (300491.56). Summed in
  // double the hours give 300491.53; the last step in double would give 300491.57.
  FarmPlan plan = default_plan();
  plan.add_crop(9999, 0, 0, 1, crop_name("DURUM"));
  for (int i = 0; i < 19; ++i)
    plan.add_crop(1, 0, 0, 1, crop_name("WHEAT"));
  EXPECT_EQ(computed(plan).operator_return, 300491.5625);
}

// 9999 Other acres give 19998 hours; floats there are 1/512 apart. The hours of a
// second crop, or of the fallow, are rounded to float before they are added, and the
// rounded sum lands exactly halfway between two floats, so it goes to the even one;
// the unrounded product lies just on the other side of that midpoint, and a sum
// rounded only once would give the neighbour, 1/512 hour or 0.03 dollars away.
TEST(ComputeRentBidPrecision, LaborHoursProductsAreRoundedBeforeTheSum) {
  struct Case {
    const char* what;
    float wheat_acres;
    float fallow_acres;
    double operator_return;
  };
  const Case cases[] = {
      // 140.3f x 1.83f = 256.74901160... rounds to 256.7490234375; 19998 + that is
      // 20254.7490234375, the midpoint of 20254.748046875 and 20254.75, and goes to
      // 20254.75; x 15 = 303821.25. Rounded once: 20254.748046875, 303821.22.
      {"wheat", 140.3f, 0, 303821.25},
      // 1138.2f x 0.9f = 1024.37992891... rounds to 1024.3798828125; 19998 + that is
      // 21022.3798828125, the midpoint of 21022.37890625 and 21022.380859375, and goes
      // to 21022.37890625; x 15 = 315335.6875. Rounded once: 21022.380859375, 315335.72.
      {"fallow", 0, 1138.2f, 315335.6875},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FarmPlan plan = default_plan();
    plan.fallow_acres = c.fallow_acres;
    plan.add_crop(9999, 0, 0, 1, crop_name("DURUM"));
    if (c.wheat_acres != 0) plan.add_crop(c.wheat_acres, 0, 0, 1, crop_name("WHEAT"));
    EXPECT_EQ(computed(plan).operator_return, c.operator_return);
  }
}

TEST(ComputeRentBidPrecision, OperatorReturnProductIsSingle) {
  // 19998 hours x 15.37f (15.36999988555908203125) = 307369.2577..., which rounds to
  // the float 307369.25 (floats there are 1/32 apart); in double 307369.26.
  FarmPlan plan = default_plan();
  plan.operator_labor_rate = 15.37f;
  plan.add_crop(9999, 0, 0, 1, crop_name("DURUM"));
  EXPECT_EQ(computed(plan).operator_return, 307369.25);
}

// A plan near the limits of the questions, every kind once. Doing in the other
// precision any one of: the sales product or sum, the deficiency product, the
// diversion product, the cash cost product or sum, the hired labor product, the fallow
// cost product, the interest rate quotient or the whole interest step, the machinery
// step, the crop labor hours, or the operator return step changes at least one figure
// at two decimals. The products of each crop, every one rounded to float:
//
//   crop        (yield x acres) x price   (ASCS x acres) x rate   (ASCS x div) x rate
//   WHEAT         414768544              2331043.5                  0
//   OATS          591097216               811087.25            680235.5625
//   BARLEY        730055360               342136.6875          150882
//   CORN           63707792               258038.84375        1031660.5
//   SUNFLOWERS    377867008
//   FLAX           46751856
//   SOYBEANS      116179936
//   MILLET        494338944
//
//   crop        cost x acres    acres x hours   hours summed in float
//   WHEAT        5223514.5     17526.642578125   17526.642578125
//   OATS         2013194.25    14896             32422.642578125
//   BARLEY       4324278.5     17014.365234375   49437.0078125
//   CORN         1836756.125    7872.23193359375 57309.23828125
//   SUNFLOWERS   1137151.625   18077.41015625    75386.6484375
//   FLAX         3989025.25     6045.8603515625  81432.5078125
//   SOYBEANS     1684225.5     10940.5322265625  92373.0390625
//   MILLET       2580140       14045.400390625  106418.4375
//
// The sums of the first table and of the costs are exact in double. Hired labor
// 3569.7f x 16.29f = 58150.4140625, fallow 6790.9f x 10 rounds to 67909; the operating
// capital 22914345.1640625 x (11.6f / 100 = 0.11600000411272049) / 2 gives the
// interest; machinery (18 / 100) x 22713.8f = 4088.484375; fallow hours 6790.9f x 0.9f
// = 6111.8095703125, 106418.4375 + that = 112530.25 hours, x 15 = 1687953.75.
TEST(ComputeRentBidPrecision, PlanNearTheLimits) {
  FarmPlan plan = default_plan();
  plan.total_acres = 5997.6f;
  plan.fallow_acres = 6790.9f;
  plan.add_crop(9577.4f, 884.9f, 48.94f, 545.4f, crop_name("WHEAT"));
  plan.add_crop(7448.0f, 996.9f, 79.61f, 270.3f, crop_name("OATS"));
  plan.add_crop(8219.5f, 918.7f, 96.68f, 526.1f, crop_name("BARLEY"));
  plan.add_crop(2937.4f, 359.2f, 60.38f, 625.3f, crop_name("CORN"));
  plan.add_crop(7501.0f, 959.9f, 52.48f, 151.6f, crop_name("SUNFLOWERS"));
  plan.add_crop(4141.0f, 277.6f, 40.67f, 963.3f, crop_name("FLAX"));
  plan.add_crop(5136.4f, 513.6f, 44.04f, 327.9f, crop_name("SOYBEANS"));
  plan.add_crop(7022.7f, 882.1f, 79.8f, 367.4f, crop_name("MILLET"));
  const float ascs[] = {115.9f, 165.0f, 37.5f, 72.6f};
  const float diverted[] = {0, 5153.3f, 2514.7f, 7105.1f};
  for (std::size_t i = 0; i < 4; ++i) {
    plan.crops[i].ascs_yield = ascs[i];
    plan.crops[i].diversion_acres = diverted[i];
  }
  plan.machinery_cost = 22713.8f;
  plan.hired_labor_hours = 3569.7f;
  plan.hired_labor_wage = 16.29f;
  plan.interest_rate = 11.6f;

  expect_figures_exact(
      computed(plan),
      {
          {"crop sales", &RentBidResult::crop_sales_return,
           2834766656.0},  // sales in double: 2834766620.66
          {"deficiency", &RentBidResult::deficiency_payment, 3742306.28125},  // 3742306.16
          {"diversion", &RentBidResult::diversion_payment, 1862778.0625},     // 1862778.10
          {"gross returns", &RentBidResult::gross_returns, 2840371740.34375},
          {"cash costs", &RentBidResult::cash_costs, 22788285.75},           // 22788285.99
          {"hired labor", &RentBidResult::hired_labor_cost, 58150.4140625},  // 58150.42
          {"fallow", &RentBidResult::fallow_cost, 67909.0},
          {"interest", &RentBidResult::operating_interest,
           1329032.0666357735},  // rate in double: 1329032.06
          {"total cash costs", &RentBidResult::total_cash_costs, 24243377.230698273},
          {"machinery", &RentBidResult::added_machinery_cost, 4088.484375},
          {"operator return", &RentBidResult::operator_return,
           1687953.75},  // hours in double: 1687953.88
          {"total costs", &RentBidResult::total_costs,
           25935419.465073273},  // fallow or machinery in double: ...19.46
          {"bid", &RentBidResult::max_rent_bid, 2814436320.878677},
          {"bid per acre", &RentBidResult::max_rent_bid_per_acre, 469260.4166754142},
      });
}

}  // namespace
}  // namespace acrewise::dialogue
