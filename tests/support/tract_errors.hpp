#pragma once
// The error lines of a tract file's text, for the tests of the tract reader: each as
// the command writes it, of a file named "t.toml".

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "whatif/inputs/tract_file.hpp"

namespace acrewise::whatif::inputs::test_errors {

// A file reads to a tract exactly when it has no error.
inline std::vector<std::string> error_lines(std::string_view bytes) {
  const TractReading reading = read_tract("t.toml", bytes);
  EXPECT_EQ(reading.tract.has_value(), reading.errors.empty());
  std::vector<std::string> lines;
  for (const TractError& error : reading.errors)
    lines.push_back(error_line("t.toml", error));
  return lines;
}

}  // namespace acrewise::whatif::inputs::test_errors
