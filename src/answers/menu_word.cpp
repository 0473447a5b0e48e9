/*
 * Asks for a word until an answer settles the result, and returns a one-based position in the
 * caller's table. Each round prompts, reads a line, finds where the answer starts, folds its
 * leading letters to upper case and compares them with the menu words and then with OPTIONS. Only
 * OPTIONS leads to another round, after the listing; the other outcomes, end of input included,
 * return. The observer hears of each line read, but not of end of input.
 */
#include "answers/menu_word.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

#include "answers/answer_observer.hpp"
#include "answers/answer_texts.hpp"
#include "answers/prompt.hpp"
#include "answers/reply_line.hpp"
#include "console/ascii.hpp"

namespace acrewise::answers {
namespace {

constexpr std::string_view options_word = "OPTIONS";

// The first five columns are searched for the answer: with five blanks in front the
// line counts as empty.
constexpr std::size_t answer_columns = 5;

void list_words(console::Console& console, std::int16_t word_count, std::string_view words) {
  console::write_format(console, fmt_menu_options_heading);
  // "(4X, A4)" is used again for each word, a line each; a longer table goes out in
  // batches, which writes the same lines.
  const console::FormatItem blank{std::string_view()};
  std::array<console::FormatItem, 8> batch{blank, blank, blank, blank, blank, blank, blank, blank};
  std::size_t word = 0;
  const auto total = static_cast<std::size_t>(word_count);
  while (word < total) {
    std::size_t used = 0;
    for (; used < batch.size() && word < total; ++used, ++word) {
      batch[used] = console::FormatItem(words.substr(word * menu_word_size, menu_word_size));
    }
    // Only the used entries go out, since a short last batch still holds words from the one
    // before: ten words go out as eight and two.
    console::write_format_texts(console, fmt_menu_option_word, std::span(batch.data(), used));
  }
  console::write_format(console, fmt_menu_options_end);
}

}  // namespace

std::int16_t ask_menu_word(console::Console& console, std::int16_t word_count,
                           std::string_view words, std::int16_t letter_count,
                           AnswerObserver* observer) {
  assert(word_count >= 0 && words.size() >= static_cast<std::size_t>(word_count) * menu_word_size);
  const std::int16_t no_word = static_cast<std::int16_t>(word_count + 1);
  // Widened to int, so that even -32768 has a positive magnitude. The clamp then keeps the count
  // within OPTIONS and the answer buffer: 0 gives 1 and -12 gives 7.
  const int magnitude = letter_count < 0 ? -letter_count : letter_count;
  const auto letters =
      static_cast<std::size_t>(std::clamp(magnitude, 1, static_cast<int>(options_word.size())));

  ReplyLine line;
  for (;;) {
    write_prompt(console);
    line.fill(' ');
    if (console::read_format(console, fmt_reply_line, line) == console::ReadOutcome::EndOfInput)
      return no_word;

    const auto first =
        std::find_if(line.begin(), line.begin() + answer_columns, [](char c) { return c != ' '; });
    const int first_column =
        first == line.begin() + answer_columns ? 0 : static_cast<int>(first - line.begin()) + 1;
    auto told = [&](std::int16_t position) {
      if (observer != nullptr)
        observer->menu_word_line(
            {first_column, static_cast<std::int16_t>(letters), position, word_count});
      return position;
    };
    if (first_column == 0) return told(no_word);

    // Starting in column 5 at the latest, the letters stay within the line.
    std::array<char, 7> answer{};
    std::transform(first, first + static_cast<std::ptrdiff_t>(letters), answer.begin(),
                   ascii::to_upper);
    const std::string_view typed(answer.data(), letters);

    // Menu words go first, so one that shares its leading letters with OPTIONS hides the listing.
    // Among words that begin alike the lowest position wins.
    for (std::int16_t position = 1; position <= word_count; ++position) {
      const auto at = static_cast<std::size_t>(position - 1) * menu_word_size;
      if (words.substr(at, letters) == typed) return told(position);
    }
    // With two letters OPEN counts as OPTIONS, since only OP is compared.
    if (options_word.substr(0, letters) != typed) return told(no_word);
    // Position 0 tells the observer that the listing was asked for.
    told(0);
    list_words(console, word_count, words);
  }
}

}  // namespace acrewise::answers
