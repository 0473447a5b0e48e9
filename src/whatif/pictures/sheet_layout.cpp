#include "whatif/pictures/sheet_layout.hpp"

#include <algorithm>
#include <optional>

#include "whatif/analysis/number_text.hpp"
#include "whatif/pictures/sheet_parts.hpp"

namespace acrewise::whatif {
namespace {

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

// Both sides of the rent and the risk, where a tract has them.
bool has_sides(const TractAnalysis& tract) {
  return tract.negotiation || tract.risk;
}

// What the first page says in their place where they are on a page of their own.
std::string sides_apart_text(const TractAnalysis& tract, std::size_t grid_pages) {
  const std::string what = tract.negotiation && tract.risk ? "Both sides of the rent and the risk"
                           : tract.negotiation             ? "Both sides of the rent"
                                                           : "The risk";
  return what + " " + (tract.negotiation && tract.risk ? "are" : "is") + " on the page after " +
         (grid_pages > 0 ? "the grid's." : "this one.");
}

// The page at one body size with the grid's chosen rows and columns: its sections from
// the top (both sides of the rent and the risk only where `sides_here`), the footer,
// then the chart in what is left between.
Fit try_layout(const TractAnalysis& tract, PaperSize paper, std::string_view date,
               const TextMeasure& measure, double size, SheetLayout& layout, bool sides_here) {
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
  layout.sides_apart = !sides_here && has_sides(tract);
  if (layout.sides_apart) {
    y += page.wrapped(sides_apart_text(tract, layout.grid_pages), page.body(), frame.left, y,
                      frame.width) +
         page.size() * 0.7;
  } else {
    if (tract.negotiation) y = negotiation_section(page, tract, frame, y);
    if (tract.risk) y = risk_section(page, tract, frame, y);
  }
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

// The page of both sides of the rent and the risk, at the largest type that keeps them
// above the footer.
SheetLayout sides_page(const TractAnalysis& tract, PaperSize paper, std::string_view date,
                       const TextMeasure& measure, double largest, double smallest) {
  SheetLayout layout;
  for (double size = largest; size >= smallest; size -= 0.5) {
    layout = SheetLayout{};
    layout.body_size = size;
    layout.page = {0, 0, paper.width, paper.height};
    Page page(layout, measure, size);
    const Frame frame{margin, paper.width - 2 * margin};
    double y = heading(page, tract, date, frame, measure);
    if (tract.negotiation) y = negotiation_section(page, tract, frame, y);
    if (tract.risk) y = risk_section(page, tract, frame, y);
    const double bottom =
        notes_footnote(page, tract.notes, frame, footer(page, frame, paper.height));
    if (y - page.size() * 0.7 <= bottom - page.size() * 0.5) break;
  }
  return layout;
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
  const bool grid_may_fit =
      grid.price_changes.size() <= row_cap && grid.yield_changes.size() <= column_cap;
  // The whole grid on the first page with everything else, text at 7 points or more.
  const auto grid_on_first = [&](bool sides_here) {
    if (!grid_may_fit) return false;
    for (double body = largest; body >= grid_smallest; body -= 0.5) {
      if (try_layout(tract, size, date, measure, body, layout, sides_here).chart_fits) return true;
    }
    return false;
  };
  if (grid_on_first(true)) return {layout};
  // The grid on pages of its own; the chart a line for as many of its yield changes as
  // the page has columns at its least type.
  std::vector<SheetLayout> grid_part = grid_pages(tract, size, date, measure, grid_smallest);
  SheetLayout first = layout;
  first.prices_shown.clear();
  first.yields_shown.clear();
  first.grid_pages = grid_part.size();
  first.chart_yields =
      spread(grid.yield_changes.size(), caps(smallest).second, index_of_zero(grid.yield_changes));
  const auto grid_apart = [&](bool sides_here) {
    for (double body = largest; body >= smallest; body -= 0.5) {
      if (try_layout(tract, size, date, measure, body, first, sides_here).chart_fits) return true;
    }
    return false;
  };
  std::vector<SheetLayout> pages;
  if (grid_apart(true) || !has_sides(tract)) {
    pages.push_back(std::move(first));
    for (SheetLayout& page : grid_part)
      pages.push_back(std::move(page));
    return pages;
  }
  // Too much for one page even so: both sides of the rent and the risk on a page of
  // their own at the end, the grid back on the first page where it fits there now.
  if (grid_on_first(false)) {
    pages.push_back(std::move(layout));
  } else {
    grid_apart(false);
    pages.push_back(std::move(first));
    for (SheetLayout& page : grid_part)
      pages.push_back(std::move(page));
  }
  pages.push_back(sides_page(tract, size, date, measure, largest, smallest));
  return pages;
}

}  // namespace acrewise::whatif
