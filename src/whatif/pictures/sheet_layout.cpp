#include "whatif/pictures/sheet_layout.hpp"

#include <algorithm>
#include <optional>

#include "whatif/analysis/number_text.hpp"
#include "whatif/pictures/sheet_parts.hpp"

namespace acrewise::whatif {
namespace {

using sheet_parts::break_even_page;
using sheet_parts::figures_section;
using sheet_parts::footer;
using sheet_parts::Frame;
using sheet_parts::grid_pages;
using sheet_parts::heading;
using sheet_parts::margin;
using sheet_parts::negotiation_section;
using sheet_parts::notes_footnote;
using sheet_parts::Page;
using sheet_parts::plan_section;
using sheet_parts::risk_section;

// Up to `count` of the indices 0 .. n-1, spread evenly, always with the first, the
// last and `keep` (no change) where there is one.
std::vector<std::size_t> spread(std::size_t n, std::size_t count, std::optional<std::size_t> keep) {
  std::vector<std::size_t> chosen;
  if (count >= n) {
    for (std::size_t i = 0; i < n; ++i)
      chosen.push_back(i);
    return chosen;
  }
  count = std::max<std::size_t>(count, 2);
  for (std::size_t k = 0; k < count; ++k)
    chosen.push_back(k * (n - 1) / (count - 1));
  if (keep && std::find(chosen.begin(), chosen.end(), *keep) == chosen.end()) {
    // The nearest chosen index that is neither end gives way to no change.
    std::size_t best = 1;
    for (std::size_t k = 1; k + 1 < chosen.size(); ++k) {
      const auto distance = [&](std::size_t i) {
        return chosen[i] > *keep ? chosen[i] - *keep : *keep - chosen[i];
      };
      if (distance(k) < distance(best)) best = k;
    }
    if (chosen.size() > 2) chosen[best] = *keep;
    std::sort(chosen.begin(), chosen.end());
  }
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  return chosen;
}

std::optional<std::size_t> index_of_zero(const std::vector<double>& changes) {
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (changes[i] == 0) return i;
  }
  return std::nullopt;
}

// How a try at one body size came out.
struct Fit {
  bool grid_fits = true;   // the grid's table is no wider than the page
  bool chart_fits = true;  // and the chart has the height it needs
};

// The page at one body size with the grid's chosen rows and columns: its sections from
// the top, the footer, then the chart in what is left between.
Fit try_layout(const TractAnalysis& tract, PaperSize paper, std::string_view date,
               const TextMeasure& measure, double size, SheetLayout& layout) {
  layout.texts.clear();
  layout.rules.clear();
  layout.shades.clear();
  layout.chart.reset();
  layout.body_size = size;
  layout.page = {0, 0, paper.width, paper.height};
  Page page(layout, measure, size);
  const Frame frame{margin, paper.width - 2 * margin};

  double y = heading(page, tract, date, frame, measure);
  y = plan_section(page, tract.plan, frame, y);
  const std::optional<double> below_figures = figures_section(page, tract, layout, frame, y);
  if (!below_figures) return {false, false};
  y = *below_figures;
  if (tract.negotiation) y = negotiation_section(page, tract, frame, y, layout.break_even_apart);
  if (tract.risk) y = risk_section(page, tract, frame, y);
  double footer_top = footer(page, frame, paper.height);
  footer_top = notes_footnote(page, tract.notes, frame, footer_top);

  y += page.caption("Bid per acre against the price change",
                    displayable(changed_crops_sentence(tract)), frame.left, y, frame.width);
  const double chart_height = std::min(footer_top - page.size() * 1.2 - y, frame.width * 0.5);
  if (chart_height < std::max(120.0, size * 16)) return {true, false};
  ChartStyle style;
  style.title = size * 1.2;
  style.axis_title = size;
  style.tick = size * 0.95;
  style.label = size * 0.95;
  style.titled = false;
  const Box area{frame.left, y, frame.width, chart_height};
  const std::vector<std::size_t>& lines =
      layout.grid_pages > 0 ? layout.chart_yields : layout.yields_shown;
  if (lines.size() == tract.grid.yield_changes.size()) {
    layout.chart = layout_tract_chart(tract, area, style, measure);
    return {};
  }
  // A line for each of the yield changes chosen, not for each of a grid too large for
  // the chart to tell them apart.
  TractAnalysis shown = tract;
  Grid& grid = shown.grid;
  grid.yield_changes.clear();
  grid.cells.clear();
  for (const std::size_t y : lines)
    grid.yield_changes.push_back(tract.grid.yield_changes[y]);
  for (std::size_t p = 0; p < tract.grid.price_changes.size(); ++p) {
    for (const std::size_t y : lines)
      grid.cells.push_back(tract.grid.at(p, y));
  }
  layout.chart = layout_tract_chart(shown, area, style, measure);
  return {};
}

}  // namespace

