/*
 * Decides whether a reply line starts with a keyword and reports the result as a KeywordOutcome.
 * match_keyword folds a short window of the line to upper case and tries the option table, then
 * the two listing words, then falls back on whether numbers are wanted. A table hit goes through
 * option_available, which checks it against the availability mask. Every path that ends in a retry
 * has already written its message, so the caller only has to prompt and read again.
 */
#include "answers/keywords.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#include "answers/answer_texts.hpp"
#include "answers/limits.hpp"
#include "console/ascii.hpp"

namespace acrewise::answers {
namespace {

struct ReplyKeyword {
  std::string_view word;
  ReplyOption option;
};

// Tried in this order, before the two listings. HELP comes before HELP2, so HELP2 is
// typed in vain.
constexpr std::array<ReplyKeyword, 7> reply_keywords{{
    {"HELP", ReplyOption::Help},
    {"STOP", ReplyOption::Stop},
    {"REPEAT", ReplyOption::Repeat},
    {"RESTART", ReplyOption::Restart},
    {"BACK", ReplyOption::Back},
    {"HELP2", ReplyOption::Help2},
    {"RUN", ReplyOption::Run},
}};
// OPTIONS and LIMITS are known by their first six and five letters.
constexpr std::string_view options_keyword = "OPTION";
constexpr std::string_view limits_keyword = "LIMIT";

// As long as the longest word, RESTART. starts_with indexes the window by the word's length, so a
// longer keyword needs a wider window.
constexpr std::size_t window_size = 7;

bool starts_with(const std::array<char, window_size>& window, std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (window[i] != word[i]) return false;
  }
  return true;
}

}  // namespace

KeywordOutcome option_available(console::Console& console, ReplyOption option,
                                std::int32_t availability) {
  if (option_digit(availability, option) > 0) return KeywordOutcome::matched(reply_code_of(option));
  console::write_format(console, fmt_option_not_available);
  return KeywordOutcome::retry(RetryCause::Unavailable);
}

KeywordOutcome match_keyword(console::Console& console, ReplyLine& line, int column,
                             bool numbers_wanted, std::int16_t value_count,
                             std::span<const float> lower_limits,
                             std::span<const float> upper_limits, std::int32_t availability) {
  std::array<char, window_size> window{};
  for (std::size_t i = 0; i < window_size; ++i) {
    const int at = column + static_cast<int>(i);
    // From column 78 the window reaches 84, but only columns 78 to 80 may be written back to the
    // line.
    if (at >= 1 && at <= reply_columns) {
      char& c = line[static_cast<std::size_t>(at - 1)];
      c = ascii::to_upper(c);
    }
    window[i] = column_char(line, at);
  }

  for (const ReplyKeyword& keyword : reply_keywords) {
    // The first match returns even when it is refused, so an unavailable keyword cannot end up as
    // text.
    if (starts_with(window, keyword.word))
      return option_available(console, keyword.option, availability);
  }
  if (starts_with(window, options_keyword)) {
    list_options(console, availability);
    console::write_format(console, fmt_continue_entering);
    return KeywordOutcome::retry(RetryCause::Listing);
  }
  if (starts_with(window, limits_keyword)) {
    list_limits(console, value_count, lower_limits, upper_limits);
    console::write_format(console, fmt_continue_entering);
    return KeywordOutcome::retry(RetryCause::Listing);
  }
  if (!numbers_wanted) return KeywordOutcome::not_keyword();
  console::write_format(console, fmt_incorrect_data);
  return KeywordOutcome::retry(RetryCause::NoKeyword);
}

}  // namespace acrewise::answers
