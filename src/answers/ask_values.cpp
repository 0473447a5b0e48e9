/*
 * Prompts, reads a reply line and scans it from left to right, again and again until a line yields
 * a reply code. take_line does the scanning: one column position moves through the numbers and
 * then the text, and an empty optional as its result means that another line must be read. Numbers
 * go into the caller's array as they are scanned, whereas the text is handed over only once the
 * limits have passed. LineNotes reports each outcome to the observer and also forms take_line's
 * return value, so both come from the same call.
 */
#include "answers/ask_values.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <optional>
#include <string_view>

#include "answers/answer_observer.hpp"
#include "answers/answer_texts.hpp"
#include "answers/keywords.hpp"
#include "answers/limits.hpp"
#include "answers/prompt.hpp"
#include "console/ascii.hpp"

namespace acrewise::answers {
namespace {

// This test alone decides between number and keyword, so a lone "-" counts as a number and reads
// as zero.
constexpr bool starts_number(char c) {
  return c == '+' || c == '-' || c == '.' || ascii::is_digit(c);
}

// 0.1 to the power k by square and multiply, every product rounded to single, so the
// digits after the point weigh exactly what they always have in this program.
float tenth_power(int k) {
  float x = 0.1f;
  // For k = 5, binary 101, y starts at 0.1; x then becomes 0.01 and 0.0001, and the last bit makes
  // y 0.00001. k must not be negative, as shifting would then never reach 0; the digit positions
  // passed in start at 1.
  float y = (k & 1) != 0 ? x : 1.0f;
  while ((k >>= 1) != 0) {
    x = x * x;
    if ((k & 1) != 0) y = y * x;
  }
  return y;
}

// When nothing but separators is left, the column ends at 81, which the callers test for before
// they look at a character.
void skip_separators(const ReplyLine& line, int& column) {
  while (column <= reply_columns && is_separator(column_char(line, column)))
    ++column;
}

bool first_columns_blank(const ReplyLine& line) {
  return std::all_of(line.begin(), line.begin() + 5, [](char c) { return c == ' '; });
}

// What take_line tells the observer about the line at hand, when there is one.
class LineNotes {
 public:
  // Without an observer the spans stay empty, so the methods that use them must test the pointer
  // first. With one, the view of the values starts empty and grows as numbers are taken.
  LineNotes(AnswerObserver* observer, std::span<const float> values,
            std::span<const float> lower_limits, std::span<const float> upper_limits,
            std::int16_t text_length)
      : observer_(observer) {
    if (observer_ == nullptr) return;
    seen_.lower_limits = lower_limits;
    seen_.upper_limits = upper_limits;
    seen_.values = values.first(0);
    all_values_ = values;
    seen_.text_length = text_length;
  }

  // Must follow the store into the values and the increase of the count, because the view handed
  // on then includes the new number.
  void number(int first, int end, std::int16_t count) {
    if (observer_ == nullptr) return;
    observer_->number_taken(first, end);
    seen_.values = all_values_.first(static_cast<std::size_t>(count));
  }
  void text(int column) {
    if (observer_ != nullptr) seen_.text_column = column;
  }
  // Tests each number again to learn which ones failed: if only the second of three is outside,
  // the mask is 2. Numbers past the 32nd get no bit, since the shift would exceed the width of the
  // mask.
  void outside(std::int16_t count) {
    if (observer_ == nullptr) return;
    for (std::int16_t i = 0; i < count && i < 32; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (!within_limits(seen_.lower_limits[k], all_values_[k], seen_.upper_limits[k]))
        seen_.outside |= std::uint32_t{1} << i;
    }
  }

