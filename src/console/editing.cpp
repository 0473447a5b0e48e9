#include "console/editing.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace acrewise::console {
namespace {

constexpr int max_field = 64;  // widths are bounded by the format scanner
// A real is taken to this many significant digits before it is edited.
constexpr int significant_digits = 16;

__extension__ typedef unsigned __int128 uint128;  // a GNU extension of g++ and clang++

constexpr std::uint64_t power_of_ten(int n) {
  std::uint64_t p = 1;
  while (n-- > 0)
    p *= 10;
  return p;
}

constexpr std::uint64_t pow10_table[] = {
    power_of_ten(0),  power_of_ten(1),  power_of_ten(2),  power_of_ten(3),  power_of_ten(4),
    power_of_ten(5),  power_of_ten(6),  power_of_ten(7),  power_of_ten(8),  power_of_ten(9),
    power_of_ten(10), power_of_ten(11), power_of_ten(12), power_of_ten(13), power_of_ten(14),
    power_of_ten(15), power_of_ten(16), power_of_ten(17), power_of_ten(18), power_of_ten(19)};

// A positive magnitude taken to 16 significant digits: 0.D times ten to the power
// `exponent`, where D are the 16 digits of `digits` (10^15 <= digits < 10^16).
struct Significand {
  std::uint64_t digits;
  int exponent;
};

// The magnitude exactly as value = M * 2^E, scaled by 10^p in 128-bit integers and
// rounded to nearest, ties to even, as std::to_chars rounds. Covers 1e-7 <= v < 1e16,
// every value the program shows; false for the rest.
bool significand_exactly(double magnitude, Significand& result) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // zero and the subnormals
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int binary_exponent = biased - 1075;
  // 2^k <= v < 2^(k+1) puts the decimal exponent at floor(k log10 2) + 1 or one more.
  const int k = binary_exponent + 52;
  int exponent = ((k * 78913) >> 18) + 1;
  for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
    const int p = significant_digits - exponent;  // v * 10^p has 16 digits before the point
    if (p < 0 || p > 22) return false;            // 10^22 * M stays below 2^128
    uint128 scaled = static_cast<uint128>(mantissa);
    scaled *= p > 19 ? pow10_table[p - 19] : 1;
    scaled *= pow10_table[p > 19 ? 19 : p];
    std::uint64_t digits = 0;
    bool up = false;
    if (binary_exponent >= 0) {
      if (binary_exponent > 11) return false;
      const uint128 whole = scaled << binary_exponent;
      if (whole >= power_of_ten(significant_digits)) continue;
      digits = static_cast<std::uint64_t>(whole);
    } else {
      const int shift = -binary_exponent;
      if (shift > 127) return false;
      const uint128 whole = scaled >> shift;
      if (whole >= power_of_ten(significant_digits)) continue;
      digits = static_cast<std::uint64_t>(whole);
      const uint128 rest = scaled - (whole << shift);
      const uint128 half = static_cast<uint128>(1) << (shift - 1);
      up = rest > half || (rest == half && (digits & 1) != 0);
    }
    if (digits < power_of_ten(significant_digits - 1))
      return false;  // cannot happen: the estimate is never high
    if (up && ++digits == power_of_ten(significant_digits)) {
      digits = power_of_ten(significant_digits - 1);
      ++exponent;
    }
    result = {digits, exponent};
    return true;
  }
  return false;
}

// The general route: d.ddddddddddddddde+XX, the 16 digits rounded to nearest.
Significand significand_by_to_chars(double magnitude) {
  char scientific[32];
  const auto end = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                 std::chars_format::scientific, significant_digits - 1)
                       .ptr;
  std::uint64_t digits = static_cast<std::uint64_t>(scientific[0] - '0');
  const char* p = scientific + 2;  // past the point
  for (; *p != 'e'; ++p)
    digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
  ++p;
  int exponent = 0;
  std::from_chars(*p == '+' ? p + 1 : p, end, exponent);
  return {digits, exponent + 1};
}

void fill_overflow(unsigned width, char* field) {
  std::memset(field, '*', width);
}

void right_justify(const char* text, unsigned length, unsigned width, char* field) {
  if (length > width) {
    fill_overflow(width, field);
    return;
  }
  std::memset(field, ' ', width - length);
  std::memcpy(field + (width - length), text, length);
}

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Copies n <= 16 bytes in at most two overlapping moves of a fixed size: for a few
// bytes a library call costs more than the copy.
void copy_short(char* to, const char* from, unsigned n) {
  if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (unsigned i = 0; i < n; ++i)
      to[i] = from[i];
  }
}

