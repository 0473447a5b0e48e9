/*
 * Tests how a crop name yields its kind, how KindTable maps kinds to values, which fields
 * set_defaults resets or keeps, and how the crop list is filled and started again. The tests of
 * set_defaults share a fixture whose plan differs from the defaults; the crop list tests build
 * their own plans. Expected floats are compared exactly, which works because each is either the
 * same stored literal or a sum whose single-precision result is known.
 */
#include "dialogue/farm_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "tests/support/test_support.hpp"

namespace acrewise::dialogue {
namespace {

// A name as the crop line stores it: the text, then blanks to 80 characters.
using test_support::crop_name;

TEST(CropKindFromName, FirstTwoCharactersEachWithoutRegardToCase) {
  struct Case {
    std::string_view name;
    CropKind kind;
  };
  // The table covers each prefix, mixed case, names too short for a prefix and near misses. SUGAR
  // BEETS and SORGHUM record that two letters decide alone: they count as Sunflowers and Soybeans.
  const Case cases[] = {
      {"sunflowers", CropKind::Sunflowers},
      {"SUNFLOWERS", CropKind::Sunflowers},
      {"sUnflower", CropKind::Sunflowers},
      {"SUGAR BEETS", CropKind::Sunflowers},
      {"FLAX", CropKind::Flax},
      {"fL", CropKind::Flax},
      {"SOYBEANS", CropKind::Soybeans},
      {"SORGHUM", CropKind::Soybeans},
      {"WHEAT", CropKind::Wheat},
      {"Wh", CropKind::Wheat},
      {"wH", CropKind::Wheat},
      {"WH", CropKind::Wheat},
      {"oats", CropKind::Oats},
      {"Barley", CropKind::Barley},
      {"CORN", CropKind::Corn},
      {"CORN SILAGE", CropKind::Corn},
      {"DURUM", CropKind::Other},
      {"", CropKind::Other},  // all blanks
      {"W", CropKind::Other},
      {"S", CropKind::Other},
      {"2ROW BARLEY", CropKind::Other},
      {" WHEAT", CropKind::Other},  // a leading blank is a character like any other
      {"W HEAT", CropKind::Other},
      {"OTHER", CropKind::Other},
      {"FALLOW", CropKind::Other},  // Fallow is never a crop's kind
      {"SX", CropKind::Other},
      {"BO", CropKind::Other},  // letters of two prefixes, not one
      {"AB", CropKind::Other},  // a prefix backwards
  };
  for (const Case& c : cases) {
    // Adds the name to a failure message, since all cases share one expectation.
    SCOPED_TRACE(testing::Message() << "name \"" << c.name << "\"");
    EXPECT_EQ(crop_kind_from_name(crop_name(c.name)), c.kind);
  }
}

TEST(CropKindFromName, LooksOnlyAtTheFirstTwoCharacters) {
  CropName name{};  // NULs after the prefix: nothing beyond it is read for meaning
  name[0] = 'c';
  name[1] = 'O';
  EXPECT_EQ(crop_kind_from_name(name), CropKind::Corn);
  // A matching first letter is not enough: with a NUL as the second character no prefix fits, and
  // the kind falls back to Other.
  name[0] = 'c';
  name[1] = '\0';
  EXPECT_EQ(crop_kind_from_name(name), CropKind::Other);
}

// Writes through the kind and reads the raw array, which pins the offset of one: code 1 lands in
// values[0] and code 9 in values[8].
TEST(KindTable, IndexedByKindCode) {
  KindTable table{};
  table[CropKind::Sunflowers] = 1.5f;
  table[CropKind::Fallow] = 9.5f;
  EXPECT_EQ(table.values[0], 1.5f);
  EXPECT_EQ(table.values[8], 9.5f);
  // The const reference selects the read-only overload, which returns a copy of the value instead
  // of a reference.
  const KindTable& read_only = table;
  EXPECT_EQ(read_only[CropKind::Fallow], 9.5f);
  EXPECT_EQ(read_only[CropKind::Corn], 0.0f);
}

// No set_defaults call here: the rates must come from the member's own initializer, with Oats,
// Barley and Corn at indexes 4 to 6.
TEST(FarmPlan, DiversionRatesAreFixedFromTheStart) {
  const FarmPlan plan;
  const std::array<float, 9> expected = {0, 0, 0, 0, 0.80f, 1.60f, 2.00f, 0, 0};
  EXPECT_EQ(plan.diversion_rate.values, expected);
}

class FarmPlanDefaults : public testing::Test {
 protected:
  // A plan after a first pass and changed assumptions: every field holds a value
  // that no default has.
  void SetUp() override {
    // Comes first, because it would otherwise wipe the changed values set below.
    plan.set_defaults();
    plan.total_acres = 160;
    plan.fallow_acres = 10;
    plan.begin_crop_list();
    plan.add_crop(100, 30, 3.5f, 40, crop_name("WHEAT"));
    plan.add_crop(50, 50, 2, 35, crop_name("BARLEY"));
    // Fills all 20 positions although only two hold crops, so that a reset stopping at crop_count
    // would be noticed.
    for (Crop& crop : plan.crops) {
      crop.ascs_yield = 45;
      crop.diversion_acres = 12;
    }
    plan.machinery_cost = 5000;
    plan.hired_labor_hours = 20;
    plan.hired_labor_wage = 5;
    plan.interest_rate = 12;
    plan.operator_labor_rate = 7;
    plan.fallow_cost_per_acre = 3;
    plan.machinery_fixed_cost_pct = 25;
    // Neither 0.5 as hours nor 4.0 as a rate occurs among the defaults, so an entry left unreset
    // fails the comparison.
    plan.labor_hours_per_acre.values.fill(0.5f);
    plan.deficiency_rate.values.fill(4.0f);
  }

