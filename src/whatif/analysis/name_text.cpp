/*
 * Turns the raw bytes of a name into text, rewriting what is unprintable or not UTF-8 as backslash
 * escapes. Both public functions walk the name by the length that character_length gives, where 0
 * marks a byte to be escaped alone. shown_name runs escaped with the control escapes on. json_name
 * scans first and copies a name that needs no change, falling back to escaped with them off.
 */
#include "whatif/analysis/name_text.hpp"

#include <cstdint>

namespace acrewise::whatif {
namespace {

// The length of the valid UTF-8 character at the start of `text`, 0 when it is none
// (a stray or missing continuation byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t character_length(std::string_view text) {
  // Reads the first byte unchecked, so `text` must not be empty; both loops call this only while
  // bytes remain.
  const auto byte = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (byte < 0x80) return 1;
  if (byte >= 0xC2 && byte <= 0xDF) {
    length = 2;
    code = byte & 0x1Fu;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    length = 3;
    code = byte & 0x0Fu;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    length = 4;
    code = byte & 0x07u;
  } else {
    return 0;
  }
  if (length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  // Lead bytes C0 and C1 are already refused above, so only the longer overlong forms remain: E0
  // 80 80 decodes to 0, under 0x800. ED A0 80 decodes to 0xD800, a surrogate.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}

void append_hex(unsigned char byte, std::string& out) {
  static constexpr char hex[] = "0123456789abcdef";
  out += "\\x";
  out += hex[byte >> 4];
  out += hex[byte & 15];
}

std::string escaped(std::string_view name, bool controls) {
  std::string out;
  out.reserve(name.size());
  std::size_t i = 0;
  while (i < name.size()) {
    const auto byte = static_cast<unsigned char>(name[i]);
    const std::size_t length = character_length(name.substr(i));
    // Only one byte is consumed, so a character cut short, E2 82, becomes \xe2\x82 in two passes.
    if (length == 0) {
      append_hex(byte, out);
      ++i;
      continue;
    }
    if (length > 1) {
      // C1 controls are characters of their own in UTF-8.
      const auto second = static_cast<unsigned char>(name[i + 1]);
      if (controls && byte == 0xC2 && second < 0xA0) {
        append_hex(byte, out);
        append_hex(second, out);
      } else {
        out.append(name.substr(i, length));
      }
      i += length;
      continue;
    }
    ++i;
    if (byte == '\\') {
      out += "\\\\";
    } else if (controls && byte == '\t') {
      out += "\\t";
    } else if (controls && byte == '\n') {
      out += "\\n";
    } else if (controls && byte == '\r') {
      out += "\\r";
    } else if (controls && (byte < 0x20 || byte == 0x7f)) {
      append_hex(byte, out);
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace

std::string shown_name(std::string_view name) {
  return escaped(name, true);
}

std::string json_name(std::string_view name) {
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = character_length(name.substr(i));
    // A backslash left single could pass for the start of an escape, so it forces the rewrite too.
    if (length == 0 || name[i] == '\\') return escaped(name, false);
    i += length;
  }
  return std::string(name);
}

}  // namespace acrewise::whatif