  std::optional<ReplyCode> reply(ReplyCode code) { return tell(LineUse::Reply, code); }
  std::optional<ReplyCode> accepted() { return tell(LineUse::Accepted, ReplyCode::Accepted); }
  // The code passed on only fills the field of the report; a refusal still returns no value, which
  // makes ask_values read again.
  std::optional<ReplyCode> refused(Refusal refusal) {
    seen_.refusal = refusal;
    return tell(LineUse::Refused, ReplyCode::EmptyLine);
  }
  std::optional<ReplyCode> retried(RetryCause cause) {
    switch (cause) {
      case RetryCause::Listing:
        return tell(LineUse::Listing, ReplyCode::EmptyLine);
      case RetryCause::Unavailable:
        return refused(Refusal::OptionNotAvailable);
      case RetryCause::NoKeyword:
        return refused(Refusal::IncorrectData);
    }
    // Reached only for a value that is none of the enumerators, as each case above returns.
    return std::nullopt;
  }

 private:
  std::optional<ReplyCode> tell(LineUse use, ReplyCode code) {
    std::optional<ReplyCode> result;
    // Settled before the observer is tested, so the dialogue takes the same course with or without
    // one.
    if (use == LineUse::Accepted || use == LineUse::Reply) result = code;
    if (observer_ == nullptr) return result;
    seen_.use = use;
    seen_.reply = code;
    observer_->values_line(seen_);
    return result;
  }

  AnswerObserver* observer_;
  ValuesLine seen_;
  std::span<const float> all_values_;
};

// Examines one reply line; no value means the line was refused (its message written)
// and a new one must be read.
std::optional<ReplyCode> take_line(console::Console& console, ReplyLine& line,
                                   std::int16_t value_count, std::span<const float> lower_limits,
                                   std::span<float> values, std::span<const float> upper_limits,
                                   std::int16_t text_length, std::span<char> text,
                                   std::int32_t availability, LineNotes& notes) {
  // Whatever stands further right, a line starting with five blanks is no answer.
  if (first_columns_blank(line)) {
    // Only a question without numbers gets a message here. Even so the line counts as a reply and
    // not as a refusal, so ask_values returns to its caller.
    if (value_count == 0) console::write_format(console, fmt_not_enough_values);
    return notes.reply(ReplyCode::EmptyLine);
  }

  int column = 1;
  std::int16_t count = 0;
  while (count < value_count) {
    skip_separators(line, column);
    // The line ran out before all the numbers were found: with two wanted, "12" and blanks gives
    // the first and is then refused.
    if (column > reply_columns) {
      console::write_format(console, fmt_invalid_entry);
      return notes.refused(Refusal::InvalidEntry);
    }
    if (starts_number(column_char(line, column))) {
      const int first = column;
      const ParsedNumber number = parse_number(line, column);
      // Goes straight into the caller's array, so a line refused later leaves its numbers there
      // until another line overwrites them.
      values[static_cast<std::size_t>(count)] = number.value;
      ++count;
      notes.number(first, column, count);
      // A zero that ran into column 80 may be the start of a number cut off there.
      if (number.value == 0.0f && number.reached_end) {
        // A number other than zero that reaches column 80 is taken as it stands.
        console::write_format(console, fmt_invalid_entry);
        return notes.refused(Refusal::InvalidEntry);
      }
      continue;
    }
    // A keyword is looked for only in place of the first number: "5 STOP" with two numbers wanted
    // is refused here.
    if (count > 0) {
      console::write_format(console, fmt_not_enough_values_after_number);
      return notes.refused(Refusal::NotEnoughValues);
    }
    const KeywordOutcome outcome = match_keyword(console, line, column, true, value_count,
                                                 lower_limits, upper_limits, availability);
    // Every kind returns, so the loop goes round again only after a number.
    switch (outcome.kind) {
      case KeywordKind::Matched:
        return notes.reply(outcome.reply);
      case KeywordKind::Retry:
        return notes.retried(outcome.cause);
      case KeywordKind::NotKeyword:  // not given while numbers are wanted
        return notes.refused(Refusal::IncorrectData);
    }
  }

  TextBuffer tail;
  tail.fill(' ');
  // When no text is wanted, whatever follows the last number is ignored: "5 abc" is accepted as 5.
  if (text_length > 0) {
    skip_separators(line, column);
    // After numbers the text may be left out and comes back as blanks. Without numbers the text is
    // the whole answer, so it must be there, and it may be a keyword instead.
    if (value_count == 0) {
      if (column > reply_columns) {
        console::write_format(console, fmt_invalid_entry);
        return notes.refused(Refusal::InvalidEntry);
      }
      const KeywordOutcome outcome = match_keyword(console, line, column, false, value_count,
                                                   lower_limits, upper_limits, availability);
      switch (outcome.kind) {
        case KeywordKind::Matched:
          return notes.reply(outcome.reply);
        case KeywordKind::Retry:
          return notes.retried(outcome.cause);
        case KeywordKind::NotKeyword:
          break;
      }
    }
    if (column <= reply_columns) copy_line_tail(line, column, tail);
    notes.text(column);
  }

  // Limits are checked only once the whole line has been taken.
  if (value_count > 0 && check_limits(console, value_count, lower_limits, values, upper_limits) ==
                             LimitsResult::SomeOutside) {
    notes.outside(value_count);
    return notes.refused(Refusal::OutsideLimits);
  }
  // Done last, so a refused line leaves the caller's text as it was. Text shorter than the wanted
  // length is filled up with the blanks of the tail.
  std::copy_n(tail.begin(), text_length, text.begin());
  return notes.accepted();
}

}  // namespace

// Traced on "-1.25": the sign is set aside, 1 is taken, the point sets the position to 1, 2 adds
// 0.2 and 5 adds 0.05, and the sign is applied at the end.
ParsedNumber parse_number(const ReplyLine& line, int& column) {
  assert(column >= 1 && column <= reply_columns && starts_number(column_char(line, column)));
  float sign = 1.0f;
  float value = 0.0f;
  int fraction = 0;  // position of the next digit after the point; 0 before the point
  bool reached_end = false;
  // Returns false once past column 80, and every look at a character is guarded by that result, so
  // none is read beyond the line.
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
      // Single precision holds whole numbers exactly only up to 16777216, so 16777217 comes out as
      // 16777216.
      value = value * 10.0f + digit;
    } else {
      value = value + digit * tenth_power(fraction);
      ++fraction;
    }
    more = advance();
    // A point inside the number is looked for only after a digit. "5." therefore gives 5 with the
    // point consumed, and "1.2.3" gives 1.2 with the column on the second point.
    if (more && column_char(line, column) == '.') {
      if (fraction != 0) break;  // a second point ends the number and is left for the caller
      fraction = 1;
      more = advance();
    }
  }
  // "-0" gives negative zero, which still compares equal to 0.0f in take_line's test for a zero
  // cut off at the end.
  return {value * sign, reached_end};
}

