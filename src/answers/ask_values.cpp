#include "answers/ask_values.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <optional>
#include <string_view>

#include "answers/answer_texts.hpp"
#include "answers/keywords.hpp"
#include "answers/limits.hpp"
#include "answers/prompt.hpp"
#include "console/ascii.hpp"

namespace acrewise::answers {
namespace {

constexpr bool starts_number(char c) {
  return c == '+' || c == '-' || c == '.' || ascii::is_digit(c);
}

// 0.1 to the power k by square and multiply, every product rounded to single, so the
// digits after the point weigh exactly what they always have in this program.
float tenth_power(int k) {
  float x = 0.1f;
  float y = (k & 1) != 0 ? x : 1.0f;
  while ((k >>= 1) != 0) {
    x = x * x;
    if ((k & 1) != 0) y = y * x;
  }
  return y;
}

void skip_separators(const ReplyLine& line, int& column) {
  while (column <= reply_columns && is_separator(column_char(line, column)))
    ++column;
}

bool first_columns_blank(const ReplyLine& line) {
  return std::all_of(line.begin(), line.begin() + 5, [](char c) { return c == ' '; });
}

// Examines one reply line; no value means the line was refused (its message written)
// and a new one must be read.
std::optional<ReplyCode> take_line(console::Console& console, ReplyLine& line,
                                   std::int16_t value_count, std::span<const float> lower_limits,
                                   std::span<float> values, std::span<const float> upper_limits,
                                   std::int16_t text_length, std::span<char> text,
                                   std::int32_t availability) {
  // Whatever stands further right, a line starting with five blanks is no answer.
  if (first_columns_blank(line)) {
    if (value_count == 0) console::write_format(console, fmt_not_enough_values);
    return ReplyCode::EmptyLine;
  }

  int column = 1;
  std::int16_t count = 0;
  while (count < value_count) {
    skip_separators(line, column);
    if (column > reply_columns) {
      console::write_format(console, fmt_invalid_entry);
      return std::nullopt;
    }
    if (starts_number(column_char(line, column))) {
      const ParsedNumber number = parse_number(line, column);
      values[static_cast<std::size_t>(count)] = number.value;
      ++count;
      // A zero that ran into column 80 may be the start of a number cut off there.
      if (number.value == 0.0f && number.reached_end) {
        console::write_format(console, fmt_invalid_entry);
        return std::nullopt;
      }
      continue;
    }
    if (count > 0) {
      console::write_format(console, fmt_not_enough_values_after_number);
      return std::nullopt;
    }
    const KeywordOutcome outcome = match_keyword(console, line, column, true, value_count,
                                                 lower_limits, upper_limits, availability);
    switch (outcome.kind) {
      case KeywordKind::Matched:
        return outcome.reply;
      case KeywordKind::Retry:
      case KeywordKind::NotKeyword:  // not given while numbers are wanted
        return std::nullopt;
    }
  }

  TextBuffer tail;
  tail.fill(' ');
  if (text_length > 0) {
    skip_separators(line, column);
    if (value_count == 0) {
      if (column > reply_columns) {
        console::write_format(console, fmt_invalid_entry);
        return std::nullopt;
      }
      const KeywordOutcome outcome = match_keyword(console, line, column, false, value_count,
                                                   lower_limits, upper_limits, availability);
      switch (outcome.kind) {
        case KeywordKind::Matched:
          return outcome.reply;
        case KeywordKind::Retry:
          return std::nullopt;
        case KeywordKind::NotKeyword:
          break;
      }
    }
    if (column <= reply_columns) copy_line_tail(line, column, tail);
  }

  // Limits are checked only once the whole line has been taken.
  if (value_count > 0 && check_limits(console, value_count, lower_limits, values, upper_limits) ==
                             LimitsResult::SomeOutside) {
    return std::nullopt;
  }
  std::copy_n(tail.begin(), text_length, text.begin());
  return ReplyCode::Accepted;
}

}  // namespace

ParsedNumber parse_number(const ReplyLine& line, int& column) {
  assert(column >= 1 && column <= reply_columns && starts_number(column_char(line, column)));
  float sign = 1.0f;
  float value = 0.0f;
  int fraction = 0;  // position of the next digit after the point; 0 before the point
  bool reached_end = false;
  auto advance = [&] {
    ++column;
    reached_end = column > reply_columns;
    return !reached_end;
  };

  bool more = true;
  const char first = column_char(line, column);
  if (first == '+' || first == '-') {
    if (first == '-') sign = -1.0f;
    more = advance();
  }
  if (more && column_char(line, column) == '.') {
    fraction = 1;
    more = advance();
  }
  while (more && ascii::is_digit(column_char(line, column))) {
    const auto digit = static_cast<float>(column_char(line, column) - '0');
    if (fraction == 0) {
      value = value * 10.0f + digit;
    } else {
      value = value + digit * tenth_power(fraction);
      ++fraction;
    }
    more = advance();
    if (more && column_char(line, column) == '.') {
      if (fraction != 0) break;  // a second point ends the number and is left for the caller
      fraction = 1;
      more = advance();
    }
  }
  return {value * sign, reached_end};
}

void copy_line_tail(const ReplyLine& line, int column, TextBuffer& buffer) {
  assert(column >= 1 && column <= reply_columns + 1);
  const auto from = static_cast<std::size_t>(column - 1);
  const auto copied =
      std::copy(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(), buffer.begin());
  std::fill(copied, buffer.end(), ' ');
}

ReplyCode ask_values(console::Console& console, std::int16_t value_count,
                     std::span<const float> lower_limits, std::span<float> values,
                     std::span<const float> upper_limits, std::int16_t text_length,
                     std::span<char> text, std::int32_t option_mask) {
  assert(value_count >= 0 && text_length >= 0 && text_length <= reply_columns);
  assert(lower_limits.size() >= static_cast<std::size_t>(value_count) &&
         values.size() >= static_cast<std::size_t>(value_count) &&
         upper_limits.size() >= static_cast<std::size_t>(value_count) &&
         text.size() >= static_cast<std::size_t>(text_length));
  const std::int32_t availability = availability_mask(option_mask);
  ReplyLine line;
  for (;;) {
    write_prompt(console);
    // A failed read (which the console never reports) leaves a blank, hence empty, line.
    line.fill(' ');
    if (console::read_format(console, fmt_reply_line, line) == console::ReadOutcome::EndOfInput) {
      return ReplyCode::EmptyLine;
    }
    if (const std::optional<ReplyCode> reply =
            take_line(console, line, value_count, lower_limits, values, upper_limits, text_length,
                      text, availability)) {
      return *reply;
    }
  }
}

}  // namespace acrewise::answers
