#pragma once
// ASCII character classes and case folding for every layer: typed answers, crop names
// and format texts are compared the same way whatever the locale, and only the letters
// a to z change case.

namespace acrewise::ascii {

constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// a-z to A-Z; every other byte is left alone.
constexpr char to_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace acrewise::ascii
