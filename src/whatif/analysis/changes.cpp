/*
 * Turns the text of percent changes, single decimals and FROM:TO:STEP ranges parted by commas,
 * into doubles. Text is first read into a Decimal, a whole number with its count of decimals, so
 * the limits and steps of changes are worked in integers and a double is formed only at the end.
 * parse_changes hands each item to read_range or read_decimal, while parse_cushion goes through
 * parse_decimal and checks its own range. On failure the parse functions return false with a
 * message in `error` and leave the caller's result as it was.
 */
#include "whatif/analysis/changes.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "console/ascii.hpp"
#include "whatif/analysis/option_text.hpp"

namespace acrewise::whatif {
namespace {

constexpr int max_digits = 15;  // the value stays exact below 2^53
constexpr int max_decimals = 9;

constexpr std::int64_t pow10[] = {1,      10,      100,      1000,      10000,
                                  100000, 1000000, 10000000, 100000000, 1000000000};

// A decimal exactly: `units` of 10^-decimals.
struct Decimal {
  std::int64_t units = 0;
  int decimals = 0;

  // The double nearest to the decimal: both operands are exact and the one division
  // is rounded once.
  double value() const {
    return units == 0 ? 0.0 : static_cast<double>(units) / static_cast<double>(pow10[decimals]);
  }
  // The same decimal in `more` decimals (REQUIRES: more >= decimals, no overflow).
  std::int64_t units_in(int more) const { return units * pow10[more - decimals]; }
};

// "-12.50" becomes units -1250 with 2 decimals. ".5" and "5." are accepted; ".", "1e3" and "1.2.3"
// are not.
bool read_decimal(std::string_view text, Decimal& decimal, std::string& error) {
  text = trim(text);
  if (text.empty()) {
    error = "a number is missing";
    return false;
  }
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int digits = 0;
  int decimals = 0;
  bool point = false;
  std::int64_t units = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
    } else if (ascii::is_digit(c)) {
      // Checked before the digit is added, so units stays below 10^15. Leading zeros count as
      // digits too.
      if (++digits > max_digits) {
        error = quoted(text) + " has more than 15 digits";
        return false;
      }
      units = units * 10 + (c - '0');
      if (point) ++decimals;
    } else {
      break;
    }
  }
  // The loop stops early at a second point or any other character, which leaves `at` short of the
  // end; a lone sign or point leaves no digits.
  if (digits == 0 || at != text.size()) {
    error = quoted(text) + " is not a number";
    return false;
  }
  // The count later indexes pow10, whose last entry is 10^9, so this limit and that table must
  // change together.
  if (decimals > max_decimals) {
    error = quoted(text) + " has more than 9 decimals";
    return false;
  }
  decimal = {negative ? -units : units, decimals};
  return true;
}

// Above -100 and at most 1000, compared exactly.
bool check_change(const Decimal& change, std::string_view text, std::string& error) {
  // The limits are scaled up rather than the change divided: -99.9 is -999 against -1000 and
  // passes, while -100.0 is -1000 and is refused.
  const std::int64_t scale = pow10[change.decimals];
  if (change.units <= static_cast<std::int64_t>(min_change) * scale) {
    error = "the change " + quoted(trim(text)) + " is not above -100 percent";
    return false;
  }
  if (change.units > static_cast<std::int64_t>(max_change) * scale) {
    error = "the change " + quoted(trim(text)) + " is above 1000 percent";
    return false;
  }
  return true;
}

bool too_many(std::size_t count, std::string& error) {
  if (count <= max_changes) return false;
  error = "more than 1000 changes";
  return true;
}

// FROM:TO:STEP, each bound checked, the values worked out in units of the finest
// decimal among the three.
bool read_range(std::string_view item, std::vector<double>& changes, std::string& error) {
  const std::size_t first = item.find(':');
  const std::size_t second = item.find(':', first + 1);
  if (second == std::string_view::npos || item.find(':', second + 1) != std::string_view::npos) {
    error = quoted(trim(item)) + " is not FROM:TO:STEP";
    return false;
  }
  const std::string_view from_text = item.substr(0, first);
  const std::string_view to_text = item.substr(first + 1, second - first - 1);
  const std::string_view step_text = item.substr(second + 1);
  Decimal from, to, step;
  if (!read_decimal(from_text, from, error) || !read_decimal(to_text, to, error) ||
      !read_decimal(step_text, step, error))
    return false;
  if (!check_change(from, from_text, error) || !check_change(to, to_text, error)) return false;
  if (step.units <= 0) {
    error = "the step of " + quoted(trim(item)) + " is not above 0";
    return false;
  }
  // For 0:1:0.25 the finest has 2 decimals, so the bounds become 0 and 100 and the stride 25,
  // which gives 5 values.
  const int decimals = std::max({from.decimals, to.decimals, step.decimals});
  const std::int64_t lowest = from.units_in(decimals);
  const std::int64_t highest = to.units_in(decimals);
  const std::int64_t stride = step.units_in(decimals);
  if (lowest > highest) {
    error = "FROM is above TO in " + quoted(trim(item));
    return false;
  }
  // The division drops the remainder, so TO is left out when no step lands on it: 0:10:4 gives 10
  // / 4 + 1 = 3 values, 0, 4 and 8. The count is tested with the earlier items before any value is
  // added.
  const auto count = static_cast<std::size_t>((highest - lowest) / stride) + 1;
  if (too_many(changes.size() + count, error)) return false;
  // Each value is worked from the lowest in whole units, so no rounding error builds up along the
  // range.
  for (std::size_t i = 0; i < count; ++i)
    changes.push_back(Decimal{lowest + static_cast<std::int64_t>(i) * stride, decimals}.value());
  return true;
}

}  // namespace

bool parse_decimal(std::string_view text, double& value, std::string& error) {
  Decimal decimal;
  if (!read_decimal(text, decimal, error)) return false;
  value = decimal.value();
  return true;
}

bool parse_cushion(std::string_view text, double& percent, std::string& error) {
  double value = 0;
  if (!parse_decimal(text, value, error)) return false;
  if (value < 0 || value > 100) {
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + string.
    error.assign(1, '\'');
    error.append(text);
    error.append("' is not from 0 to 100");
    return false;
  }
  percent = value;
  return true;
}

// "-10,0:10:5" gives -10, 0, 5 and 10; order and duplicates are kept. Empty text or a trailing
// comma leaves an empty item, which is refused as a missing number.
bool parse_changes(std::string_view text, std::vector<double>& changes, std::string& error) {
  std::vector<double> list;
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    if (item.find(':') != std::string_view::npos) {
      if (!read_range(item, list, error)) return false;
    } else {
      Decimal change;
      if (!read_decimal(item, change, error) || !check_change(change, item, error)) return false;
      if (too_many(list.size() + 1, error)) return false;
      list.push_back(change.value());
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  changes = std::move(list);
  return true;
}

}  // namespace acrewise::whatif
