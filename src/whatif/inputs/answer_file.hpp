#pragma once
// An answer file read whole, as the companion replays it: from a path, or standard input
// for "-", with the cause of a failure for one line on standard error.

#include <cstddef>
#include <string>

namespace acrewise::whatif {

// Far beyond any answer file; a longer one is refused rather than read into memory.
inline constexpr std::size_t max_answer_file = 64 << 20;

// Reads the file at `path` ("-": standard input) into `bytes`. False, with `error`
// holding the cause ("No such file or directory"), when it cannot be read.
bool read_answer_file(const std::string& path, std::string& bytes, std::string& error);

}  // namespace acrewise::whatif
