#include "whatif/inputs/tract_bytes.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <utility>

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

std::optional<std::string_view> nearest(std::string_view word,
                                        std::span<const std::string_view> known) {
  std::optional<std::string_view> best;
  std::size_t best_distance = 3;
  for (std::string_view candidate : known) {
    const std::size_t distance = edit_distance(word, candidate);
    if (distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

std::string shown(std::string_view text, std::size_t longest) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (out.size() >= longest) {
      out += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      constexpr char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 0xf];
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string_view LineStarts::from(TextPosition at) const {
  if (at.line == 0 || at.line > starts_.size()) return {};
  std::size_t i = starts_[at.line - 1];
  for (std::uint32_t column = 1; column < at.column; ++column) {
    if (i >= bytes_.size() || bytes_[i] == '\n') return {};
    ++i;
    while (i < bytes_.size() && (static_cast<unsigned char>(bytes_[i]) & 0xc0) == 0x80)
      ++i;
  }
  const std::size_t end = std::min(bytes_.find('\n', i), bytes_.size());
  return bytes_.substr(i, end - i);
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

// The character that a well-formed UTF-8 sequence of 1 to 4 bytes at the start of
// `text` encodes, with its length; none for any other byte.
std::optional<std::pair<char32_t, std::size_t>> decoded(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xe0) == 0xc0 ? 2
                             : (lead & 0xf0) == 0xe0 ? 3
                             : (lead & 0xf8) == 0xf0 ? 4
                                                     : 0;
  if (length == 0 || length > text.size()) return std::nullopt;
  char32_t code = length == 1 ? lead : lead & (0x7f >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xc0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3f);
  }
  return std::pair(code, length);
}

void encode(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

// The original of the moved character that `text` begins with, if it begins with one.
std::optional<char32_t> moved_at(std::string_view text) {
  const auto character = decoded(text);
  if (!character || character->second != 4 || character->first < moved_base ||
      !is_unclassified(character->first - moved_base))
    return std::nullopt;
  return character->first - moved_base;
}

}  // namespace

std::string moved_out(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::size_t i = 0; i < bytes.size();) {
    const auto character = decoded(bytes.substr(i));
    if (character && character->second > 1 && is_unclassified(character->first)) {
      encode(moved_base + character->first, out);
      i += character->second;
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
      encode(*original, out);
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
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (moved_at(bytes.substr(i)))
      return TractError{at,
                        "Error while parsing: a private-use character of plane 15 that this reader "
                        "uses for its own"};
    if (bytes[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else if ((static_cast<unsigned char>(bytes[i]) & 0xc0) != 0x80) {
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
