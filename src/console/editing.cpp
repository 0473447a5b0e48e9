#include "console/editing.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace acrewise::console {
namespace {

constexpr int max_field = 64;  // widths are bounded by the format scanner

void fill_overflow(unsigned width, char* field) { std::memset(field, '*', width); }

void right_justify(const char* text, unsigned length, unsigned width, char* field) {
  if (length > width) {
    fill_overflow(width, field);
    return;
  }
  std::memset(field, ' ', width - length);
  std::memcpy(field + (width - length), text, length);
}

}  // namespace

void edit_real(double value, bool single_item, unsigned width, unsigned decimals, char* field) {
  // The magnitude as 0.D times ten to the power e, D at most 16 significant digits.
  if (!std::isfinite(value)) {
    fill_overflow(width, field);
    return;
  }
  char digits[17];
  int count = 0;
  int e = 0;
  const bool negative = std::signbit(value);
  if (value != 0) {
    char scientific[32];
    // d.ddddddddddddddde+XX: the 16 significant digits rounded to nearest.
    const auto result =
        std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value), std::chars_format::scientific, 15);
    const char* p = scientific;
    digits[count++] = *p++;
    ++p;  // the point
    while (*p != 'e') digits[count++] = *p++;
    ++p;
    int exponent = 0;
    std::from_chars(*p == '+' ? p + 1 : p, result.ptr, exponent);
    e = exponent + 1;
    while (count > 0 && digits[count - 1] == '0') --count;

    int keep = static_cast<int>(decimals) + e;
    const int cap = single_item ? 7 : 16;
    if (keep > cap) keep = cap;
    if (keep < 0) {
      count = 0;
    } else if (count > keep) {
      const bool up = digits[keep] >= '5';
      count = keep;
      if (up) {
        int i = count - 1;
        while (i >= 0 && digits[i] == '9') --i;
        if (i < 0) {
          digits[0] = '1';
          count = 1;
          ++e;
        } else {
          ++digits[i];
          count = i + 1;
        }
      }
    }
  }
  const bool zero = count == 0;
  if (zero) e = 0;

  const int integer_places = e > 0 ? e : 0;
  const int length = (negative && !zero ? 1 : 0) + integer_places + 1 + static_cast<int>(decimals);
  if (length > static_cast<int>(width) || length > max_field) {
    fill_overflow(width, field);
    return;
  }
  char text[max_field];
  int at = 0;
  if (negative && !zero) text[at++] = '-';
  auto digit_at = [&](int place) { return place >= 0 && place < count ? digits[place] : '0'; };
  for (int i = 0; i < integer_places; ++i) text[at++] = digit_at(i);
  text[at++] = '.';
  for (int j = 0; j < static_cast<int>(decimals); ++j) text[at++] = digit_at(e + j);
  right_justify(text, static_cast<unsigned>(at), width, field);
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
