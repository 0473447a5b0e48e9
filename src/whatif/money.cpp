/*
 * Formats figures as text. Amounts of money and values of the plan share one path: the console's
 * field editing rounds them, the padding is stripped and the thousands are grouped. Axis ticks are
 * rounded by to_chars instead and share only the grouping, while changes in percent are neither
 * rounded nor grouped.
 */
#include "whatif/money.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "console/editing.hpp"

namespace acrewise::whatif {
namespace {

// Wide enough for every figure a plan can give; a wider one falls back to to_chars.
constexpr unsigned field_width = 40;

std::string grouped(std::string_view digits, Thousands thousands) {
  // digits: an optional '-', the whole part, then '.' and the decimals.
  std::string out;
  std::size_t at = 0;
  if (!digits.empty() && digits[0] == '-') {
    out += '-';
    at = 1;
  }
  const std::size_t point = digits.find('.', at);
  const std::size_t whole_end = point == std::string_view::npos ? digits.size() : point;
  if (whole_end == at) out += '0';  // the field editing gives ".25" for 0.25
  for (std::size_t i = at; i < whole_end; ++i) {
    out += digits[i];
    // Digits still to come before the point; a comma follows where they are a multiple of three.
    // In 13798 that is after the 3, with 798 left: 13,798. A minus sign was passed over, so it
    // never gets a comma after it.
    const std::size_t left = whole_end - i - 1;
    if (thousands == Thousands::Comma && left > 0 && left % 3 == 0) out += ',';
  }
  out += digits.substr(whole_end);
  return out;
}

std::string edited(double value, bool single_item, Thousands thousands) {
  // Infinities and NaN have no digits to edit or group, so they return as words first.
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  std::array<char, field_width> field;
  console::edit_real(value, single_item, field_width, 2, field.data());
  std::string_view text(field.data(), field.size());
  if (text.front() == '*') {
    // Beyond the field: the exact value, still to two decimals.
    std::array<char, 400> wide;
    // The largest double has 309 whole digits, so with sign, point and two decimals it takes 313
    // of the 400 characters.
    const auto end =
        std::to_chars(wide.data(), wide.data() + wide.size(), value, std::chars_format::fixed, 2)
            .ptr;
    return grouped({wide.data(), static_cast<std::size_t>(end - wide.data())}, thousands);
  }
  text.remove_prefix(text.find_first_not_of(' '));
  return grouped(text, thousands);
}

}  // namespace

std::string money_text(double value, Thousands thousands) {
  return edited(value, false, thousands);
}

std::string plan_value_text(float value, Thousands thousands) {
  // The flag marks the value as a single, so that the digits added by widening it to double do not
  // sway the rounding.
  return edited(value, true, thousands);
}

std::string tick_text(double value, int decimals, bool signed_plus) {
  std::array<char, 400> text;
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value,
                                 std::chars_format::fixed, decimals)
                       .ptr;
  std::string_view digits(text.data(), static_cast<std::size_t>(end - text.data()));
  // Nothing but zeros is left after rounding, as in "-0.0" from -0.04 to one decimal: the minus is
  // dropped, and the early return keeps a plus from being added to 0.04.
  if (digits.find_first_not_of("-0.") == std::string_view::npos)
    return grouped(digits.substr(digits[0] == '-'), Thousands::Comma);
  std::string out = grouped(digits, Thousands::Comma);
  if (signed_plus && value > 0) out.insert(out.begin(), '+');
  return out;
}

std::string change_text(double percent) {
  // Negative zero compares equal to 0, so it ends here too and never shows as "-0%".
  if (percent == 0) return "0%";
  std::array<char, 64> text;
  // Fixed form without a precision gives the fewest digits that read back, and no exponent: 100000
  // stays 100000 instead of 1e+05.
  const auto end =
      std::to_chars(text.data(), text.data() + text.size(), percent, std::chars_format::fixed).ptr;
  std::string out(percent > 0 ? "+" : "");
  out.append(text.data(), end);
  out += '%';
  return out;
}

}  // namespace acrewise::whatif
