#pragma once
// The 80-column reply line that the numeric answer reader examines, addressed by
// column as the user sees it (column 1 is the first character typed).

#include <array>
#include <cstddef>

namespace acrewise::answers {

inline constexpr int reply_columns = 80;

using ReplyLine = std::array<char, reply_columns>;

// A column past the end of the line reads as a blank, so that scans running off the
// line stop on it.
constexpr char column_char(const ReplyLine& line, int column) {
  return column >= 1 && column <= reply_columns ? line[static_cast<std::size_t>(column - 1)] : ' ';
}

constexpr bool is_separator(char c) {
  return c == ' ' || c == ',';
}

}  // namespace acrewise::answers