PaperSize paper_size(Paper paper) {
  switch (paper) {
    case Paper::Letter:
      return {612, 792};
    case Paper::A4:
      return {595.2756, 841.8898};  // 210 by 297 mm
  }
  return {612, 792};
}

std::vector<SheetLayout> layout_sheet(const TractAnalysis& tract, Paper paper,
                                      std::string_view date, const TextMeasure& measure) {
  const PaperSize size = paper_size(paper);
  const Grid& grid = tract.grid;
  SheetLayout layout;
  const auto all = [](std::size_t n) { return spread(n, n, std::nullopt); };
  layout.prices_shown = all(grid.price_changes.size());
  layout.yields_shown = all(grid.yield_changes.size());
  // The largest type that fits with the whole grid on the page, down to the grid's
  // least; or else, the grid on pages of its own, down to the page's least.
  constexpr double largest = 9;
  constexpr double grid_smallest = 7;
  constexpr double smallest = 6;
  // At most as many columns as the widest figure allows across the page, and as many
  // rows as leave the chart its least height: decided once, so that a large grid is
  // not measured over and over. A grid within both is tried whole at every size.
  const auto caps = [&](double body) {
    const Page page(layout, measure, body);
    std::string widest;
    for (const GridCell& cell : grid.cells) {
      std::string text = money_text(cell.max_rent_bid_per_acre, DollarSign::InHeading);
      if (text.size() > widest.size()) widest = std::move(text);
    }
    const double frame_width = size.width - 2 * margin;
    const double column = page.width_of(widest, page.bold()) + page.column_gap();
    const auto at_least_3 = [](double count) {
      return count > 3 ? static_cast<std::size_t>(count) : std::size_t{3};
    };
    return std::pair{at_least_3((size.height - 2 * margin - 120) / page.row_height() - 1),
                     at_least_3((frame_width + page.column_gap()) / column - 1)};
  };
  const auto [row_cap, column_cap] = caps(grid_smallest);
  if (grid.price_changes.size() <= row_cap && grid.yield_changes.size() <= column_cap) {
    for (double body = largest; body >= grid_smallest; body -= 0.5) {
      if (try_layout(tract, size, date, measure, body, layout).chart_fits) return {layout};
    }
  }
  // The grid on pages of its own; the chart a line for as many of its yield changes as
  // the page has columns at its least type.
  std::vector<SheetLayout> pages{layout};
  for (SheetLayout& page : grid_pages(tract, size, date, measure, grid_smallest))
    pages.push_back(std::move(page));
  SheetLayout& first = pages.front();
  first.prices_shown.clear();
  first.yields_shown.clear();
  first.grid_pages = pages.size() - 1;
  first.chart_yields =
      spread(grid.yield_changes.size(), caps(smallest).second, index_of_zero(grid.yield_changes));
  const auto fitted = [&] {
    for (double body = largest; body >= smallest; body -= 0.5)
      if (try_layout(tract, size, date, measure, body, first).chart_fits) return true;
    return false;
  };
  if (!fitted() && tract.negotiation && !tract.negotiation->break_even.empty()) {
    first.break_even_apart = true;
    fitted();
    pages.push_back(break_even_page(tract, size, date, measure));
  }
  return pages;
}

}  // namespace acrewise::whatif
