#include "whatif/number_text.hpp"

#include <charconv>
#include <cmath>

#include "console/editing.hpp"

namespace acrewise::whatif {
namespace {

constexpr unsigned money_width = 40;  // far wider than any figure the plan's limits allow

}  // namespace

std::string money_text(double value) {
  char field[money_width];
  console::edit_real(value, false, money_width, 2, field);
  std::string_view text(field, money_width);
  text.remove_prefix(text.find_first_not_of(' '));
  // The report's fields leave out a lone 0 before the point (".50"); a table does not.
  const bool negative = text.front() == '-';
  std::string result(negative ? "-" : "");
  if (negative) text.remove_prefix(1);
  if (text.front() == '.') result += '0';
  result += text;
  return result;
}

std::string change_text(double change) {
  std::string text = exact_text(change);
  return change > 0 ? "+" + text : text;
}

std::string exact_text(double value) {
  char buffer[32];
  if (value == 0) value = 0;  // no "-0"
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return {buffer, end};
}

}  // namespace acrewise::whatif
