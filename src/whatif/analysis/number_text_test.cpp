#include "whatif/analysis/number_text.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace acrewise::whatif {
namespace {

TEST(CentsText, TwoDecimalsHalfUpAsTheReportWithALeadingZero) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.00"},
      {-6.37, "-6.37"},
      {13798, "13798.00"},
      {86.2375, "86.24"},
      {0.25, "0.25"},
      {-0.25, "-0.25"},
      {-0.004, "0.00"},  // zero has no sign, however it was reached
      // The reports' rounding: to 16 digits, then half up, so 2.675 (a hair below in
      // binary) shows as the screen shows it.
      {2.675, "2.68"},
      {999.995, "1000.00"},
      // The double nearest 1e45 is 999999999999999929757289024535551219930759168:
      // past every field, written out in full rather than in asterisks.
      {-1e45, "-999999999999999929757289024535551219930759168.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cents_text(c.value), c.text) << c.value;
}

// The cents with the dollar sign after the sign and a comma before every three digits
// of the whole dollars, counted from the point.
TEST(MoneyText, DollarsWithTheirThousandsApartAndTheSignFirst) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "$0.00"},
      {-0.004, "$0.00"},  // a zero reached from below has no sign
      {-6.37, "-$6.37"},
      {86.2375, "$86.24"},
      {999.99, "$999.99"},
      {999.995, "$1,000.00"},  // the rounding carries into a new group
      {11549, "$11,549.00"},
      {-1234.5, "-$1,234.50"},
      {100000, "$100,000.00"},
      {264080, "$264,080.00"},
      {1234567.891, "$1,234,567.89"},
      {-1e45, "-$999,999,999,999,999,929,757,289,024,535,551,219,930,759,168.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(money_text(c.value), c.text) << c.value;
    // In a table headed with the unit: the same figure without its dollar sign.
    std::string unsigned_text = c.text;
    unsigned_text.erase(unsigned_text.find('$'), 1);
    EXPECT_EQ(money_text(c.value, DollarSign::InHeading), unsigned_text) << c.value;
  }
}

TEST(PlanValueText, SevenSignificantDigitsOfTheSingle) {
  EXPECT_EQ(plan_value_text(3.5f), "3.50");
  EXPECT_EQ(plan_value_text(10000.0f), "10000.00");
  EXPECT_EQ(plan_value_text(0.9f), "0.90");
  // 123456.789f is 123456.7890625: a single keeps seven digits, 123456.8, where the
  // double's sixteen give 123456.79.
  EXPECT_EQ(plan_value_text(123456.789f), "123456.80");
  EXPECT_EQ(cents_text(123456.789f), "123456.79");
  // A price or a cost of the plan: the same digits as money.
  EXPECT_EQ(plan_money_text(123456.789f), "$123,456.80");
  EXPECT_EQ(plan_money_text(4.4f), "$4.40");
  EXPECT_EQ(plan_money_text(123456.789f, DollarSign::InHeading), "123,456.80");
}

// The fewest digits that the nearest single reads back as: a figure of the plan as
// written, not as its binary value's seventeen digits.
TEST(ShortestDecimal, FewestDigitsThatReadBackAsTheSingle) {
  const std::pair<float, const char*> cases[] = {
      {4.4f, "4.4"},  // 4.400000095367432 as a double
      {1.2f, "1.2"},
      {0.01f, "0.01"},
      {160.0f, "160"},
      {1000000.0f, "1000000"},  // no exponent
      {-0.0f, "0"},
      // 123456.7890625: 123456.8 reads back as 123456.796875, the next single up.
      {123456.789f, "123456.79"},
      // A large single as its fewest digits and zeros, not its exact value, on every
      // platform: 123456789 is held as 123456792, the largest single, (2 - 2^-23) x
      // 2^127, is 340282346638528859811704183484516925440.
      {123456789.0f, "123456790"},
      {3.40282347e38f, "340282350000000000000000000000000000000"},
      {1e-7f, "0.0000001"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(shortest_decimal(value), text) << value;
    EXPECT_EQ(std::strtof(text, nullptr), value) << text;  // and it reads back
  }
}

TEST(PercentText, SignedPercentsAsShortAsTheyReadBack) {
  EXPECT_EQ(percent_text(10), "+10%");
  EXPECT_EQ(percent_text(-12.3), "-12.3%");
  EXPECT_EQ(percent_text(0), "0%");
  EXPECT_EQ(percent_text(-0.0), "0%");
  EXPECT_EQ(percent_text(1000), "+1000%");
}

TEST(BreakEvenText, AlwaysOneDecimalWithItsSign) {
  const std::pair<double, const char*> cases[] = {
      {40, "+40.0%"}, {10.7, "+10.7%"},  {-12.5, "-12.5%"},  {0, "0.0%"},
      {-0.0, "0.0%"}, {-100, "-100.0%"}, {1000, "+1000.0%"}, {0.1, "+0.1%"}};
  for (const auto& [change, text] : cases)
    EXPECT_EQ(break_even_text(change), text) << change;
}

TEST(PercentNumberText, OneDecimalAtLeastAndEveryDigitGiven) {
  const std::pair<double, const char*> cases[] = {
      {-30, "-30.0"}, {0, "0.0"},     {-0.0, "0.0"},        {2.5, "2.5"},
      {10.7, "10.7"}, {0.25, "0.25"}, {-12.345, "-12.345"}, {1000, "1000.0"}};
  for (const auto& [value, text] : cases)
    EXPECT_EQ(percent_number_text(value), text) << value;
}

TEST(TickText, FixedDecimalsAndNoNegativeZero) {
  EXPECT_EQ(tick_text(1000, 0), "1000");
  EXPECT_EQ(tick_text(-0.0, 0), "0");
  EXPECT_EQ(tick_text(-0.0, 1, true), "0.0");
  EXPECT_EQ(tick_text(0.30000000000000004, 1), "0.3");
  EXPECT_EQ(tick_text(2.5, 1, true), "+2.5");
  EXPECT_EQ(tick_text(-20, 0, true), "-20");
}

}  // namespace
}  // namespace acrewise::whatif
