#pragma once
// What the libc++ of Debian's emscripten lacks of the C++20 library that the program
// uses: std::bit_cast and the floating-point std::to_chars with a format and a
// precision. The WebAssembly build includes this header before every source; where
// the library has them (every other build), it adds nothing.

#include <bit>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_to_chars)
namespace std {
// Through musl's printf, which edits the exact binary value rounded to nearest as
// to_chars does, and whose decimal point is '.' whatever the locale.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* edit = "%.*g";
  switch (format) {
    case chars_format::scientific:
      edit = "%.*e";
      break;
    case chars_format::fixed:
      edit = "%.*f";
      break;
    case chars_format::hex:
      edit = "%.*a";
      break;
    case chars_format::general:
      break;
  }
  char text[1100];  // the longest fixed form of a double: 309 digits and 767 decimals
  const int length = std::snprintf(text, sizeof text, edit, precision, value);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof text || length > last - first) {
    return {last, errc::value_too_large};
  }
  for (int i = 0; i < length; ++i)
    first[i] = text[i];
  return {first + length, errc{}};
}
}  // namespace std
#endif