  FarmPlan plan;
};

TEST_F(FarmPlanDefaults, ResetsTheAssumptions) {
  plan.set_defaults();
  EXPECT_EQ(plan.fallow_cost_per_acre, 10.0f);
  EXPECT_EQ(plan.machinery_fixed_cost_pct, 18.0f);
  EXPECT_EQ(plan.operator_labor_rate, 15.0f);
  const std::array<float, 9> hours = {2.41f, 1.46f, 2.13f, 1.83f, 2.00f,
                                      2.07f, 2.68f, 2.00f, 0.90f};
  EXPECT_EQ(plan.labor_hours_per_acre.values, hours);
  // Looking up by kind as well checks that the order of the default list agrees with the CropKind
  // codes, which comparing two equal lists can't show.
  EXPECT_EQ(plan.labor_hours_per_acre[CropKind::Wheat], 1.83f);
  EXPECT_EQ(plan.labor_hours_per_acre[CropKind::Fallow], 0.90f);
  const std::array<float, 9> deficiency = {0, 0, 0, 2.10f, 0.66f, 1.11f, 1.21f, 0, 0};
  EXPECT_EQ(plan.deficiency_rate.values, deficiency);
  EXPECT_EQ(plan.deficiency_rate[CropKind::Barley], 1.11f);
}

TEST_F(FarmPlanDefaults, ClearsTheFarmProgramAnswersOfEveryPosition) {
  plan.set_defaults();
  // Runs to max_crops, past the two crops of the fixture, because a crop added later takes over
  // whatever its position still holds.
  for (std::size_t i = 0; i < max_crops; ++i) {
    SCOPED_TRACE(testing::Message() << "position " << i + 1);
    EXPECT_EQ(plan.crops[i].ascs_yield, 0.0f);
    EXPECT_EQ(plan.crops[i].diversion_acres, 0.0f);
  }
}

TEST_F(FarmPlanDefaults, KeepsTheDiversionRatesAndTheOtherAnswers) {
  // A full copy: the plan holds its arrays by value, so the second reset can't alter it.
  const FarmPlan before = plan;
  plan.set_defaults();
  EXPECT_EQ(plan.diversion_rate.values, before.diversion_rate.values);
  EXPECT_EQ(plan.total_acres, 160.0f);
  EXPECT_EQ(plan.fallow_acres, 10.0f);
  EXPECT_EQ(plan.crop_count, 2);
  // The 100 acres of wheat and the 50 of barley from SetUp.
  EXPECT_EQ(plan.planted_acres, 150.0f);
  EXPECT_EQ(plan.machinery_cost, 5000.0f);
  EXPECT_EQ(plan.hired_labor_hours, 20.0f);
  EXPECT_EQ(plan.hired_labor_wage, 5.0f);
  EXPECT_EQ(plan.interest_rate, 12.0f);
  // Compares the unused positions too; the two farm program answers are left out because the reset
  // clears them.
  for (std::size_t i = 0; i < max_crops; ++i) {
    SCOPED_TRACE(testing::Message() << "position " << i + 1);
    const Crop& crop = plan.crops[i];
    const Crop& old = before.crops[i];
    EXPECT_EQ(crop.acres, old.acres);
    EXPECT_EQ(crop.yield_per_acre, old.yield_per_acre);
    EXPECT_EQ(crop.sale_price, old.sale_price);
    EXPECT_EQ(crop.cash_cost_per_acre, old.cash_cost_per_acre);
    EXPECT_EQ(crop.name, old.name);
    EXPECT_EQ(crop.kind, old.kind);
  }
}

TEST(FarmPlanCropList, AddCropStoresTheLineAtTheNextPosition) {
  FarmPlan plan;
  plan.set_defaults();
  plan.begin_crop_list();
  plan.add_crop(100, 30, 3.5f, 40, crop_name("Wheat"));
  // Halves and quarters are exact in a float, so the stored values and the sum 100 + 50.5 = 150.5
  // compare without a tolerance.
  plan.add_crop(50.5f, 45.25f, 1.75f, 35.5f, crop_name("oats"));
  ASSERT_EQ(plan.crop_count, 2);
  // The second entry shows that the count moved on; the check of crops[0] further down shows that
  // the first was not overwritten.
  const Crop& second = plan.crops[1];
  EXPECT_EQ(second.acres, 50.5f);
  EXPECT_EQ(second.yield_per_acre, 45.25f);
  EXPECT_EQ(second.sale_price, 1.75f);
  EXPECT_EQ(second.cash_cost_per_acre, 35.5f);
  EXPECT_EQ(second.name, crop_name("oats"));
  EXPECT_EQ(second.kind, CropKind::Oats);
  EXPECT_EQ(plan.crops[0].kind, CropKind::Wheat);
  EXPECT_EQ(plan.planted_acres, 150.5f);
}

// Fourteen crops of 10000 acres, then six of 1.005: from 140000 on, floats are 1/64
// apart, so each single-precision addition of 1.005 (stored 1.00499999523...) rounds
// to the nearest 1/64 and drops about 0.005, ending at exactly 140006. The sum of the
// same values in double, rounded once at the end, is 140006.03125.
TEST(FarmPlanCropList, PlantedAcresIsASinglePrecisionRunningSum) {
  FarmPlan plan;
  plan.set_defaults();
  plan.begin_crop_list();
  // The large crops must come first: small acres added to a small sum would lose far less to
  // rounding.
  for (int i = 0; i < 14; ++i)
    plan.add_crop(10000, 1, 1, 1, crop_name("WHEAT"));
  for (int i = 0; i < 6; ++i)
    plan.add_crop(1.005f, 1, 1, 1, crop_name("WHEAT"));
  // Fourteen and six crops fill the list exactly to max_crops, the most add_crop accepts.
  EXPECT_EQ(plan.crop_count, 20);
  EXPECT_EQ(plan.planted_acres, 140006.0f);
}

TEST(FarmPlanCropList, EnteredAgainStartsAtTheFirstPositionAndKeepsItsProgramAnswers) {
  FarmPlan plan;
  plan.set_defaults();
  plan.begin_crop_list();
  plan.add_crop(100, 30, 3.5f, 40, crop_name("WHEAT"));
  plan.add_crop(50, 50, 2, 35, crop_name("BARLEY"));
  plan.add_crop(25, 60, 2.5f, 45, crop_name("CORN"));
  // Set directly on the positions, since add_crop takes no farm program answers.
  plan.crops[0].ascs_yield = 32;
  plan.crops[1].ascs_yield = 45;
  plan.crops[1].diversion_acres = 10;

  // Only the count and the sum go back to 0; the three old crops are still in the array.
  plan.begin_crop_list();
  EXPECT_EQ(plan.crop_count, 0);
  EXPECT_EQ(plan.planted_acres, 0.0f);
  plan.add_crop(80, 40, 2.25f, 30, crop_name("OATS"));
  plan.add_crop(70, 20, 9, 50, crop_name("FLAX"));

  EXPECT_EQ(plan.crop_count, 2);
  // 80 + 70, with nothing left of the first list's 175 acres.
  EXPECT_EQ(plan.planted_acres, 150.0f);
  EXPECT_EQ(plan.crops[0].kind, CropKind::Oats);
  EXPECT_EQ(plan.crops[0].acres, 80.0f);
  // The 32 was entered while WHEAT stood here and now belongs to OATS, because add_crop doesn't
  // touch ascs_yield.
  EXPECT_EQ(plan.crops[0].ascs_yield, 32.0f);
  EXPECT_EQ(plan.crops[1].kind, CropKind::Flax);
  EXPECT_EQ(plan.crops[1].ascs_yield, 45.0f);
  EXPECT_EQ(plan.crops[1].diversion_acres, 10.0f);
}

#ifndef NDEBUG
// Twenty crops fill the list, and the next call must fail the assertion in add_crop, whose message
// quotes the condition and so contains crop_count. The test is built only without NDEBUG, because
// with it assert expands to nothing and the call would write past the array.
TEST(FarmPlanCropListDeathTest, RefusesATwentyFirstCrop) {
  FarmPlan plan;
  plan.set_defaults();
  plan.begin_crop_list();
  for (int i = 0; i < 20; ++i)
    plan.add_crop(1, 1, 1, 1, crop_name("WHEAT"));
  EXPECT_DEATH(plan.add_crop(1, 1, 1, 1, crop_name("WHEAT")), "crop_count");
}
#endif

}  // namespace
}  // namespace acrewise::dialogue
