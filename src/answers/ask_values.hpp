#pragma once
// The numeric answer reader: the one routine through which the dialogue asks for
// numbers (and, on the crop line, a name after them). It prompts, reads an 80-column
// reply line, and either hands back a reply code at once (empty line, end of input, a
// reply keyword) or takes the numbers and the text and checks the limits. A bad line
// is refused with a message and read again inside the same call, so the caller only
// ever sees a clean answer or a reply code.

#include <array>
#include <cstdint>
#include <span>

#include "answers/reply_code.hpp"
#include "answers/reply_line.hpp"
#include "console/console.hpp"

namespace acrewise::answers {

class AnswerObserver;

// Prompts with " ." (the caller has written the question) and reads lines until one
// gives a reply code. On ReplyCode::Accepted the first `value_count` elements of
// `values` hold the numbers and the first `text_length` characters of `text` the text
// after them; after any other code neither is meaningful. `option_mask` offers the
// optional keywords (see availability_mask). `observer`, when given, is told what was
// done with every line read.
// REQUIRES: the limit spans and `values` hold at least `value_count` elements, `text`
// at least `text_length` characters, 0 <= text_length <= 80.
ReplyCode ask_values(console::Console& console, std::int16_t value_count,
                     std::span<const float> lower_limits, std::span<float> values,
                     std::span<const float> upper_limits, std::int16_t text_length,
                     std::span<char> text, std::int32_t option_mask,
                     AnswerObserver* observer = nullptr);

struct ParsedNumber {
  float value;
  bool reached_end;  // the scan ran past column 80
};

// Scans a number at `column` (1-based), where a sign, a point or a digit stands: an
// optional sign, digits with at most one decimal point, no exponent. Computes in
// single precision digit by digit, so the result may differ from the float nearest to
// the decimal text. Leaves `column` on the first character not taken; a sign or point
// without digits gives zero.
ParsedNumber parse_number(const ReplyLine& line, int& column);

using TextBuffer = std::array<char, reply_columns>;

// Copies the columns from `column` to 80 to the front of `buffer` and blanks the rest.
void copy_line_tail(const ReplyLine& line, int column, TextBuffer& buffer);

}  // namespace acrewise::answers
