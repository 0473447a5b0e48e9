#pragma once
// The what-if command's files: an answer file read whole (standard input for "-"),
// and its output written to standard output, each failure named for one line on
// standard error.

#include <cstddef>
#include <string>
#include <string_view>

namespace acrewise::whatif {

// Far beyond any answer file; a longer one is refused rather than read into memory.
inline constexpr std::size_t max_answer_file = 64 << 20;

// Reads the file at `path` ("-": standard input) into `bytes`. False, with `error`
// holding the cause ("No such file or directory"), when it cannot be read.
bool read_answer_file(const std::string& path, std::string& bytes, std::string& error);

// Writes all of `text` to standard output; false, with `error` holding the cause,
// when it cannot.
bool write_standard_output(std::string_view text, std::string& error);

// Writes one line to standard error (nothing to do when that fails).
void write_standard_error(std::string_view line);

}  // namespace acrewise::whatif
