/*
 * Turns a name's raw bytes into text by walking it one UTF-8 character at a time. Both public
 * functions share one escaping loop: shown_name always runs it with control characters escaped,
 * while json_name scans first and enters it only for a backslash or an invalid byte.
 */
#include "whatif/analysis/name_text.hpp"

#include <optional>

#include "whatif/analysis/utf8.hpp"

namespace acrewise::whatif {
namespace {

// The length of the character at the start of `text`, 0 when it is none.
std::size_t character_length(std::string_view text) {
  const std::optional<Utf8Character> character = utf8_character(text);
  return character ? character->length : 0;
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
    // No valid character starts here, so this one byte is escaped and decoding resumes at the
    // next.
    if (length == 0) {
      append_hex(byte, out);
      ++i;
      continue;
    }
    if (length > 1) {
      // C1 controls are characters of their own in UTF-8.
      const auto second = static_cast<unsigned char>(name[i + 1]);
      // U+0080 to U+009F are encoded as 0xC2 and then 0x80 to 0x9F, so U+0085 comes out as
      // \xc2\x85.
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
    // Doubled whatever `controls` is, so a name with a typed \xff stays apart from one with the
    // byte 0xff.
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
    if (length == 0 || name[i] == '\\') return escaped(name, false);
    i += length;
  }
  return std::string(name);
}

}  // namespace acrewise::whatif
