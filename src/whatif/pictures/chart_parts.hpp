#pragma once
// The pieces that the charts' layouts share, inside this part only: text measured and
// placed, a scale from values to the page, the ticks of a round range, and the steps
// that every chart of one tract takes alike (its title, its footnotes, its plot's top
// and bottom).

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/lease_kinds.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/drawing.hpp"

namespace acrewise::whatif::chart_parts {

inline constexpr Colour ink{0.13, 0.13, 0.13};
inline constexpr Colour axis_grey{0.40, 0.40, 0.40};
inline constexpr Colour grid_grey{0.87, 0.87, 0.87};
// The asking rent's line and labels, on the bids chart and the comparison's: the fixed
// lease's colour.
inline const Colour& asking_rent_colour() {
  return lease(LeaseKind::Fixed).line.colour;
}

Text make_text(std::string text, const TextStyle& style, const TextMeasure& measure,
               Colour colour = ink);

// Puts the point (x, y) at the fractions (along, down) of the text's box: (0, 0) its
// top left, (0.5, 0.5) its middle, (1, 1) its bottom right.
void place(Text& text, double x, double y, double along, double down);

// A text turned to read upwards, its box as it stands on the page.
Text make_upright(std::string text, const TextStyle& style, const TextMeasure& measure);

// Maps values onto a stretch of the page.
struct Scale {
  double from_low;
  double from_high;
  double to_low;
  double to_high;
  double operator()(double value) const {
    return to_low + (value - from_low) * (to_high - to_low) / (from_high - from_low);
  }
};

// The fewest decimals that write every multiple of `step` exactly.
int decimals_for(double step);

// Every tick of the range, from its low end to its high end.
std::vector<double> tick_values(const TickRange& range);

// The chart's title centred at `top`: `lead`, then as much of `name` as the width
// leaves (its start elided). The title's bottom.
double add_title(ChartLayout& layout, const std::string& lead, std::string_view name, double top,
                 double pad, const TextStyle& style, const TextMeasure& measure);

// `text` in lines at the foot of the layout's area, within it less `pad` at its sides
// and foot (a word wider than that cut at its start). Where the chart above them ends.
double add_footnote(ChartLayout& layout, const std::string& text, double pad,
                    const TextStyle& style, const TextMeasure& measure);

// The answer file's lines not taken as meant, so, where there are any.
double add_footnotes(ChartLayout& layout, const AnswerNotes& notes, double pad,
                     const TextStyle& style, const TextMeasure& measure);

// Where the plot's top and bottom lie between `top` and `bottom`, with the
// horizontal axis's labels and its title (already measured, in `x_title`) under it.
struct PlotRows {
  double tick_height = 0;
  double top = 0;
  double below = 0;  // from the plot's bottom to the top of the horizontal labels
  double bottom = 0;
};
PlotRows plot_rows(double top, double bottom, double pad, const Text& x_title,
                   const ChartStyle& style, const TextStyle& tick_style,
                   const TextMeasure& measure);

// What an axis must hold: the least and the greatest of the values added, the ones
// that are no number left out.
struct Extent {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void add(double value) {
    if (!std::isfinite(value)) return;
    low = std::min(low, value);
    high = std::max(high, value);
  }
};

// The ticks and labels of the vertical axis over [range.low, range.high] on the plot's
// height; the labels right-aligned at `right`.
std::vector<Tick> vertical_ticks(const TickRange& range, const Scale& y, double right,
                                 const TextStyle& style, const TextMeasure& measure);

// Round ticks for the horizontal axis with labels that stand apart: fewer steps until
// no two labels come closer than a character.
std::vector<Tick> horizontal_ticks(Extent extent, double left, double right, double top,
                                   bool signed_plus, const TextStyle& style,
                                   const TextMeasure& measure, TickRange& range);

// The light lines at the ticks, and the axes' own lines along the plot's left and bottom.
void add_grid_lines(ChartLayout& layout, double axis_width);

// The vertical axis over `range` on `y`, its title (made already) at the area's left,
// its ticks' labels right-aligned against the plot, which runs from there to `right`
// between the rows' top and bottom. The plot's left.
double add_vertical_axis(ChartLayout& layout, const TickRange& range, const Scale& y,
                         const PlotRows& rows, double right, double pad, const ChartStyle& style,
                         const TextStyle& tick_style, const TextMeasure& measure);

// The horizontal axis over `extent` under the plot (which ends at `right`), its title
// (made already) above `bottom`, with the grid lines and the axes' lines; its round
// range in `range`.
void add_horizontal_axis(ChartLayout& layout, const Extent& extent, double right,
                         const PlotRows& rows, double bottom, bool signed_plus, double pad,
                         const ChartStyle& style, const TextStyle& tick_style,
                         const TextMeasure& measure, TickRange& range);

}  // namespace acrewise::whatif::chart_parts
