/*
 * Fits text to a width by trying candidates against the caller's own measure, and counts
 * characters. Cuts and counts both step through the text with utf8_next(), so a character of
 * several bytes is never split or counted twice.
 */
#include "whatif/analysis/text_fit.hpp"

#include <algorithm>

#include "whatif/analysis/utf8.hpp"

namespace acrewise::whatif {
namespace {

constexpr std::string_view ellipsis = "\xE2\x80\xA6";

}  // namespace

std::string elided(std::string_view text, double width, Cut cut, const WidthOf& width_of) {
  if (width_of(text) <= width) return std::string(text);
  // Where each character after the first begins: the places a cut may fall.
  std::vector<std::size_t> starts;
  // The first character's start, 0, is left out: cutting there from the start would remove
  // nothing.
  for (std::size_t at = 0; at < text.size();) {
    at = utf8_next(text, at);
    if (at < text.size()) starts.push_back(at);
  }
  if (cut == Cut::Start) {
    // The least cut from the start that fits.
    for (const std::size_t at : starts) {
      std::string shorter = std::string(ellipsis) + std::string(text.substr(at));
      if (width_of(shorter) <= width) return shorter;
    }
  } else {
    // The most kept from the start that fits, down to nothing.
    starts.insert(starts.begin(), 0);
    // Walked backwards, the longest prefix is tried first: for "abc" that is "ab", "a", then
    // nothing, each with the ellipsis.
    for (auto at = starts.rbegin(); at != starts.rend(); ++at) {
      std::string shorter = std::string(text.substr(0, *at)) + std::string(ellipsis);
      if (width_of(shorter) <= width) return shorter;
    }
  }
  // Reached when no candidate fits, so this result may itself be wider than `width`.
  return std::string(ellipsis);
}

// Fills each line greedily, measuring the whole line with the next word added, since a measure
// need not be the sum of its words' widths.
std::vector<std::string> wrapped_words(std::string_view words, double width,
                                       const WidthOf& width_of) {
  if (words.empty()) return {};
  if (width_of(words) <= width) return {std::string(words)};
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < words.size()) {
    // With no blank left, find() gives npos and min() turns it into the end of the text; `at` then
    // passes the end and the loop stops.
    const std::size_t end = std::min(words.find(' ', at), words.size());
    const std::string_view word = words.substr(at, end - at);
    at = end + 1;
    std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
    // An empty line takes any word, however wide, so no empty line is pushed ahead of a long word.
    if (!line.empty() && width_of(longer) > width) {
      lines.push_back(std::move(line));
      line = std::string(word);
    } else {
      line = std::move(longer);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::size_t character_count(std::string_view text) {
  // Most texts are ASCII alone: a byte each.
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return text.size();
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); at = utf8_next(text, at))
    ++characters;
  return characters;
}

}  // namespace acrewise::whatif
