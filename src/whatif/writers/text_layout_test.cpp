#include "whatif/writers/text_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace acrewise::whatif {
namespace {

std::string repeated(const std::string& piece, std::size_t times, const std::string& between = "") {
  std::string text;
  for (std::size_t i = 0; i < times; ++i)
    text += (i > 0 ? between : "") + piece;
  return text;
}

TEST(WriteWrapped, WithinTheLineAsEvenAsTheFewestLinesGo) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t indent;
    std::string expected;
  };
  const std::string e_acute = "\xC3\xA9";
  const Case cases[] = {
      {"fits", "abc", 2, "  abc\n"},
      // 99 characters of two bytes each: 198 bytes, one line.
      {"characters, not bytes", repeated(e_acute, 99), 0, repeated(e_acute, 99) + "\n"},
      // 25 words of 4 letters, 124 characters: two lines at the least; at 64 the first
      // holds 13 words and the second the other 12 (at 62 or 63 they would take three).
      {"even lines", repeated("aaaa", 25, " "), 0,
       repeated("aaaa", 13, " ") + "\n  " + repeated("aaaa", 12, " ") + "\n"},
      // A word of 150 characters: 100 on the line, the other 50 on the next, nothing lost.
      {"a word longer than a line", std::string(150, 'x'), 0,
       std::string(100, 'x') + "\n  " + std::string(50, 'x') + "\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    write_wrapped(c.text, c.indent, out);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(TextColumns, BlocksWithinTheLineEachLedByTheFirstColumn) {
  struct Case {
    const char* name;
    std::vector<std::size_t> widths;
    std::vector<bool> left;
    std::size_t indent;
    std::vector<std::size_t> expected_widths;
    std::vector<std::vector<std::size_t>> expected_blocks;
  };
  const Case cases[] = {
      // 5 + 5 x 22 = 115: two blocks at the least, three and two columns evened out.
      {"evened",
       {5, 20, 20, 20, 20, 20},
       {true, false, false, false, false, false},
       0,
       {5, 20, 20, 20, 20, 20},
       {{0, 1, 2, 3}, {0, 4, 5}}},
      // Four to a block would take 5 + 62 + 3 x 12 = 103 in the first: as many as fit.
      {"filled",
       {5, 60, 10, 10, 10, 10, 10, 10},
       std::vector<bool>(8, false),
       0,
       {5, 60, 10, 10, 10, 10, 10, 10},
       {{0, 1, 2, 3}, {0, 4, 5, 6, 7}}},
      // A name of 90 beside a figure of 19 at an indent of 2: the name narrowed to
      // 98 - 2 - 19 = 77, the figure whole.
      {"a long name", {90, 19}, {true, false}, 2, {77, 19}, {{0, 1}}},
      // A file of 200 after a tract of 10: narrowed to the 88 left beside it.
      {"a long file", {10, 200}, {true, true}, 0, {10, 88}, {{0, 1}}},
  };
  for (const Case& c : cases) {
    const TextColumns columns = text_columns(c.widths, c.left, c.indent);
    EXPECT_EQ(columns.widths, c.expected_widths) << c.name;
    EXPECT_EQ(columns.blocks, c.expected_blocks) << c.name;
  }
}

// A cell wider than its column: a name cut at its end, a file at its start, each with
// an ellipsis; the others padded flush left or right.
TEST(TextColumns, CellsCutWhereTheColumnIsNarrower) {
  TextColumns columns;
  columns.widths = {5, 5, 8};
  columns.left = {true, true, false};
  std::string line;
  append_cell(columns, 0, "abcdefghij", line);
  append_cell(columns, 1, "abcdefghij", line);
  append_cell(columns, 2, "$1.00", line);
  EXPECT_EQ(line, "abcd\xE2\x80\xA6  \xE2\x80\xA6ghij     $1.00");
}

}  // namespace
}  // namespace acrewise::whatif
