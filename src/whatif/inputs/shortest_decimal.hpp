#pragma once
// The shortest decimal text of a single-precision value that reads back, as the
// nearest single, to the same value: how tract files and their messages write numbers.

#include <charconv>
#include <string>
#include <system_error>

namespace acrewise::whatif::inputs {

// Plain digits with a point where needed ("0.01", "1000000"), never an exponent;
// locale-free. A negative zero is written "0".
inline std::string shortest_decimal(float value) {
  if (value == 0) value = 0;
  char digits[64];  // the longest fixed form of a float, 3.4e38, has 39 digits
  const std::to_chars_result written =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  if (written.ec != std::errc{}) return "nan";  // unreachable for a finite float
  return std::string(digits, written.ptr);
}

}  // namespace acrewise::whatif::inputs
