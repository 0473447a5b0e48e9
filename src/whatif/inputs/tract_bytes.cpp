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

namespace {

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits in groups of three after the first one to three, `separator` between them.
bool grouped(std::string_view digits, char separator) {
  const std::size_t first = digits.find(separator);
  if (first == std::string_view::npos || first == 0 || first > 3) return false;
  if (!all_digits(digits.substr(0, first))) return false;
  for (std::size_t at = first; at < digits.size(); at += 4)
    if (digits[at] != separator || digits.size() - at < 4 || !all_digits(digits.substr(at + 1, 3)))
      return false;
  return (digits.size() - first) % 4 == 0;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Takes `sign` off the start (or the end) of `text`, blanks beside it too.
bool take_prefix(std::string_view& text, std::string_view sign) {
  if (!text.starts_with(sign)) return false;
  text = trimmed(text.substr(sign.size()));
  return true;
}
bool take_suffix(std::string_view& text, std::string_view sign) {
  if (!text.ends_with(sign)) return false;
  text = trimmed(text.substr(0, text.size() - sign.size()));
  return true;
}

// The dollar, the euro and the pound, in UTF-8.
constexpr std::array<std::string_view, 3> currencies{"$", "\xe2\x82\xac", "\xc2\xa3"};

// The character count before byte `end` of `line`: a TOML column less one.
std::uint32_t characters(std::string_view line, std::size_t end) {
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < end && i < line.size(); i = utf8_next(line, i))
    ++count;
  return count;
}

}  // namespace

std::optional<PlainNumber> plain_number(std::string_view value) {
  std::string_view body = trimmed(value);
  bool negative = false;
  bool signed_ = false;
  const auto take_sign = [&] {
    if (signed_ || body.empty() || (body[0] != '-' && body[0] != '+')) return;
    negative = body[0] == '-';
    signed_ = true;
    body = trimmed(body.substr(1));
  };
  take_sign();
  std::vector<std::string> left_out;
  for (const std::string_view currency : currencies) {
    if (take_prefix(body, currency) || take_suffix(body, currency)) {
      left_out.push_back("the " + std::string(currency));
      break;
    }
  }
  if (take_suffix(body, "%")) left_out.emplace_back("the %");
  take_sign();  // after the currency sign: "$-5"
  const std::size_t point = body.find('.');
  const std::string_view whole = body.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  if (point != std::string_view::npos && !all_digits(decimals)) return std::nullopt;
  std::string digits;
  if (all_digits(whole)) {
    digits = whole;
  } else if (grouped(whole, ',') || grouped(whole, ' ')) {
    const char separator = grouped(whole, ',') ? ',' : ' ';
    std::copy_if(whole.begin(), whole.end(), std::back_inserter(digits),
                 [&](char c) { return c != separator; });
    const bool one = std::count(whole.begin(), whole.end(), separator) == 1;
    left_out.emplace_back(separator == ',' ? (one ? "the comma" : "the commas")
                                           : (one ? "the blank" : "the blanks"));
  } else if (point == std::string_view::npos && std::count(whole.begin(), whole.end(), ',') == 1) {
    // A decimal comma: "2,5" for 2.5.
    const std::size_t comma = whole.find(',');
    if (!all_digits(whole.substr(0, comma)) || !all_digits(whole.substr(comma + 1)))
      return std::nullopt;
    std::string number = negative ? "-" : "";
    number.append(whole.substr(0, comma)).append(".").append(whole.substr(comma + 1));
    return PlainNumber{std::move(number), std::move(left_out), true};
  } else {
    return std::nullopt;
  }
  if (left_out.empty()) return std::nullopt;
  std::string number = negative ? "-" : "";
  number += digits;
  if (point != std::string_view::npos) number.append(".").append(decimals.empty() ? "0" : decimals);
  return PlainNumber{std::move(number), std::move(left_out), false};
}

std::string PlainNumber::change(std::string_view also) const {
  std::vector<std::string> out = left_out;
  if (!also.empty()) out.emplace_back(also);
  std::string words;
  for (std::size_t i = 0; i < out.size(); ++i)
    words += (i == 0 ? "" : i + 1 == out.size() ? " and " : ", ") + out[i];
  if (!decimal_comma) return "without " + words;
  return "with a point for the decimals" + (words.empty() ? "" : ", without " + words);
}

std::optional<std::string> plain_syntax_error(std::string_view bytes, TextPosition at,
                                              std::string_view description) {
  // The line of the error, without its line end.
  std::size_t start = 0;
  for (std::uint32_t line = 1; line < at.line; ++line) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
  std::string_view line = bytes.substr(start, bytes.find('\n', start) - start);
  if (line.ends_with('\r')) line.remove_suffix(1);
  const std::size_t equals = line.find('=');
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : trimmed(line.substr(equals + 1));
  const bool string = description.find("string") != std::string_view::npos;
  // A string still open where the file ends, or where its line does.
  if (string && description.find("end-of-file") != std::string_view::npos)
    return std::string(
        "a string is not closed before the end of the file: end it with the quotes it begins "
        "with");
  if (string && characters(line, line.size()) + 1 <= at.column) {
    const std::string_view quote = value.substr(0, 1);
    if (quote != "\"" && quote != "'") return std::nullopt;
    std::string message = "the string is not closed: end it with ";
    return message.append(quote).append(" before the line ends");
  }
  // A number as people write one, with the parser's error inside its value.
  if (equals == std::string_view::npos || at.column <= characters(line, equals) + 1)
    return std::nullopt;
  std::string_view written = value.substr(0, value.find('#'));
  written = trimmed(written);
  const std::optional<PlainNumber> plain = plain_number(written);
  if (!plain) return std::nullopt;
  // Appended, not joined with +, which g++ 12 at -O3 warns of falsely (-Wrestrict).
  std::string message = "`";
  message.append(shown(trimmed(line.substr(0, equals)))).append(" = ").append(shown(written));
  message.append("` is no number in TOML: write ").append(plain->number).append(", ");
  return message.append(plain->change());
}

}  // namespace acrewise::whatif::inputs
