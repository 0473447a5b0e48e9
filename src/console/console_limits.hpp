#pragma once
// The console's limits, each defined once: the format scanner, the editors and the
// engine's buffers take their bounds from here.

#include <cstddef>

// The output buffer's size is a build-time setting (-DACREWISE_OUTPUT_BUFFER_SIZE=n);
// a small one sends nearly every record across its end.
#ifndef ACREWISE_OUTPUT_BUFFER_SIZE
#define ACREWISE_OUTPUT_BUFFER_SIZE 65536
#endif

namespace acrewise::console {

// Positions of a record that the engine holds at once; a longer record goes out in
// pieces of this many. A literal, nX, Tn and Aw span at most this many positions.
inline constexpr std::size_t max_record = 128;
// The widest F or I field.
inline constexpr std::size_t max_field_width = 64;
// The longest line a read delivers; the rest of a longer line is discarded.
inline constexpr std::size_t max_line = 126;
// The output buffer, sent out before a read (when somebody answers), when full and at
// the end.
inline constexpr std::size_t output_buffer_size = ACREWISE_OUTPUT_BUFFER_SIZE;
// What one read of the device may deliver; lines are taken from it.
inline constexpr std::size_t input_buffer_size = std::size_t{1} << 16;

static_assert(max_field_width <= max_record, "an F or I field fits in a record");
static_assert(output_buffer_size > 0, "the output buffer holds at least one byte");

}  // namespace acrewise::console
