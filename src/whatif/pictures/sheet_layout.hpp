#pragma once
// The sheet's layout: one printed page per tract for the landowner and the lender, with
// the plan in short, the fourteen figures grouped as the long report groups them, the
// grid of the bid per acre, the asking rent and the cushion where asked, and the chart,
// every piece placed as plain data (for the tests, and for the paint step to draw).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/farm.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/drawing.hpp"

namespace acrewise::whatif {

enum class Paper { Letter, A4 };

// In points.
struct PaperSize {
  double width = 0;
  double height = 0;
};
PaperSize paper_size(Paper paper);

// The colour of the sheet's light grounds.
inline constexpr Colour sheet_shade{0.92, 0.92, 0.92};

struct SheetLayout {
  Box page;
  std::vector<Box> shades;  // light grounds (sheet_shade): table heads, the base case's cell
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

// The page before a comparison's pages: one row per tract with its bid per acre and,
// where any tract has them, the owner's floor, the band and each lease's rent; rows
// that do not fit the page go on, named in a last line, to the tracts' own pages. With
// `farm`, its row last, always shown.
SheetLayout layout_summary_sheet(std::span<const TractAnalysis> tracts, Paper paper,
                                 std::string_view date, const TextMeasure& measure,
                                 const FarmTotals* farm = nullptr);

// The lease summary both parties sign, one page for the tract: the parties, the lease's
// term and rent in words with its formula and numbers, for a flexible lease how it is
// settled, the rent per acre and for the tract at a few outcomes of the prices and
// yields, who pays a crop share's costs, what the figures rest on, and the lines to
// sign. In the largest type from 9.5 to 7 points that leaves the signatures their room.
// REQUIRES: tract.lease_summary.
SheetLayout layout_lease_summary(const TractAnalysis& tract, Paper paper, std::string_view date,
                                 const TextMeasure& measure);

}  // namespace acrewise::whatif
