#pragma once
// The sheet's layout: a printed page per tract for the landowner and the lender, with
// the plan in short, the fourteen figures grouped as the long report groups them, the
// grid of the bid per acre (on pages of its own after the first where it is too large),
// the asking rent and the cushion where asked, and the chart, every piece placed as
// plain data (for the tests, and for the paint step to draw).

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
  // The grid's rows (price changes) and columns (yield changes) on the page: on a
  // tract's first page all of them, or none where the grid does not fit there with its
  // text at 7 points or more; on a page of the grid, the part it holds.
  std::vector<std::size_t> prices_shown;
  std::vector<std::size_t> yields_shown;
  // On a first page without the grid: the pages of the grid that follow it, and the
  // yield changes its chart draws a line for (an even choice that keeps the first, the
  // last and no change, where there are more than the chart can tell apart).
  std::size_t grid_pages = 0;
  std::vector<std::size_t> chart_yields;
  // On a first page too full for both sides of the rent and the risk: they are on a
  // page of their own, the sheet's last, with the heading and the footer.
  bool sides_apart = false;
};

// A tract's sheet: its first page, with the plan, the figures, the grid where it fits
// with its text at 7 points or more, both sides of the rent, the risk and the chart;
// where the grid does not fit there, the pages of the grid after it, each with the
// heading, the changes' labels across its top and down its side, and the footer, the
// whole grid in them, down the rows then across; where even then both sides of the rent
// and the risk do not fit on the first page, a last page of them. `date` is written in
// the heading as it is.
std::vector<SheetLayout> layout_sheet(const TractAnalysis& tract, Paper paper,
                                      std::string_view date, const TextMeasure& measure);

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
