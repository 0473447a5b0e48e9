// The pages of a grid too large for a tract's first page (declared in sheet_parts.hpp):
// each with the sheet's heading, a caption saying which part of the grid it holds, the
// table with the yield changes across its top and the price changes down its side, and
// the footer.
#include <algorithm>
#include <string>

#include "whatif/analysis/number_text.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/sheet_parts.hpp"

namespace acrewise::whatif::sheet_parts {
namespace {

// The changes from `first` to `last`, as the caption names them.
std::string span_text(const std::string& first, const std::string& last) {
  return first == last ? first : first + " to " + last;
}

// A page's caption: which page of the grid it is, and which part of the grid it holds.
std::string caption_words(const std::string& number, const std::string& count) {
  return "Bid per acre ($), page " + number + " of " + count + " of the grid";
}
std::string span_words(const std::string& prices, const std::string& yields) {
  return "Price changes " + prices + " down, yield changes " + yields + " across.";
}

std::vector<std::size_t> indices(std::size_t first, std::size_t end) {
  std::vector<std::size_t> list;
  for (std::size_t i = first; i < end; ++i)
    list.push_back(i);
  return list;
}

}  // namespace

std::vector<SheetLayout> grid_pages(const TractAnalysis& tract, PaperSize paper,
                                    std::string_view date, const TextMeasure& measure,
                                    double size) {
  const Grid& grid = tract.grid;
  const Frame frame{margin, paper.width - 2 * margin};
  // The room a page has: measured on a page laid out as every one of them is, with the
  // caption at its longest (the widest labels, the highest page numbers), under which
  // every page's table begins.
  SheetLayout trial;
  Page measuring(trial, measure, size);
  const double caption_top = heading(measuring, tract, date, frame, measure);
  const auto widest_of = [&](const std::vector<double>& changes) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < changes.size(); ++i)
      if (percent_text(changes[i]).size() > percent_text(changes[at]).size()) at = i;
    return at;
  };
  const std::string price = percent_text(grid.price_changes[widest_of(grid.price_changes)]);
  const std::string yield = percent_text(grid.yield_changes[widest_of(grid.yield_changes)]);
  const std::string most = std::to_string(grid.cells.size());
  const double table_top =
      caption_top + measuring.caption(caption_words(most, most),
                                      span_words(price + " to " + price, yield + " to " + yield),
                                      frame.left, caption_top, frame.width);
  const double footer_top = footer(measuring, frame, paper.height);
  const double legend = tract.asking_rent ? measuring.line_height() * 1.2 : 0;
  const std::size_t rows = std::max<std::size_t>(
      1, static_cast<std::size_t>((footer_top - measuring.size() * 1.2 - legend - table_top) /
                                  measuring.row_height()) -
             1);
  // Every column as wide as the widest figure, its label or the price labels' column.
  std::string widest;
  for (const GridCell& cell : grid.cells) {
    std::string text = money_text(cell.max_rent_bid_per_acre, DollarSign::InHeading);
    if (text.size() > widest.size()) widest = std::move(text);
  }
  double column = measuring.width_of(widest, measuring.bold());
  double labels = measuring.width_of("Price", measuring.bold());
  for (const double change : grid.yield_changes)
    column = std::max(column, measuring.width_of(percent_text(change), measuring.bold()));
  for (const double change : grid.price_changes)
    labels = std::max(labels, measuring.width_of(percent_text(change), measuring.bold()));
  const double gap = measuring.column_gap();
  const std::size_t columns =
      std::max<std::size_t>(1, static_cast<std::size_t>((frame.width - labels) / (column + gap)));

  const std::size_t row_bands = (grid.price_changes.size() + rows - 1) / rows;
  const std::size_t column_bands = (grid.yield_changes.size() + columns - 1) / columns;
  const std::size_t count = row_bands * column_bands;
  std::vector<SheetLayout> pages;
  for (std::size_t across = 0; across < column_bands; ++across) {
    for (std::size_t down = 0; down < row_bands; ++down) {
      SheetLayout& layout = pages.emplace_back();
      layout.page = {0, 0, paper.width, paper.height};
      layout.body_size = size;
      layout.prices_shown =
          indices(down * rows, std::min(grid.price_changes.size(), (down + 1) * rows));
      layout.yields_shown =
          indices(across * columns, std::min(grid.yield_changes.size(), (across + 1) * columns));
      Page page(layout, measure, size);
      const double y = heading(page, tract, date, frame, measure);
      page.caption(
          caption_words(std::to_string(pages.size()), std::to_string(count)),
          span_words(span_text(percent_text(grid.price_changes[layout.prices_shown.front()]),
                               percent_text(grid.price_changes[layout.prices_shown.back()])),
                     span_text(percent_text(grid.yield_changes[layout.yields_shown.front()]),
                               percent_text(grid.yield_changes[layout.yields_shown.back()]))),
          frame.left, y, frame.width);
      const std::vector<Row> table = grid_rows(tract, layout.prices_shown, layout.yields_shown);
      const double bottom =
          table_top + page.table(table, std::vector<Align>(table.front().size(), Align::Right),
                                 frame.left, table_top, true, frame.width, true);
      if (tract.asking_rent)
        page.text("In red: below the asking rent.", page.body(), frame.left,
                  bottom + page.size() * 0.4, 0, below_rent);
      footer(page, frame, paper.height);
    }
  }
  return pages;
}

}  // namespace acrewise::whatif::sheet_parts
