/*
 * Decodes and encodes UTF-8 one character at a time. utf8_character() holds all the rules of form;
 * utf8_next() and is_utf8() walk a text through it and differ only at a fault, where the one steps
 * a byte on and the other gives up. append_utf8() is the way back.
 */
#include "whatif/analysis/utf8.hpp"

#include <cassert>

namespace acrewise::whatif {

std::optional<Utf8Character> utf8_character(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return Utf8Character{lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  // 0xC0 and 0xC1 could only begin overlong forms, 0xF5 and above codes past U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return std::nullopt;
  }
  // Must come before the loop, which reads text[k] up to `length` without a further check.
  if (length > text.size()) return std::nullopt;
  // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0u) != 0x80u) return std::nullopt;
    code = (code << 6) | (next & 0x3Fu);
  }
  // The smallest code that needs each length, indexed by that length. E0 80 AF decodes to 0x2F,
  // below 0x800, so it is refused as overlong.
  constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return std::nullopt;
  return Utf8Character{code, length};
}

std::size_t utf8_next(std::string_view text, std::size_t at) {
  assert(at < text.size());
  const std::optional<Utf8Character> character = utf8_character(text.substr(at));
  return at + (character ? character->length : 1);
}

bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Utf8Character> character = utf8_character(text.substr(at));
    if (!character) return false;
    at += character->length;
  }
  return true;
}

// The lead byte takes the top bits and each later byte six more: 0x20AC gives E2, 82, AC.
void append_utf8(char32_t code, std::string& out) {
  assert(code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF));
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace acrewise::whatif
