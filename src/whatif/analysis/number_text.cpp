#include "whatif/analysis/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "console/editing.hpp"

namespace acrewise::whatif {
namespace {

constexpr unsigned money_width = 40;  // far wider than any figure the plan's limits allow

// The field editing of the reports to two decimals, with the lone 0 before the point
// that a table wants.
std::string two_decimals(double value, bool single_item) {
  char field[money_width];
  console::edit_real(value, single_item, money_width, 2, field);
  std::string_view text(field, money_width);
  if (text.front() == '*') {  // beyond every plan's figures, but never asterisks
    char wide[400];
    const auto end =
        std::to_chars(wide, wide + sizeof wide, value, std::chars_format::fixed, 2).ptr;
    return {wide, end};
  }
  text.remove_prefix(text.find_first_not_of(' '));
  // The report's fields leave out a lone 0 before the point (".50"); a table does not.
  const bool negative = text.front() == '-';
  std::string result(negative ? "-" : "");
  if (negative) text.remove_prefix(1);
  if (text.front() == '.') result += '0';
  result += text;
  return result;
}

// The dollar sign after the sign of `plain` ("-1234.50"), where shown, and a comma
// before each group of three digits of its whole part: "-$1,234.50".
std::string dollars(std::string_view plain, DollarSign sign) {
  std::string text;
  if (plain.front() == '-') {
    text += '-';
    plain.remove_prefix(1);
  }
  if (sign == DollarSign::Shown) text += '$';
  const std::size_t whole = std::min(plain.find('.'), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i > 0 && i < whole && (whole - i) % 3 == 0) text += ',';
    text += plain[i];
  }
  return text;
}

}  // namespace

std::string cents_text(double value) {
  return two_decimals(value, false);
}

std::string money_text(double value, DollarSign sign) {
  return dollars(two_decimals(value, false), sign);
}

std::string plan_money_text(float value, DollarSign sign) {
  return dollars(two_decimals(value, true), sign);
}

std::string plan_value_text(float value) {
  return two_decimals(value, true);
}

std::string tick_text(double value, int decimals, bool signed_plus) {
  char buffer[400];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
  std::string text(buffer, end);
  if (text.find_first_not_of("-0.") == std::string::npos) {
    if (text[0] == '-') text.erase(0, 1);  // no "-0"
  } else if (signed_plus && value > 0) {
    text.insert(text.begin(), '+');
  }
  return text;
}

std::string percent_text(double change) {
  return change_text(change) + "%";
}

std::string change_text(double change) {
  std::string text = exact_text(change);
  return change > 0 ? "+" + text : text;
}

std::string break_even_text(double change) {
  std::string text = tick_text(change, 1, true);
  return text + "%";
}

std::string percent_number_text(double value) {
  const std::string exact = exact_text(value);
  const std::string tenths = tick_text(value, 1);
  // The tenths where they read back as the value itself, the exact digits otherwise.
  double back = 0;
  std::from_chars(tenths.data(), tenths.data() + tenths.size(), back);
  return back == (value == 0 ? 0.0 : value) ? tenths : exact;
}

std::string shortest_decimal(float value) {
  if (value == 0) value = 0;
  // The fewest significant digits, from the scientific form, then set out in full: the
  // standard libraries differ in the fixed form of a large single, which may give
  // its digits exactly ("340282346638528859811704183484516925440") or the fewest
  // followed by zeros ("340282350000000000000000000000000000000"), both reading back.
  char scientific[32];
  const auto end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                 std::chars_format::scientific)
                       .ptr;
  std::string_view text(scientific, static_cast<std::size_t>(end - scientific));
  std::string result;
  if (text.front() == '-') {
    result += '-';
    text.remove_prefix(1);
  }
  const std::size_t e = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, e))
    if (c != '.') digits += c;
  std::string_view exponent_text = text.substr(e + 1);
  if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  // Where the point falls among the digits: after the first, moved by the exponent.
  const long point = 1L + exponent;
  const auto count = static_cast<long>(digits.size());
  if (point <= 0) {
    result += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= count) {
    result += digits + std::string(static_cast<std::size_t>(point - count), '0');
  } else {
    result += digits.substr(0, static_cast<std::size_t>(point)) + "." +
              digits.substr(static_cast<std::size_t>(point));
  }
  return result;
}

std::string exact_text(double value) {
  char buffer[32];
  if (value == 0) value = 0;  // no "-0"
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return {buffer, end};
}

std::string count_text(std::uint64_t count, std::string_view one) {
  std::string text = std::to_string(count);
  text.append(" ").append(one);
  if (count != 1) text += 's';
  return text;
}

}  // namespace acrewise::whatif
