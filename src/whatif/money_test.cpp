#include "whatif/money.hpp"

#include <gtest/gtest.h>

#include <string>

namespace acrewise::whatif {
namespace {

TEST(MoneyText, TwoDecimalsHalfUpWithALeadingZeroAndGroups) {
  struct Case {
    double value;
    Thousands thousands;
    const char* text;
  };
  const Case cases[] = {
      {0, Thousands::Comma, "0.00"},
      {-6.37, Thousands::Comma, "-6.37"},
      {13798, Thousands::Comma, "13,798.00"},
      {13798, Thousands::None, "13798.00"},
      {86.2375, Thousands::Comma, "86.24"},
      {0.25, Thousands::Comma, "0.25"},
      {-0.25, Thousands::Comma, "-0.25"},
      // Zero has no sign, however it was reached.
      {-0.004, Thousands::Comma, "0.00"},
      {-0.0, Thousands::Comma, "0.00"},
      // The reports' rounding: to 16 digits, then half up, so 2.675 (a hair below in
      // binary) shows as the screen shows it.
      {2.675, Thousands::Comma, "2.68"},
      {999.995, Thousands::Comma, "1,000.00"},
      {-1234567.891, Thousands::Comma, "-1,234,567.89"},
      {100, Thousands::Comma, "100.00"},
      {100000, Thousands::Comma, "100,000.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(money_text(c.value, c.thousands), c.text) << c.value;
}

TEST(MoneyText, NeverAsterisksHoweverLarge) {
  // The double nearest 1e45 is 999999999999999929757289024535551219930759168.
  EXPECT_EQ(money_text(-1e45), "-999,999,999,999,999,929,757,289,024,535,551,219,930,759,168.00");
}

TEST(PlanValueText, SevenSignificantDigitsOfTheSingle) {
  EXPECT_EQ(plan_value_text(3.5f), "3.50");
  EXPECT_EQ(plan_value_text(10000.0f), "10,000.00");
  EXPECT_EQ(plan_value_text(0.9f), "0.90");
  // 2.755f is 2.75500011...: its seven digits end in 5, and half up takes it up.
  EXPECT_EQ(plan_value_text(2.755f), "2.76");
}

TEST(ChangeText, SignedPercentsAsShortAsTheyReadBack) {
  EXPECT_EQ(change_text(10), "+10%");
  EXPECT_EQ(change_text(-12.3), "-12.3%");
  EXPECT_EQ(change_text(0), "0%");
  EXPECT_EQ(change_text(-0.0), "0%");
  EXPECT_EQ(change_text(2.5), "+2.5%");
  EXPECT_EQ(change_text(1000), "+1000%");
  EXPECT_EQ(change_text(-99.9), "-99.9%");
}

TEST(TickText, GroupsAndNoNegativeZero) {
  EXPECT_EQ(tick_text(1000, 0), "1,000");
  EXPECT_EQ(tick_text(-0.0, 0), "0");
  EXPECT_EQ(tick_text(-0.0, 1, true), "0.0");
  EXPECT_EQ(tick_text(2.5, 1, true), "+2.5");
  EXPECT_EQ(tick_text(-20, 0, true), "-20");
  EXPECT_EQ(tick_text(-12500, 0), "-12,500");
}

}  // namespace
}  // namespace acrewise::whatif
