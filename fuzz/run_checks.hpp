#pragma once
// The properties that every whole run must have, whatever its input: it ends with
// the end message (or the pause report), its output does not depend on how the input
// arrives or whether anybody answers, its recording gives the same run again, it
// writes a bounded amount per byte it reads, a failed write ends it, and a failed read
// ends it as the end of the input there would, but is reported. Shared by the fuzz
// target and the regression tests.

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

// The engine on records that no screen text of the program makes: the lines of
// `input` as text items (the first byte of each choosing the layout), far past the
// longest record and through any fill of the output buffer. Their bytes are compared
// with what the carriage-control rules say, worked out here; returns what differs,
// or an empty string.
std::string check_records(std::string_view input);

}  // namespace acrewise::fuzz
