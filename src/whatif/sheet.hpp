#pragma once
// The sheet: one printed page per tract for the landowner and the lender, with the plan
// in short, the fourteen figures grouped as the long report groups them, the grid of
// the bid per acre, the asking rent and the cushion where asked, and the chart. As
// with the chart, a layout step places everything (plain data for the tests) and a
// paint step draws it into a PDF whose text is real text.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "whatif/analysis.hpp"
#include "whatif/chart_layout.hpp"
#include "whatif/drawing.hpp"

namespace acrewise::whatif {

enum class Paper { Letter, A4 };

// In points.
struct PaperSize {
  double width = 0;
  double height = 0;
};
PaperSize paper_size(Paper paper);

struct SheetLayout {
  Box page;
  std::vector<Box> shades;  // light grounds: table heads, the base case's cell
  std::vector<Rule> rules;
  std::vector<Text> texts;
  std::optional<ChartLayout> chart;
  double body_size = 0;  // the font size the page came out at
  // The grid's rows (price changes) and columns (yield changes) on the page: all of
  // them unless the grid is too big for one page, then an even choice that keeps the
  // first, the last and no change.
  std::vector<std::size_t> prices_shown;
  std::vector<std::size_t> yields_shown;
};

// `date` is written in the heading as it is.
SheetLayout layout_sheet(const TractAnalysis& tract, Paper paper, std::string_view date,
                         const TextMeasure& measure);

// Today's date as YYYY-MM-DD: the local date, or where SOURCE_DATE_EPOCH is set (for
// reproducible output) the UTC date of that time.
std::string sheet_date();

// Writes one page per tract to `path` as a PDF. False with `error` ("PATH: cause")
// when it cannot be written; then no file is left at `path`.
bool write_sheet(const std::string& path, std::span<const TractAnalysis> tracts, Paper paper,
                 std::string_view date, std::string& error);

}  // namespace acrewise::whatif
