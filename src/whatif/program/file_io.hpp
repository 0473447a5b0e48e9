#pragma once
// The what-if command's own output: standard output written whole, its failure named
// for one line on standard error.

#include <string>
#include <string_view>

namespace acrewise::whatif {

// Writes all of `text` to standard output; false, with `error` holding the cause,
// when it cannot.
bool write_standard_output(std::string_view text, std::string& error);

// Writes one line to standard error (nothing to do when that fails).
void write_standard_error(std::string_view line);

}  // namespace acrewise::whatif
