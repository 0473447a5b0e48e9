#pragma once
// The pieces that the charts' layouts share, inside this part only: text measured and
// placed, a scale from values to the page, the ticks of a round range, and the steps
// that every chart of one tract takes alike (its title, its footnotes, its plot's top
// and bottom).

#include <string>
#include <string_view>
#include <vector>

#include "whatif/analysis/analysis.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/drawing.hpp"

namespace acrewise::whatif::chart_parts {

inline constexpr Colour ink{0.13, 0.13, 0.13};
inline constexpr Colour axis_grey{0.40, 0.40, 0.40};
inline constexpr Colour grid_grey{0.87, 0.87, 0.87};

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

// The answer file's lines not taken as meant, at the foot of the layout's area. Where
// the chart above them ends.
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

}  // namespace acrewise::whatif::chart_parts
