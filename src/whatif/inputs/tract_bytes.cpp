#include "whatif/inputs/tract_bytes.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

#include "whatif/analysis/name_text.hpp"
#include "whatif/analysis/utf8.hpp"

namespace acrewise::whatif::inputs {
namespace {

std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

namespace {

template <class Known>
std::optional<std::string_view> nearest_of(std::string_view word, std::span<const Known> known) {
  std::optional<std::string_view> best;
  std::size_t best_distance = 3;
  for (const Known& candidate : known) {
    const std::string_view name = candidate;
    const std::size_t distance = edit_distance(word, name);
    if (distance < best_distance) {
      best = name;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace

std::optional<std::string_view> nearest(std::string_view word,
                                        std::span<const std::string_view> known) {
  return nearest_of(word, known);
}

std::optional<std::string_view> nearest(std::string_view word, std::span<const Key> known) {
  return nearest_of(word, known);
}

std::string shown(std::string_view text, std::size_t longest) {
  std::string out;
  // Whole characters only, a cut inside one would leave bytes that are no text; each
  // control and each byte that is no UTF-8 escaped as in a name (shown_name), but a
  // backslash kept single, as the parser's own messages write their escapes ("\n").
  for (std::size_t i = 0; i < text.size();) {
    if (out.size() >= longest) {
      out += "...";
      break;
    }
    const std::size_t next = utf8_next(text, i);
    if (text[i] == '\\')
      out += '\\';
    else
      out += shown_name(text.substr(i, next - i));
    i = next;
  }
  return out;
}

namespace {

// toml++ 3.3 reaches an unreachable branch when it asks whether a character of these
// ranges (é, ž, Cyrillic, CJK symbols, Arabic forms) is whitespace, which it asks of
// characters inside values and after keys. So it reads the file with each such
// character moved to its own place in a private-use plane, which it classifies alike
// (not whitespace, no key character), and what it hands back is moved back. Columns
// count characters, so they stay.
struct CodeRange {
  char32_t first;
  char32_t last;
};
constexpr std::array<CodeRange, 4> unclassified{
    {{0xA1, 0x499}, {0x2C5E, 0x2FFF}, {0x3001, 0x3057}, {0xFB26, 0xFEFE}}};
constexpr char32_t moved_base = 0xF0000;

bool is_unclassified(char32_t code) {
  return std::any_of(unclassified.begin(), unclassified.end(),
                     [&](const CodeRange& r) { return code >= r.first && code <= r.last; });
}

// The original of the moved character that `text` begins with, if it begins with one.
std::optional<char32_t> moved_at(std::string_view text) {
  const std::optional<Utf8Character> character = utf8_character(text);
  if (!character || character->length != 4 || character->code < moved_base ||
      !is_unclassified(character->code - moved_base))
    return std::nullopt;
  return character->code - moved_base;
}

}  // namespace

std::string moved_out(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::size_t i = 0; i < bytes.size();) {
    const std::optional<Utf8Character> character = utf8_character(bytes.substr(i));
    if (character && character->length > 1 && is_unclassified(character->code)) {
      append_utf8(moved_base + character->code, out);
      i += character->length;
    } else {
      out += bytes[i];
      ++i;
    }
  }
  return out;
}

std::string moved_back(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (const auto original = moved_at(text.substr(i))) {
      append_utf8(*original, out);
      i += 4;
    } else {
      out += text[i];
      ++i;
    }
  }
  return out;
}

std::optional<TractError> unmovable(std::string_view bytes) {
  TextPosition at;
  for (std::size_t i = 0; i < bytes.size(); i = utf8_next(bytes, i)) {
    if (moved_at(bytes.substr(i)))
      return TractError{at,
                        "Error while parsing: a private-use character of plane 15 that this reader "
                        "uses for its own"};
    if (bytes[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return std::nullopt;
}

float nearest_single(std::string_view written, double parsed) {
  std::string digits;
  for (const char c : written) {
    if (c == '_') continue;
    if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+') {
      digits += c;
    } else {
      break;
    }
  }
  if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
  float value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc{} || end != digits.data() + digits.size()) return static_cast<float>(parsed);
  return value;
}

}  // namespace acrewise::whatif::inputs
