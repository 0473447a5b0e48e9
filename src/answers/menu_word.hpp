#pragma once
// The menu word reader: a one-word answer chosen from a small table of words that the
// caller supplies, recognised by its first letters. OPTIONS lists the words and asks
// again inside the call; nothing is refused with a message.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.hpp"

namespace acrewise::answers {

// Each word of a menu table takes this many characters, blank padded on the right.
inline constexpr std::size_t menu_word_size = 8;

class AnswerObserver;

// Prompts with " ." and returns the position (1 to word_count) of the first word whose
// first |letter_count| characters agree with the answer folded to upper case, or
// word_count + 1 for an empty or unknown answer and at end of input. The answer starts
// at the first non-blank of columns 1 to 5; commas are not skipped. Letter counts
// outside 1 to 7 are taken as the nearest of them.
// REQUIRES: `words` holds word_count words of menu_word_size characters, in upper case.
// `observer`, when given, is told what each line was taken as.
std::int16_t ask_menu_word(console::Console& console, std::int16_t word_count,
                           std::string_view words, std::int16_t letter_count,
                           AnswerObserver* observer = nullptr);

}  // namespace acrewise::answers
