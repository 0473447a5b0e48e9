#pragma once
// The limits check of the numeric answer reader, and the OPTIONS and LIMITS listings
// that the reply keywords ask for. Each writes its own lines to the console.

#include <cstdint>
#include <span>

#include "console/console.hpp"

namespace acrewise::answers {

enum class LimitsResult : std::uint8_t {
  AllWithin,    // every number lies within its limits; nothing was written
  SomeOutside,  // a line per number out of limits and the re-enter line were written
};

// The one test of a number against its inclusive limits, in single precision.
constexpr bool within_limits(float lower, float value, float upper) {
  return !(lower > value || value > upper);
}

// Holds each of the first `value_count` values against its inclusive limits, in single
// precision, and writes a line for every one outside them.
// REQUIRES: the three spans hold at least `value_count` elements.
LimitsResult check_limits(console::Console& console, std::int16_t value_count,
                          std::span<const float> lower_limits, std::span<const float> values,
                          std::span<const float> upper_limits);

// Lists the reply options whose digit in `availability` (see availability_mask) is set,
// then OPTIONS and LIMITS, which are always available.
void list_options(console::Console& console, std::int32_t availability);

// Lists the limits of the first `value_count` numbers under a two-line heading.
// REQUIRES: both spans hold at least `value_count` elements.
void list_limits(console::Console& console, std::int16_t value_count,
                 std::span<const float> lower_limits, std::span<const float> upper_limits);

}  // namespace acrewise::answers
