/*
 * Pins the exact console text and the results of the limits check and of the two listings. The
 * table-driven tests give each case a fresh in-memory console and compare the whole output, so an
 * extra blank or line break fails as well as a wrong word. Line breaks stand between records and
 * not after the last, because a record's break is written in front of it.
 */
#include "answers/limits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "answers/keywords.hpp"
#include "console/memory_device.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise::answers {
namespace {

using test_support::blanks;

// A console that has not written anything yet: its first record needs no line break.
using Screen = console::MemoryConsole;

// No line break is part of this text: it is the last record of a failed check, and the cases put
// the break in front of it.
const std::string reenter = "Please reenter the previous line of data.";

TEST(CheckLimits, OneLinePerNumberOutOfLimits) {
  struct Case {
    std::vector<float> lower, values, upper;
    LimitsResult result;
    std::string output;
  };
  // Each limit fills 17 columns, right-aligned with four decimals: 12 blanks and .0000, or 7
  // blanks and 10000.0000. Zero has no digit before the point, so 1.0000 takes 11 blanks.
  const std::string variable1_0_10000 =
      "Limits for variable  1:" + blanks(12) + ".0000  -" + blanks(7) + "10000.0000";
  const std::vector<Case> cases = {
      // Both limits are inclusive.
      {{0}, {0}, {10000}, LimitsResult::AllWithin, ""},
      {{0}, {10000}, {10000}, LimitsResult::AllWithin, ""},
      {{0}, {5000}, {10000}, LimitsResult::AllWithin, ""},
      // A zero of either sign equals a limit of zero.
      {{0}, {-0.0f}, {10000}, LimitsResult::AllWithin, ""},
      {{-5}, {-0.0f}, {0}, LimitsResult::AllWithin, ""},
      {{0}, {-1}, {10000}, LimitsResult::SomeOutside, variable1_0_10000 + "\r\n" + reenter},
      {{0}, {10000.5f}, {10000}, LimitsResult::SomeOutside, variable1_0_10000 + "\r\n" + reenter},
      // The smallest step below the limit is outside: the comparison is not loosened.
      {{0},
       {std::nextafter(0.0f, -1.0f)},
       {10000},
       LimitsResult::SomeOutside,
       variable1_0_10000 + "\r\n" + reenter},
      // Every number is tested; the re-enter line comes once.
      {{0, 0},
       {-1, 10001},
       {10000, 20},
       LimitsResult::SomeOutside,
       variable1_0_10000 + "\r\nLimits for variable  2:" + blanks(12) + ".0000  -" + blanks(10) +
           "20.0000\r\n" + reenter},
      {{0, 0},
       {5, 21},
       {10000, 20},
       LimitsResult::SomeOutside,
       "Limits for variable  2:" + blanks(12) + ".0000  -" + blanks(10) + "20.0000\r\n" + reenter},
      {{1, 0, 0, 1},
       {0, 0, 0, 0},
       {10000, 10000, 999, 1000},
       LimitsResult::SomeOutside,
       "Limits for variable  1:" + blanks(11) + "1.0000  -" + blanks(7) + "10000.0000\r\n" +
           "Limits for variable  4:" + blanks(11) + "1.0000  -" + blanks(8) + "1000.0000\r\n" +
           reenter},
      // Fractions show with four decimals, rounded half up.
      {{0.5f},
       {0.25f},
       {2.675f},
       LimitsResult::SomeOutside,
       "Limits for variable  1:" + blanks(12) + ".5000  -" + blanks(11) + "2.6750\r\n" + reenter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.values));
    Screen screen;
    // The count comes from the values, so the three lists of a case must have equal length to meet
    // the precondition of check_limits.
    const auto count = static_cast<std::int16_t>(c.values.size());
    EXPECT_EQ(check_limits(screen.console, count, c.lower, c.values, c.upper), c.result);
    EXPECT_EQ(screen.output(), c.output);
  }
}