void copy_line_tail(const ReplyLine& line, int column, TextBuffer& buffer) {
  // Column 81 is allowed and copies nothing, giving an all-blank buffer; column 79 gives two
  // characters and 78 blanks.
  assert(column >= 1 && column <= reply_columns + 1);
  const auto from = static_cast<std::size_t>(column - 1);
  const auto copied =
      std::copy(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(), buffer.begin());
  std::fill(copied, buffer.end(), ' ');
}

ReplyCode ask_values(console::Console& console, std::int16_t value_count,
                     std::span<const float> lower_limits, std::span<float> values,
                     std::span<const float> upper_limits, std::int16_t text_length,
                     std::span<char> text, std::int32_t option_mask, AnswerObserver* observer) {
  // These conditions are tested only in builds that keep assertions; the loops below rely on them
  // without further tests.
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
    // End of input must leave the loop, which would otherwise prompt for ever. The caller gets the
    // same code as for an empty line, and the observer is told nothing.
    if (console::read_format(console, fmt_reply_line, line) == console::ReadOutcome::EndOfInput) {
      return ReplyCode::EmptyLine;
    }
    // Made anew for each line, so nothing noted about a refused line reaches the report on the
    // next.
    LineNotes notes(observer, values, lower_limits, upper_limits, text_length);
    if (const std::optional<ReplyCode> reply =
            take_line(console, line, value_count, lower_limits, values, upper_limits, text_length,
                      text, availability, notes)) {
      return *reply;
    }
  }
}

}  // namespace acrewise::answers
