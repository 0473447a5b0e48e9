#pragma once
// The text output's lines within 100 columns, counted in characters: statements
// broken between words with a hanging indent, and tables set in columns two blanks
// apart, split into blocks of columns where they are wider, each block repeating the
// table's first column (the names) and its heading row.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace acrewise::whatif {

constexpr std::size_t text_width = 100;

// `text` after `indent` blanks, broken between words into lines within text_width,
// each line after the first two blanks further in; a word longer than a line is cut
// into lines of its own, so that nothing of it is lost.
void write_wrapped(std::string_view text, std::size_t indent, std::string& out);

// How a table's columns are set: each column's width in characters, whether its cells
// stand flush left (names) or flush right (figures), and the blocks of columns that
// fit text_width after `indent` blanks, each beginning with column 0.
struct TextColumns {
  std::size_t indent = 0;
  std::vector<std::size_t> widths;
  std::vector<bool> left;
  std::vector<std::vector<std::size_t>> blocks;
};

// The columns of cells as wide as `widths` (in characters): a column too wide to stand
// beside the first in a line is narrowed to what is left, and the first, where it
// leaves no room for the widest other column, to what that one leaves; their cells
// are then cut with an ellipsis (the names at their end, the others at their start).
TextColumns text_columns(std::vector<std::size_t> widths, std::vector<bool> left,
                         std::size_t indent);

// The cell `text` set in column `column` at the end of `line`, after its two blanks.
void append_cell(const TextColumns& columns, std::size_t column, std::string_view text,
                 std::string& line);

// Every row of each block in turn, a blank line between blocks; `cell(row, column)` is
// the text of a cell, used before the next is asked for; `after_line()` is called after
// each line is appended.
template <class Cell, class AfterLine>
void write_table(const TextColumns& columns, std::size_t rows, Cell cell, std::string& out,
                 AfterLine after_line) {
  for (std::size_t b = 0; b < columns.blocks.size(); ++b) {
    if (b > 0) out += '\n';
    for (std::size_t row = 0; row < rows; ++row) {
      std::string line(columns.indent, ' ');
      for (const std::size_t column : columns.blocks[b])
        append_cell(columns, column, cell(row, column), line);
      line.erase(line.find_last_not_of(' ') + 1);
      out += line;
      out += '\n';
      after_line();
    }
  }
}
template <class Cell>
void write_table(const TextColumns& columns, std::size_t rows, Cell cell, std::string& out) {
  write_table(columns, rows, cell, out, [] {});
}

// A table of rows of cells, the first column names, the others figures; the widths
// taken from the cells.
void write_rows(const std::vector<std::vector<std::string>>& rows, std::size_t indent,
                std::string& out);

}  // namespace acrewise::whatif