// The common case, a value below 10^9 in units of the last decimal (10^7 for a
// single, which keeps 7 digits), edited without going through the 16 digits: the
// value times 10^d exactly, in 128-bit integers, rounded half up. Taking the value to
// 16 digits first moves it by less than half a unit of the 16th digit (at most
// 5e-8 units of the last decimal here), which can change the result only by lifting
// a fraction just below one half to exactly one half; those values are left to the
// general route. Returns false for them and for everything outside the range.
bool edit_common(double value, bool single_item, unsigned width, unsigned decimals, char* field) {
  if (decimals > 4) return false;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t units = 0;  // the value in units of the last decimal, rounded half up
  if (biased != 0 || (bits << 1) != 0) {
    if (biased == 0) return false;    // subnormals
    const int shift = 1075 - biased;  // value = mantissa / 2^shift
    if (shift < 1 || shift > 120) return false;
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const std::uint64_t unit = pow10_table[decimals];
    uint128 whole = 0;
    uint128 fraction = 0;
    if (shift <= 50) {
      // From 4 up, in 64 bits: the whole part of the value times 10^d, and the bits
      // below the point times 10^d (below 2^64).
      const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
      const std::uint64_t below = (mantissa & mask) * unit;
      whole = (mantissa >> shift) * unit + (below >> shift);
      fraction = below & mask;
    } else {
      const uint128 scaled = static_cast<uint128>(mantissa) * unit;  // below 2^67
      whole = scaled >> shift;
      fraction = scaled - (whole << shift);
    }
    if (whole >= (single_item ? 9999999u : 999999999u)) return false;
    const uint128 half = static_cast<uint128>(1) << (shift - 1);
    // Below one half by at most 2^-23 of a unit: the 16 digits may round it up to the half.
    if (fraction < half && half - fraction <= (half >> 22)) return false;
    units = static_cast<std::uint64_t>(whole) + (fraction >= half ? 1 : 0);
  }
  const bool shown_negative = negative && units != 0;  // zero has no sign
  // The places the field leaves for the digits before the point; a value below 1 has none.
  const int places =
      static_cast<int>(width) - 1 - static_cast<int>(decimals) - (shown_negative ? 1 : 0);
  const int all_places = places + static_cast<int>(decimals);  // units is below 10^9
  if (places < 0 || (all_places < 9 && units >= pow10_table[all_places])) {
    fill_overflow(width, field);
    return true;
  }
  // Blanks first, then the characters right to left straight into the field: a field
  // put together elsewhere and copied in stalls on reading back the bytes just stored.
  if (width <= 16) {
    copy_short(field, "                ", width);
  } else {
    std::memset(field, ' ', width);
  }
  char* at = field + width;
  unsigned j = decimals;
  for (; j >= 2; j -= 2, units /= 100) {
    at -= 2;
    std::memcpy(at, digit_pairs + 2 * (units % 100), 2);
  }
  if (j == 1) {
    *--at = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  *--at = '.';
  for (; units >= 10; units /= 100) {
    at -= 2;
    std::memcpy(at, digit_pairs + 2 * (units % 100), 2);
  }
  if (units != 0) *--at = static_cast<char>('0' + units);
  if (shown_negative) *--at = '-';
  return true;
}

}  // namespace

void edit_real(double value, bool single_item, unsigned width, unsigned decimals, char* field) {
  if (edit_common(value, single_item, width, decimals, field)) return;
  if (!std::isfinite(value)) {
    fill_overflow(width, field);
    return;
  }
  // The value shown is kept times ten to the power e - keep.
  std::uint64_t kept = 0;
  int keep = 0;
  int e = 0;
  const bool negative = std::signbit(value);
  if (value != 0) {
    const double magnitude = std::fabs(value);
    Significand s{};
    if (!significand_exactly(magnitude, s)) s = significand_by_to_chars(magnitude);
    e = s.exponent;

    // Rounded half up at the last decimal shown, within the digits an item keeps.
    keep = static_cast<int>(decimals) + e;
    const int cap = single_item ? 7 : significant_digits;
    if (keep > cap) keep = cap;
    if (keep >= significant_digits) {
      kept = s.digits;
      keep = significant_digits;
    } else if (keep >= 0) {
      const std::uint64_t unit = pow10_table[significant_digits - keep];
      kept = s.digits / unit;
      if (s.digits % unit >= unit / 2) ++kept;
      if (kept == pow10_table[keep]) {  // the carry made a new leading digit
        kept = 1;
        keep = 1;
        ++e;
      }
    }
  }
  const bool zero = kept == 0;
  if (zero) e = 0;

  const int integer_places = e > 0 ? e : 0;
  const int length = (negative && !zero ? 1 : 0) + integer_places + 1 + static_cast<int>(decimals);
  if (length > static_cast<int>(width) || length > max_field) {
    fill_overflow(width, field);
    return;
  }
  // Right to left: zeros below the digits kept, the digits, then zeros up to the point.
  int low_zeros = zero ? 0 : static_cast<int>(decimals) + e - keep;
  auto next_digit = [&] {
    if (low_zeros > 0) {
      --low_zeros;
      return '0';
    }
    const auto digit = static_cast<char>('0' + kept % 10);
    kept /= 10;
    return digit;
  };
  char* at = field + width;
  for (unsigned j = 0; j < decimals; ++j)
    *--at = next_digit();
  *--at = '.';
  for (int i = 0; i < integer_places; ++i)
    *--at = next_digit();
  if (negative && !zero) *--at = '-';
  std::memset(field, ' ', static_cast<std::size_t>(at - field));
}

void edit_integer(std::int16_t value, unsigned width, char* field) {
  char text[8];
  int at = sizeof text;
  int magnitude = value < 0 ? -static_cast<int>(value) : value;
  do {
    text[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text[--at] = '-';
  right_justify(text + at, static_cast<unsigned>(sizeof text - at), width, field);
}

}  // namespace acrewise::console
