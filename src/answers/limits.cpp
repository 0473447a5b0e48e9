/*
 * Tests a run of numbers against paired limits and writes console lines about limits and reply
 * options. check_limits and list_limits walk parallel spans with the same one-based counter, so a
 * pair of limits carries the same number in a complaint and in the listing. list_options instead
 * follows a mask of decimal digits. Nothing is kept between calls: the results are the console
 * lines and, for check_limits, the returned value.
 */
#include "answers/limits.hpp"

#include <cassert>
#include <cstddef>

#include "answers/answer_texts.hpp"
#include "answers/keywords.hpp"

namespace acrewise::answers {

LimitsResult check_limits(console::Console& console, std::int16_t value_count,
                          std::span<const float> lower_limits, std::span<const float> values,
                          std::span<const float> upper_limits) {
  // The sign is tested first because a negative count cast to size_t would become huge. With a
  // count of zero or less the spans may be empty, the loop does not run and AllWithin is returned.
  assert(value_count <= 0 || (lower_limits.size() >= static_cast<std::size_t>(value_count) &&
                              values.size() >= static_cast<std::size_t>(value_count) &&
                              upper_limits.size() >= static_cast<std::size_t>(value_count)));
  LimitsResult result = LimitsResult::AllWithin;
  for (std::int16_t i = 1; i <= value_count; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    // Every number is tested, so that the user sees all that are wrong at once.
    if (!within_limits(lower_limits[k], values[k], upper_limits[k])) {
      console::write_format(console, fmt_limits_for_variable, i, lower_limits[k], upper_limits[k]);
      result = LimitsResult::SomeOutside;
    }
  }
  if (result == LimitsResult::SomeOutside) console::write_format(console, fmt_reenter_line);
  return result;
}

// A digit above zero offers its option, so a 9 serves as well as a 1: 9001000 lists REPEAT and
// HELP2 before the two closing lines.
void list_options(console::Console& console, std::int32_t availability) {
  console::write_format(console, fmt_options_heading);
  // RESTART is listed before REPEAT although its digit comes after.
  if (option_digit(availability, ReplyOption::Help) > 0)
    console::write_format(console, fmt_option_help);
  if (option_digit(availability, ReplyOption::EmptyLine) > 0)
    console::write_format(console, fmt_option_empty_line);
  if (option_digit(availability, ReplyOption::Stop) > 0)
    console::write_format(console, fmt_option_stop);
  if (option_digit(availability, ReplyOption::Restart) > 0)
    console::write_format(console, fmt_option_restart);
  if (option_digit(availability, ReplyOption::Repeat) > 0)
    console::write_format(console, fmt_option_repeat);
  if (option_digit(availability, ReplyOption::Back) > 0)
    console::write_format(console, fmt_option_back);
  if (option_digit(availability, ReplyOption::Help2) > 0)
    console::write_format(console, fmt_option_help2);
  if (option_digit(availability, ReplyOption::Run) > 0)
    console::write_format(console, fmt_option_run);
  console::write_format(console, fmt_option_options);
  console::write_format(console, fmt_option_limits);
}

void list_limits(console::Console& console, std::int16_t value_count,
                 std::span<const float> lower_limits, std::span<const float> upper_limits) {
  assert(value_count <= 0 || (lower_limits.size() >= static_cast<std::size_t>(value_count) &&
                              upper_limits.size() >= static_cast<std::size_t>(value_count)));
  console::write_format(console, fmt_limits_heading);
  for (std::int16_t i = 1; i <= value_count; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    // For i = 2 the row shows 2 and the limits at index 1.
    console::write_format(console, fmt_limits_row, i, lower_limits[k], upper_limits[k]);
  }
}

}  // namespace acrewise::answers
