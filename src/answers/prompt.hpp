#pragma once
// The prompt that every reader writes before it reads: a full stop at the start of
// a new line, the cursor left behind it for the answer.

#include <string_view>

#include "answers/answer_texts.hpp"
#include "console/console.hpp"

namespace acrewise::answers {

inline void write_prompt(console::Console& console) {
  // The blank is the record's control character; the backslash keeps the line open.
  write_format(console, fmt_prompt, std::string_view(" ."));
}

}  // namespace acrewise::answers
