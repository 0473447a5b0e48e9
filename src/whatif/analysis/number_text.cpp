#include "whatif/analysis/number_text.hpp"

#include <charconv>
#include <cmath>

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

}  // namespace

std::string money_text(double value) {
  return two_decimals(value, false);
}

std::string dollar_text(double value) {
  const std::string text = money_text(value);
  return text[0] == '-' ? "-$" + text.substr(1) : "$" + text;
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
