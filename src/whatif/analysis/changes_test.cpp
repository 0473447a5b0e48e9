/*
 * Checks the readers of decimals, cushions and lists of changes through tables that pair a text
 * with its expected outcome. Accepted texts are compared as exact doubles, with no tolerance, so a
 * value off by one bit fails. Refused texts are compared with the whole error message, and the
 * output is filled beforehand to show that a refusal leaves it alone. SCOPED_TRACE names the text
 * of the row that failed.
 */
#include "whatif/analysis/changes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace acrewise::whatif {
namespace {

TEST(ParseDecimal, ReadsTheNearestDouble) {
  struct Case {
    const char* text;
    double value;
  };
  // The last two rows sit on the limits: 999999999999999 has exactly 15 digits and 0.000000001
  // exactly 9 decimals.
  const Case cases[] = {
      {"-12.5", -12.5},      {"10", 10}, {" 7 ", 7},
      {".5", 0.5},           {"5.", 5},  {"+3", 3},
      {"0.1", 0.1},          {"-0", 0},  {"999999999999999", 999999999999999.0},
      {"0.000000001", 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects -1, so a reader that returned true without storing a value would be caught.
    double value = -1;
    std::string error;
    ASSERT_TRUE(parse_decimal(c.text, value, error)) << error;
    EXPECT_EQ(value, c.value);
    // The sign needs its own check, because -0.0 == 0.0 holds and the comparison above would
    // accept either zero.
    EXPECT_FALSE(value == 0 && std::signbit(value));  // "-0" is 0, not -0
  }
}

TEST(ParseDecimal, RefusesWhatIsNotADecimal) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The last two rows are one step past the limits, with 16 digits and with 10 decimals.
  const Case cases[] = {
      {"", "a number is missing"},
      {"  ", "a number is missing"},
      {"abc", "'abc' is not a number"},
      {"1e5", "'1e5' is not a number"},
      {"nan", "'nan' is not a number"},
      {"inf", "'inf' is not a number"},
      {"0x10", "'0x10' is not a number"},
      {"1.2.3", "'1.2.3' is not a number"},
      {"--5", "'--5' is not a number"},
      {"+", "'+' is not a number"},
      {".", "'.' is not a number"},
      {"1,5", "'1,5' is not a number"},
      {"1000000000000000", "'1000000000000000' has more than 15 digits"},
      {"0.0000000001", "'0.0000000001' has more than 9 decimals"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 42;
    std::string error;
    EXPECT_FALSE(parse_decimal(c.text, value, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(value, 42);
  }
}

// The command line's --cushion and the page's field both read it here.
TEST(ParseCushion, APercentFromZeroToAHundred) {
  struct Case {
    const char* text;
    bool read;
    double value;       // where read
    const char* error;  // where not
  };
  // With 9 decimals allowed, 100.000000001 is the nearest decimal above 100 that can be written,
  // so its row shows the upper bound is applied without rounding.
  const Case cases[] = {
      {"0", true, 0, ""},
      {"100", true, 100, ""},
      {" 12.5 ", true, 12.5, ""},
      {"-0", true, 0, ""},
      {"-0.5", false, 0, "'-0.5' is not from 0 to 100"},
      {"100.000000001", false, 0, "'100.000000001' is not from 0 to 100"},
      {"abc", false, 0, "'abc' is not a number"},
      {"", false, 0, "a number is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 42;
    std::string error;
    EXPECT_EQ(parse_cushion(c.text, value, error), c.read);
    // A refused text must leave the 42 in place; c.value is not looked at for such rows.
    EXPECT_EQ(value, c.read ? c.value : 42);
    EXPECT_EQ(error, c.error);
  }
}

TEST(ParseChanges, ListsAndRangesGiveTheSameValues) {
  struct Case {
    const char* text;
    std::vector<double> changes;
  };
  const Case cases[] = {
      {"-30:30:10", {-30, -20, -10, 0, 10, 20, 30}},
      {"-20,0,10", {-20, 0, 10}},
      {"5", {5}},
      // Tenths worked out in whole tenths: 0.3 is the double nearest 0.3, not 3 * 0.1.
      {"0:1:0.1", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}},
      {"0:1:0.3", {0, 0.3, 0.6, 0.9}},  // TO need not be reached exactly
      {"-99.9:-99.7:.1", {-99.9, -99.8, -99.7}},
      {"10:10:1", {10}},
      {"-10:0:10, 5 ,20:30:5", {-10, 0, 5, 20, 25, 30}},
      {"1000,-99.999999999", {1000, -99.999999999}},
      {"0,0", {0, 0}},  // kept as given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<double> changes;
    std::string error;
    ASSERT_TRUE(parse_changes(c.text, changes, error)) << error;
    EXPECT_EQ(changes, c.changes);
  }
  // The same vector serves both long ranges, so the second size check also shows that a successful
  // read replaces the old list: appending would give 991 + 1000 values.
  std::vector<double> changes;
  std::string error;
  ASSERT_TRUE(parse_changes("-99:1000:1.11", changes, error));
  EXPECT_EQ(changes.size(), 991u);  // 1099 / 1.11 is 990.09
  ASSERT_TRUE(parse_changes("1:1000:1", changes, error));
  // From 1 to 1000 by 1 is exactly the limit, which is still accepted.
  EXPECT_EQ(changes.size(), max_changes);
}

TEST(ParseChanges, RefusesBadListsAndLeavesTheChanges) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The limit counts the whole list, not each item: 0:500:1 gives 501 changes and 0:499:1 gives
  // 500, together 1001. The last row asks for about 1.1 million million values, a count that does
  // not fit in 32 bits.
  const Case cases[] = {
      {"", "a number is missing"},
      {"10,,20", "a number is missing"},
      {"10,", "a number is missing"},
      {"ten", "'ten' is not a number"},
      {"-100", "the change '-100' is not above -100 percent"},
      {"-100.5", "the change '-100.5' is not above -100 percent"},
      {"1000.000000001", "the change '1000.000000001' is above 1000 percent"},
      {"-100:0:10", "the change '-100' is not above -100 percent"},
      {"0:2000:10", "the change '2000' is above 1000 percent"},
      {"10:0:5", "FROM is above TO in '10:0:5'"},
      {"0:10:0", "the step of '0:10:0' is not above 0"},
      {"0:10:-1", "the step of '0:10:-1' is not above 0"},
      {"0:10", "'0:10' is not FROM:TO:STEP"},
      {"0:1:2:3", "'0:1:2:3' is not FROM:TO:STEP"},
      {"0:x:1", "'x' is not a number"},
      {"0:1000:0.5", "more than 1000 changes"},
      {"0:500:1,0:499:1", "more than 1000 changes"},
      {"-99:1000:0.000000001", "more than 1000 changes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with two values, so that a list cleared or partly filled before the error was found
    // would show.
    std::vector<double> changes{1, 2};
    std::string error;
    EXPECT_FALSE(parse_changes(c.text, changes, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(changes, (std::vector<double>{1, 2}));
  }
}

}  // namespace
}  // namespace acrewise::whatif
