// The sheet's page (declared in sheet_parts.hpp): texts, rules, tables and wrapped text
// at one body size.
#include <algorithm>

#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/sheet_parts.hpp"
#include "whatif/pictures/text_fit.hpp"

namespace acrewise::whatif::sheet_parts {

// Measures before the string is moved on, since placed needs both the words and their size. The
// returned reference is to the newest entry in the layout, so copy what you need from it before
// adding another text.
Text& Page::text(std::string text, const TextStyle& style, double x, double y, double along,
                 Colour colour) {
  const TextSize size = measure_.measure(text, style);
  return placed(std::move(text), style, size, x, y, along, colour);
}

Text& Page::placed(std::string text, const TextStyle& style, TextSize size, double x, double y,
                   double along, Colour colour) {
  layout_.texts.push_back(
      {std::move(text), style, {x - along * size.width, y, size.width, size.height}, colour});
  return layout_.texts.back();
}

void Page::rule(double x0, double x1, double y, double width) {
  layout_.rules.push_back({{x0, y}, {x1, y}, rule_grey, width});
}

std::vector<double> Page::column_widths(const std::vector<Row>& rows, double first_most,
                                        bool uniform) const {
  return column_widths(rows, first_most, uniform, nullptr);
}

// Appends one size per cell, row by row, when sizes is given; table relies on that order. Rows may
// differ in length. Natural widths of 50, 20 and 30 with first_most 40 and uniform set become 40,
// 30 and 30.
std::vector<double> Page::column_widths(const std::vector<Row>& rows, double first_most,
                                        bool uniform, std::vector<TextSize>* sizes) const {
  std::vector<double> widths;
  for (const Row& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) {
      const Cell& cell = row[c];
      const double indent = cell.indent * size_ * 1.2;
      const TextSize size = measure_.measure(cell.text, cell.bold ? bold() : body());
      if (sizes != nullptr) sizes->push_back(size);
      widths[c] = std::max(widths[c], indent + size.width);
    }
  }
  if (!widths.empty()) widths[0] = std::min(widths[0], first_most);
  // The size check also keeps max_element from being dereferenced on an empty range when there is
  // only a first column.
  if (uniform && widths.size() > 1) {
    const double widest = *std::max_element(widths.begin() + 1, widths.end());
    std::fill(widths.begin() + 1, widths.end(), widest);
  }
  return widths;
}

// Gaps lie only between columns: 40, 30 and 30 with a gap of 10 give 120. Without columns, size()
// - 1 would wrap round to a huge number, hence the test.
double Page::table_width(const std::vector<double>& widths, double gap) {
  double width = 0;
  for (double w : widths)
    width += w;
  return widths.empty() ? 0 : width + gap * static_cast<double>(widths.size() - 1);
}

// Needs an entry in aligns for each column of the longest row. Returns the height used, one
// row_height per row.
double Page::table(const std::vector<Row>& rows, const std::vector<Align>& aligns, double x,
                   double y, bool head, double first_most, bool uniform) {
  // Each cell measured once, for the columns' widths and for its place.
  std::vector<TextSize> sizes;
  const std::vector<double> widths = column_widths(rows, first_most, uniform, &sizes);
  const double gap = column_gap();
  const double full = table_width(widths, gap);
  double top = y;
  std::size_t measured = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    const double text_top = top + (row_height() - line_height() * 0.8) / 2;
    if (head && r == 0)
      layout_.shades.push_back({x - gap / 3, top, full + gap * 2 / 3, row_height()});
    double left = x;
    for (std::size_t c = 0; c < row.size(); ++c) {
      const Cell& cell = row[c];
      // Reaches a third of the gap past the column on both sides, so shaded neighbours still have
      // a third of the gap between them.
      if (cell.shaded)
        layout_.shades.push_back({left - gap / 3, top, widths[c] + gap * 2 / 3, row_height()});
      const TextStyle style = cell.bold ? bold() : body();
      const double indent = cell.indent * size_ * 1.2;
      // Only the first column can be narrower than its content, because first_most caps it alone;
      // the indent takes its share of that room.
      std::string shown =
          c == 0 ? elided(cell.text, widths[c] - indent, Cut::End, style, measure_) : cell.text;
      const TextSize size =
          shown == cell.text ? sizes[measured] : measure_.measure(shown, style);  // cut short
      // Advances for cut cells too, or later cells would get the wrong sizes.
      ++measured;
      if (aligns[c] == Align::Right) {
        placed(std::move(shown), style, size, left + widths[c], text_top, 1, cell.colour);
      } else {
        placed(std::move(shown), style, size, left + indent, text_top, 0, cell.colour);
      }
      left += widths[c] + gap;
    }
    top += row_height();
  }
  return top - y;
}

double Page::wrapped(const std::string& words, const TextStyle& style, double x, double y,
                     double width, Colour colour) {
  return lines(wrapped_words(words, width, style, measure_), style, x, y, width, colour);
}

double Page::lines(const std::vector<std::string>& lines, const TextStyle& style, double x,
                   double y, double width, Colour colour) {
  const double step = style.size * 1.45;
  // Returns step itself, as y + step - y could differ slightly by rounding.
  if (lines.size() == 1) {
    text(elided(lines.front(), width, Cut::End, style, measure_), style, x, y, 0, colour);
    return step;
  }
  double top = y;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) top += step;
    text(elided(lines[i], width, Cut::End, style, measure_), style, x, top, 0, colour);
  }
  return top + step - y;
}

// Must keep the same 1.45 spacing as lines, so that room reserved beforehand matches: three lines
// at size 10 take 43.5.
double Page::lines_height(std::size_t count, const TextStyle& style) {
  const double step = style.size * 1.45;
  double top = 0;
  for (std::size_t i = 1; i < count; ++i)
    top += step;
  return count == 0 ? 0 : top + step;
}

double Page::caption(const std::string& title, const std::string& sentence, double x, double y,
                     double width) {
  const TextStyle heading = bold(1.15);
  const Text& head = text(title, heading, x, y);
  const double after = head.box.right() + size_ * 0.6;
  const double head_bottom = head.box.bottom();
  // The sentence goes beside the title only if it fits whole, with the bottoms of both boxes
  // level; otherwise it wraps underneath.
  if (after + width_of(sentence, body()) <= x + width) {
    const double lift = measure_.measure(sentence, body()).height;
    text(sentence, body(), after, head_bottom - lift, 0, muted);
    return line_height() * 1.2;
  }
  return line_height() * 1.2 + wrapped(sentence, body(), x, y + line_height() * 1.2, width, muted);
}

// Breaks only between items, so one wider than the width runs over it. Continuation lines start
// with four spaces, which count towards their width.
double Page::paragraph(const std::string& lead, const std::vector<std::string>& items, double x,
                       double y, double width, bool capital) {
  std::string line = lead;
  double top = y;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string piece = items[i] + (i + 1 < items.size() ? ";" : ".");
    // The punctuation is already added, so piece[0] exists even for an empty item. Only a to z are
    // raised.
    if (capital && i == 0 && piece[0] >= 'a' && piece[0] <= 'z')
      piece[0] = static_cast<char>(piece[0] - 'a' + 'A');
    const std::string longer = line.empty() ? piece : line + " " + piece;
    if (!line.empty() && width_of(longer, body()) > width) {
      text(line, body(), x, top);
      top += line_height();
      line = "    " + piece;
    } else {
      line = longer;
    }
  }
  // The loop draws a line only when the next item overflows it, so the last one is still pending
  // here.
  text(line, body(), x, top);
  return top + line_height() - y;
}

}  // namespace acrewise::whatif::sheet_parts
