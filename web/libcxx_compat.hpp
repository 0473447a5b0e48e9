#pragma once
// What the libc++ of Debian's emscripten lacks of the C++20 library that the program
// uses: std::bit_cast, the floating-point std::to_chars (with a format and a precision,
// in its shortest form, and shortest in fixed notation) and std::from_chars for a
// double and a float. The WebAssembly build includes this header before every source;
// where the library has them (every other build), it adds nothing.

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>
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

namespace acrewise_compat {
// `scientific`, printf's %e form of a finite number, in fixed notation: its digits with
// as many zeros as its exponent needs.
inline int fixed_from_scientific(const char* scientific, char (&fixed)[400]) {
  const char* mantissa = scientific[0] == '-' ? scientific + 1 : scientific;
  const char* exponent_mark = std::strchr(mantissa, 'e');
  const int exponent = std::atoi(exponent_mark + 1);
  char significant[17];
  int count = 0;
  for (const char* c = mantissa; c < exponent_mark; ++c)
    if (*c != '.') significant[count++] = *c;

  int length = 0;
  if (scientific[0] == '-') fixed[length++] = '-';
  if (exponent < 0) {
    fixed[length++] = '0';
    fixed[length++] = '.';
    for (int i = 0; i < -exponent - 1; ++i)
      fixed[length++] = '0';
    for (int i = 0; i < count; ++i)
      fixed[length++] = significant[i];
  } else {
    for (int i = 0; i < count || i <= exponent; ++i) {
      if (i == exponent + 1) fixed[length++] = '.';
      fixed[length++] = i < count ? significant[i] : '0';
    }
  }
  return length;
}
}  // namespace acrewise_compat

namespace std {
// The shortest form: the fewest significant digits that read back as `value` (the
// correctly rounded ones, which are then the nearest), written in fixed or in
// scientific notation, whichever is shorter, fixed on a tie.
inline to_chars_result to_chars(char* first, char* last, double value) {
  char scientific[32];
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    if (std::strtod(scientific, nullptr) == value) break;
  }
  std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
  if (!(value - value == 0)) {  // infinite or not a number: printf's text is the form
    const std::size_t length = std::strlen(scientific);
    if (static_cast<std::ptrdiff_t>(length) > last - first) return {last, errc::value_too_large};
    std::memcpy(first, scientific, length);
    return {first + length, errc{}};
  }
  char fixed[400];
  const int length = acrewise_compat::fixed_from_scientific(scientific, fixed);
  const int scientific_length = static_cast<int>(std::strlen(scientific));
  const char* form = length <= scientific_length ? fixed : scientific;
  const int form_length = length <= scientific_length ? length : scientific_length;
  if (form_length > last - first) return {last, errc::value_too_large};
  std::memcpy(first, form, static_cast<std::size_t>(form_length));
  return {first + form_length, errc{}};
}

// The shortest form in fixed notation (the one the program asks for; any other
// notation gets the shortest form): the fewest decimals that read back as
// `value` (a whole number beyond 2^53 is written in all its exact digits, not rounded
// to the fewest that read back as the library does; nothing of the program writes one).
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  if (format != chars_format::fixed) return to_chars(first, last, value);
  char text[1100];
  for (int decimals = 0; decimals <= 1074; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (std::strtod(text, nullptr) == value || !(value - value == 0)) break;
  }
  const std::size_t length = std::strlen(text);
  if (static_cast<std::ptrdiff_t>(length) > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, errc{}};
}

// A float's shortest form in scientific or fixed notation (the only float forms the
// program asks for): the fewest significant digits that read back as `value`, and in
// fixed notation then zeros to the point.
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  if ((format != chars_format::fixed && format != chars_format::scientific) ||
      !(value - value == 0))
    return to_chars(first, last, static_cast<double>(value), format);
  char scientific[32];
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(scientific, nullptr) == value) break;
  }
  std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
  if (format == chars_format::scientific) {
    const std::size_t length = std::strlen(scientific);
    if (static_cast<std::ptrdiff_t>(length) > last - first) return {last, errc::value_too_large};
    std::memcpy(first, scientific, length);
    return {first + length, errc{}};
  }
  char fixed[400];
  const int length = acrewise_compat::fixed_from_scientific(scientific, fixed);
  if (length > last - first) return {last, errc::value_too_large};
  std::memcpy(first, fixed, static_cast<std::size_t>(length));
  return {first + length, errc{}};
}

}  // namespace std

namespace acrewise_compat {
// Through strtod (strtof for a float: musl's rounds the decimal once, to the nearest
// single), whose decimal point is '.' here whatever the locale, on the longest number
// that the characters begin with (no blanks or '+' before it, as from_chars).
template <class Real>
inline std::from_chars_result from_chars_real(const char* first, const char* last, Real& value) {
  char text[400];
  const std::size_t length =
      std::min<std::size_t>(static_cast<std::size_t>(last - first), sizeof text - 1);
  std::memcpy(text, first, length);
  text[length] = '\0';
  if (length == 0 || text[0] == '+' || text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r'))
    return {first, std::errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  Real read;
  if constexpr (std::is_same_v<Real, float>) {
    read = std::strtof(text, &end);
  } else {
    read = std::strtod(text, &end);
  }
  if (end == text) return {first, std::errc::invalid_argument};
  // Out of range as libstdc++'s from_chars says it: beyond the largest finite value or
  // below the least subnormal one, not merely subnormal (musl sets ERANGE for those too).
  if (errno == ERANGE && (read == 0 || read > std::numeric_limits<Real>::max() ||
                          read < -std::numeric_limits<Real>::max()))
    return {first + (end - text), std::errc::result_out_of_range};
  value = read;
  return {first + (end - text), std::errc{}};
}
}  // namespace acrewise_compat

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return acrewise_compat::from_chars_real(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return acrewise_compat::from_chars_real(first, last, value);
}
}  // namespace std
#endif