// The second value, -1, is below its limit of 0, but a count of 1 keeps it from being looked at. A
// loop that followed the span sizes would return SomeOutside.
TEST(CheckLimits, OnlyTheFirstValueCountNumbersAreTested) {
  Screen screen;
  const std::vector<float> lower = {0, 0}, values = {1, -1}, upper = {10, 10};
  EXPECT_EQ(check_limits(screen.console, 1, lower, values, upper), LimitsResult::AllWithin);
  EXPECT_EQ(screen.output(), "");
}

TEST(ListOptions, ListsWhatTheMaskOffers) {
  struct Case {
    std::int32_t option_mask;
    std::string lines;  // between the heading and OPTIONS
  };
  // The units digit of the option mask brings in REPEAT, the tens digit BACK and the hundreds
  // digit RUN. The other four lines appear for every mask here, even 0.
  const std::vector<Case> cases = {
      {11, "  HELP\r\n  <CR>\r\n  STOP\r\n  RESTART\r\n  REPEAT\r\n  BACK\r\n"},
      {1, "  HELP\r\n  <CR>\r\n  STOP\r\n  RESTART\r\n  REPEAT\r\n"},
      {10, "  HELP\r\n  <CR>\r\n  STOP\r\n  RESTART\r\n  BACK\r\n"},
      {0, "  HELP\r\n  <CR>\r\n  STOP\r\n  RESTART\r\n"},
      {111, "  HELP\r\n  <CR>\r\n  STOP\r\n  RESTART\r\n  REPEAT\r\n  BACK\r\n  RUN\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option_mask);
    Screen screen;
    list_options(screen.console, availability_mask(c.option_mask));
    EXPECT_EQ(screen.output(), "Options:\r\n" + c.lines + "  OPTIONS\r\n  LIMITS");
  }
}

TEST(ListOptions, ReadsEachDigitOfAHandMadeMask) {
  struct Case {
    std::int32_t availability;
    std::string lines;
  };
  // Digits count from the right: HELP, empty line, STOP, REPEAT, RESTART, BACK, HELP2, RUN. So 20
  // has only the second digit set and lists <CR>, while 9001000 has the fourth and the seventh.
  const std::vector<Case> cases = {
      // HELP2's digit is never set by availability_mask; the listing follows it anyway.
      {11111111,
       "  HELP\r\n  <CR>\r\n  STOP\r\n  RESTART\r\n  REPEAT\r\n  BACK\r\n  HELP2\r\n  RUN\r\n"},
      {0, ""},
      {20, "  <CR>\r\n"},
      {9001000, "  REPEAT\r\n  HELP2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.availability);
    Screen screen;
    list_options(screen.console, c.availability);
    EXPECT_EQ(screen.output(), "Options:\r\n" + c.lines + "  OPTIONS\r\n  LIMITS");
  }
}

TEST(ListLimits, HeadingThenOneRowPerNumber) {
  // The heading is two records and ends without a break, so each expected row starts with one.
  const std::string heading = "Variable" + blanks(16) + "Lower" + blanks(13) + "Upper\r\n" +
                              blanks(23) + "Limits" + blanks(12) + "Limits";
  struct Case {
    std::vector<float> lower, upper;
    std::string rows;
  };
  // With no numbers the heading still appears. Rows use five decimals, against four in the
  // messages of check_limits. The lower limit ends in column 31 and the upper in column 50, so
  // .00000 has 20 blanks before it and 1.50000 has 19.
  const std::vector<Case> cases = {
      {{}, {}, ""},
      {{0, 1.5f},
       {10000, 20},
       "\r\n    1" + blanks(20) + ".00000" + blanks(8) + "10000.00000" + "\r\n    2" + blanks(19) +
           "1.50000" + blanks(11) + "20.00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lower.size());
    Screen screen;
    list_limits(screen.console, static_cast<std::int16_t>(c.lower.size()), c.lower, c.upper);
    EXPECT_EQ(screen.output(), heading + c.rows);
  }
}

}  // namespace
}  // namespace acrewise::answers
