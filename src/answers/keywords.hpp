#pragma once
// Reply keywords of the numeric answer reader: which words are recognised at the
// start of a reply line, which of them a question offers (its option mask), and the
// reply code each hands back. OPTIONS and LIMITS never leave the reader: they write a
// listing and the reader reads a new line.

#include <cstdint>
#include <span>

#include "answers/reply_code.hpp"
#include "answers/reply_line.hpp"
#include "console/console.hpp"

namespace acrewise::answers {

// The reply options in the order of their decimal digits in an availability mask
// (position 1 is the units digit). An option's reply code is its position + 1.
enum class ReplyOption : std::int16_t {
  Help = 1,
  EmptyLine,
  Stop,
  Repeat,
  Restart,
  Back,
  Help2,
  Run
};

constexpr ReplyCode reply_code_of(ReplyOption option) {
  return static_cast<ReplyCode>(static_cast<std::int16_t>(option) + 1);
}

// The availability mask of a question: one decimal digit per reply option, 1 when it
// may be typed. HELP, the empty line, STOP and RESTART are always available, HELP2
// never; REPEAT, BACK and RUN follow the units, tens and hundreds digits of
// `option_mask` (either sign; higher digits are ignored). 11 gives 111111.
constexpr std::int32_t availability_mask(std::int32_t option_mask) {
  // Truncating division keeps a negative mask's digits non-zero exactly where its
  // absolute value's are, without taking the absolute value of the lowest integer.
  const bool repeat = option_mask % 10 != 0;
  const bool back = option_mask / 10 % 10 != 0;
  const bool run = option_mask / 100 % 10 != 0;
  return 10111 + (repeat ? 1000 : 0) + (back ? 100000 : 0) + (run ? 10000000 : 0);
}

// The digit of `option` in `availability`, 0 to 9.
constexpr int option_digit(std::int32_t availability, ReplyOption option) {
  std::int32_t rest = availability;
  for (std::int16_t position = 1; position < static_cast<std::int16_t>(option); ++position)
    rest /= 10;
  const int digit = rest % 10;
  return digit < 0 ? -digit : digit;
}

// Whether a question asked with `option_mask` lets `option` through to its caller.
constexpr bool offers(std::int32_t option_mask, ReplyOption option) {
  return option_digit(availability_mask(option_mask), option) > 0;
}

enum class KeywordKind : std::uint8_t {
  Matched,     // a keyword that is available: `reply` holds its code
  Retry,       // a message or a listing was written: prompt and read a new line
  NotKeyword,  // no keyword, and no numbers are wanted: the word may be taken as text
};

// Why a new line is wanted, for the tools that check answer files.
enum class RetryCause : std::uint8_t {
  Listing,      // OPTIONS or LIMITS
  Unavailable,  // "That option is not available."
  NoKeyword,    // "Incorrect or invalid data."
};

struct KeywordOutcome {
  KeywordKind kind;
  ReplyCode reply;                           // meaningful only when `kind` is Matched
  RetryCause cause = RetryCause::NoKeyword;  // meaningful only when `kind` is Retry

  static constexpr KeywordOutcome matched(ReplyCode code) { return {KeywordKind::Matched, code}; }
  static constexpr KeywordOutcome retry(RetryCause cause) {
    return {KeywordKind::Retry, ReplyCode::EmptyLine, cause};
  }
  static constexpr KeywordOutcome not_keyword() {
    return {KeywordKind::NotKeyword, ReplyCode::EmptyLine};
  }
};

// Recognises a reply keyword at `column` (1-based) of `line`. The seven columns from
// there on are folded to upper case in `line` itself, so a text answer keeps the
// fold; a keyword is matched on its own letters, whatever follows them (STOPPED is
// STOP), and the first entry of the table that matches decides. Writes the refusal
// messages and the OPTIONS and LIMITS listings itself.
// REQUIRES: both limit spans hold at least `value_count` elements.
KeywordOutcome match_keyword(console::Console& console, ReplyLine& line, int column,
                             bool numbers_wanted, std::int16_t value_count,
                             std::span<const float> lower_limits,
                             std::span<const float> upper_limits, std::int32_t availability);

// The reply code of a recognised keyword when `availability` offers it; otherwise
// writes the refusal and asks for a new line.
KeywordOutcome option_available(console::Console& console, ReplyOption option,
                                std::int32_t availability);

}  // namespace acrewise::answers
