#pragma once
// An input file read whole, as the companion replays or reads it: from a path, or
// standard input for "-", with the cause of a failure for one line on standard error.

#include <cstddef>
#include <string>
#include <string_view>

namespace acrewise::whatif {

// Far beyond any answer or tract file; a longer one is refused rather than read into
// memory.
inline constexpr std::size_t max_answer_file = 64 << 20;

// Reads the file at `path` ("-": standard input) into `bytes`. False, with `error`
// holding the cause ("No such file or directory"), when it cannot be read; `kind`
// names what it should have been where it is too long ("a tract file").
bool read_answer_file(const std::string& path, std::string& bytes, std::string& error,
                      std::string_view kind = "an answer file");

}  // namespace acrewise::whatif
