#include "whatif/writers/text_layout.hpp"

#include <algorithm>

#include "whatif/analysis/text_fit.hpp"
#include "whatif/analysis/utf8.hpp"

namespace acrewise::whatif {
namespace {

constexpr std::size_t gap = 2;  // blanks between columns

double characters(std::string_view text) {
  return static_cast<double>(character_count(text));
}

// The first `count` characters of `text`, and what is after them.
std::pair<std::string_view, std::string_view> split_at(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (; count > 0 && at < text.size(); --count)
    at = utf8_next(text, at);
  return {text.substr(0, at), text.substr(at)};
}

}  // namespace

void write_wrapped(std::string_view text, std::size_t indent, std::string& out) {
  if (indent + character_count(text) <= text_width) {
    out.append(indent, ' ').append(text).append("\n");
    return;
  }
  std::size_t at = indent;
  // The fewest lines that hold the words, then lines as even as give no more of them,
  // so that no word is left alone on the last.
  const std::size_t room = text_width - indent - gap;
  std::vector<std::string> lines = wrapped_words(text, static_cast<double>(room), characters);
  for (std::size_t even = character_count(text) / lines.size(); even < room; ++even) {
    std::vector<std::string> tried = wrapped_words(text, static_cast<double>(even), characters);
    if (tried.size() == lines.size()) {
      lines = std::move(tried);
      break;
    }
  }
  for (const std::string& line : lines) {
    std::string_view rest = line;
    do {
      const auto [piece, after] = split_at(rest, text_width - at);
      out.append(at, ' ').append(piece).append("\n");
      rest = after;
      at = indent + gap;
    } while (!rest.empty());
  }
}

TextColumns text_columns(std::vector<std::size_t> widths, std::vector<bool> left,
                         std::size_t indent) {
  TextColumns columns{indent, std::move(widths), std::move(left), {}};
  std::vector<std::size_t>& w = columns.widths;
  if (w.empty()) return columns;
  const std::size_t room = text_width - indent;
  // The first column leaves room beside it for the widest figure, and for a name of
  // 16 characters at least; a figure is never cut, a name beside the first may be.
  std::size_t beside = 16;
  for (std::size_t c = 1; c < w.size(); ++c)
    if (!columns.left[c]) beside = std::max(beside, w[c]);
  w[0] = std::min(w[0], room - gap - beside);
  for (std::size_t c = 1; c < w.size(); ++c)
    w[c] = std::min(w[c], room - w[0] - gap);
  // As many columns to a block as fit, then the same blocks evened out where they
  // still fit (7, 7 and 7 columns rather than 10, 10 and 1).
  std::vector<std::size_t> greedy;  // the first column of each block after the first
  std::size_t used = w[0];
  for (std::size_t c = 1; c < w.size(); ++c) {
    if (used + gap + w[c] > room && used > w[0]) {
      greedy.push_back(c);
      used = w[0];
    }
    used += gap + w[c];
  }
  const std::size_t figures = w.size() - 1;
  const std::size_t count = greedy.size() + 1;
  const std::size_t per_block = (figures + count - 1) / std::max<std::size_t>(count, 1);
  bool even = per_block > 0;
  for (std::size_t first = 1; even && first < w.size(); first += per_block) {
    std::size_t width = w[0];
    for (std::size_t c = first; c < std::min(first + per_block, w.size()); ++c)
      width += gap + w[c];
    even = width <= room;
  }
  std::vector<std::size_t> starts;
  if (even) {
    for (std::size_t first = 1 + per_block; first < w.size(); first += per_block)
      starts.push_back(first);
  } else {
    starts = greedy;
  }
  std::vector<std::size_t> block{0};
  for (std::size_t c = 1; c < w.size(); ++c) {
    if (std::find(starts.begin(), starts.end(), c) != starts.end()) {
      columns.blocks.push_back(std::move(block));
      block = {0};
    }
    block.push_back(c);
  }
  columns.blocks.push_back(std::move(block));
  return columns;
}

void append_cell(const TextColumns& columns, std::size_t column, std::string_view text,
                 std::string& line) {
  const std::size_t width = columns.widths[column];
  std::string shown;
  if (character_count(text) > width) {
    shown =
        elided(text, static_cast<double>(width), column == 0 ? Cut::End : Cut::Start, characters);
    text = shown;
  }
  if (column > 0) line.append(gap, ' ');
  const std::size_t padding = width - character_count(text);
  if (columns.left[column]) {
    line.append(text).append(padding, ' ');
  } else {
    line.append(padding, ' ').append(text);
  }
}

void write_rows(const std::vector<std::vector<std::string>>& rows, std::size_t indent,
                std::string& out) {
  std::vector<std::size_t> widths;
  for (const auto& cells : rows) {
    widths.resize(std::max(widths.size(), cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i)
      widths[i] = std::max(widths[i], character_count(cells[i]));
  }
  std::vector<bool> left(widths.size(), false);
  if (!left.empty()) left[0] = true;
  const TextColumns columns = text_columns(std::move(widths), std::move(left), indent);
  write_table(
      columns, rows.size(),
      [&](std::size_t row, std::size_t column) -> std::string_view {
        return column < rows[row].size() ? std::string_view(rows[row][column]) : "";
      },
      out);
}

}  // namespace acrewise::whatif
