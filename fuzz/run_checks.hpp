#pragma once
// The properties that every whole run must have, whatever its input: it ends with
// the end message (or the pause report), its output does not depend on how the input
// arrives or whether anybody answers, it writes a bounded amount per byte it reads,
// and a failed write ends it. Shared by the fuzz target and the regression tests.

#include <cstddef>
#include <string>
#include <string_view>

namespace acrewise::fuzz {

// The most any run may write between two bytes it reads (or after its last): the
// longest report is a few KiB, so more than this means a loop that does not read.
inline constexpr std::size_t max_output_between_reads = 16 * 1024;

// Runs the program on `input` several ways and returns what went wrong, or an empty
// string when every property holds.
std::string check_whole_run(std::string_view input);

}  // namespace acrewise::fuzz
