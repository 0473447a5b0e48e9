#include "console/editing.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace acrewise::console {
namespace {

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

// Blanks a field in fixed moves that overlap at need: for a few bytes a library
// call costs more than the stores, and the usual route then needs no registers kept
// across a call.
void blank(char* field, unsigned width) {
  constexpr char blanks[] = "        ";
  if (width >= 8) {
    std::memcpy(field, blanks, 8);
    for (unsigned at = 8; at + 8 < width; at += 8)
      std::memcpy(field + at, blanks, 8);
    std::memcpy(field + width - 8, blanks, 8);
  } else if (width >= 4) {
    std::memcpy(field, blanks, 4);
    std::memcpy(field + width - 4, blanks, 4);
  } else {
    for (unsigned at = 0; at < width; ++at)
      field[at] = ' ';
  }
}

// The usual field, up to 3 decimals: the value in units of its last decimal, below
// 10^9 (10^7 for a single, which keeps 7 digits), worked out without the 16 digits:
// the value is M / 2^shift with M below 2^53, so M times 10^d stays below 2^63 and
// the value times 10^d is exact in 64-bit integers; it is rounded half up. Taking the
// value to 16 digits first moves it by less than half a unit of the 16th digit (at
// most 5e-8 units of the last decimal here), which can change the result only by
// lifting a fraction just below one half to exactly one half; those values are left
// to the long route. False for them, the subnormals and everything outside the range.
bool units_exactly(double value, bool single_item, unsigned decimals, std::uint32_t& units) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction_bits = bits & ((std::uint64_t{1} << 52) - 1);
  if (decimals > 3) return false;
  if (biased == 0) {
    units = 0;
    return fraction_bits == 0;
  }
  const int shift = 1075 - biased;
  if (shift < 1) return false;  // 2^52 and more
  if (shift >= 64) {            // below 2^-11: under half a unit of the third decimal
    units = 0;
    return true;
  }
  const std::uint64_t scaled = (fraction_bits | (std::uint64_t{1} << 52)) * pow10_table[decimals];
  const std::uint64_t whole = scaled >> shift;
  if (whole >= (single_item ? 9999999u : 999999999u)) return false;
  const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  // Below one half by at most 2^-23 of a unit: the 16 digits may round it up to the half.
  if (rest < half && half - rest <= (half >> 22)) return false;
  units = static_cast<std::uint32_t>(whole) + (rest >= half ? 1 : 0);
  return true;
}

// Writes `units` units of the last decimal into the field: the digits before the
// point (none for a value below 1), the point, the decimals, a minus sign in front;
// asterisks when they do not fit. Right to left, two digits at a time.
void put_units(std::uint32_t units, bool negative, unsigned width, unsigned decimals, char* field) {
  const int places = static_cast<int>(width) - 1 - static_cast<int>(decimals) - (negative ? 1 : 0);
  const int all_places = places + static_cast<int>(decimals);  // units is below 10^10
  if (places < 0 || (all_places < 10 && units >= pow10_table[all_places])) {
    fill_overflow(width, field);
    return;
  }
  blank(field, width);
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
  if (negative) *--at = '-';
}

// Every other value: through its 16 significant digits. Kept out of line, so that the
// usual route does not pay for its registers.
[[gnu::noinline]] void edit_real_long(double value, bool single_item, unsigned width,
                                      unsigned decimals, char* field) {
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
  if (length > static_cast<int>(width)) {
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

}  // namespace

void edit_real(double value, bool single_item, unsigned width, unsigned decimals, char* field) {
  std::uint32_t units = 0;
  if (units_exactly(value, single_item, decimals, units)) {
    put_units(units, units != 0 && std::signbit(value), width, decimals, field);
  } else {
    edit_real_long(value, single_item, width, decimals, field);
  }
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

void edit_text(std::string_view text, unsigned width, char* field) {
  if (text.size() >= width) {
    std::memcpy(field, text.data(), width);
    return;
  }
  const std::size_t blanks = width - text.size();
  std::memset(field, ' ', blanks);
  if (!text.empty()) std::memcpy(field + blanks, text.data(), text.size());
}

}  // namespace acrewise::console
