#pragma once
// The one reader of UTF-8 in the companion, for the tract reader, the checks of names,
// the escaping of file names and the layouts' cuts alike. A character is well formed
// only in its shortest form, below U+D800 or above U+DFFF (no surrogate), and at most
// U+10FFFF; any other byte is a fault, which the callers show or refuse byte by byte.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace acrewise::whatif {

struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 0;  // 1 to 4 bytes
};

// The character that `text` begins with; none when it is empty or does not begin with
// a well-formed character (a stray or missing continuation byte, an overlong form, a
// surrogate, a code past U+10FFFF).
std::optional<Utf8Character> utf8_character(std::string_view text);

// Where the character after the one at `at` begins: past a well-formed character, or a
// byte on where there is a fault, so that a byte that is no UTF-8 counts as one
// character (as it is shown, \xHH). REQUIRES: at < text.size().
std::size_t utf8_next(std::string_view text, std::size_t at);

// Whether all of `text` is well-formed characters.
bool is_utf8(std::string_view text);

// `code` as UTF-8 at the end of `out`. REQUIRES: a character, no surrogate, at most
// U+10FFFF.
void append_utf8(char32_t code, std::string& out);

}  // namespace acrewise::whatif
