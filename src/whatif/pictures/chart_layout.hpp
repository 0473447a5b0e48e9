#pragma once
// The chart's layout: from the figures of one tract (the bid per acre against the
// price change, one line per yield change; its rents; or its margin's distribution
// over the risk's draws) or of several tracts side by side (one bar each), every
// place, range, tick and label of the picture, worked out before anything is drawn.
// The paint step draws a ChartLayout as it is; tests read it.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/farm.hpp"
#include "whatif/pictures/drawing.hpp"

namespace acrewise::whatif {

// Round steps for an axis: the range [low, high] widened to whole steps, the step
// 1, 2, 2.5 or 5 times a power of ten, about `target_count` steps in all and never
// more than `most` (where the labels would crowd), unless no round step allows it.
struct TickRange {
  double low = 0;
  double high = 0;
  double step = 0;
};
TickRange round_ticks(double low, double high, int target_count, int most = 1000);

struct Tick {
  double value = 0;
  double position = 0;  // along the axis: x for the horizontal axis, y for the vertical
  Text label;
};

struct Axis {
  Text title;
  double low = 0;  // the values at the plot's two ends
  double high = 0;
  std::vector<Tick> ticks;
};

// A straight line, solid or dashed.
struct Rule {
  Point from;
  Point to;
  Colour colour = black;
  double width = 1;
  bool dashed = false;
};

struct Marker {
  enum class Shape { Dot, Circle, Diamond };
  Shape shape = Shape::Dot;
  Point at;
  double radius = 2;
  Colour colour = black;
};

// One yield change of the grid: its cells in the order of the price change, and where
// each is drawn.
struct Series {
  std::string name;  // the rents chart's: whose rent the line is
  double yield_change = 0;
  Colour colour = black;
  double width = 2;
  bool dashed = false;
  std::vector<GridCell> cells;
  std::vector<Point> points;
};

struct LegendEntry {
  Rule sample;
  Text label;
};

// A shaded ground: the closed outline, filled.
struct Shade {
  std::vector<Point> outline;
  Colour colour = black;
};

// Where the tenant's bid meets a rent or the owner's floor, on the rents chart.
struct Crossing {
  std::string with;  // the line's name
  double price_change = 0;
  double rent = 0;  // per acre
  Point at;
};

// One tract of a comparison.
struct Bar {
  std::string file;
  double value = 0;  // the bid per acre drawn, cushioned where a cushion was asked
  Box box;
  Colour colour = black;
  Text name;   // empty text where there are too many bars to name them
  Text label;  // the figure
  // The tract's own asking rent, where it has one, and its mark across the bar (also
  // among the layout's rules, which every painter draws).
  std::optional<double> asking_rent;
  std::optional<Rule> rent_mark;
};

struct ChartLayout {
  Box area;  // the whole picture
  Box plot;
  Text title;
  Text subtitle;                // which crops the changes are to
  std::vector<Text> footnotes;  // what the answer file's lines were not taken as meant
  Axis x_axis;
  Axis y_axis;
  std::vector<Rule> grid_lines;  // light lines at the ticks, drawn first
  std::vector<Shade> shades;     // over the grid lines, under everything else
  std::vector<Rule> rules;       // the zero line and the asking rent, over the grid lines
  std::vector<Series> series;    // one tract
  std::vector<Bar> bars;         // a comparison
  std::vector<Marker> markers;
  std::vector<Text> labels;  // the base case, the asking rent, the break-even change, notes
  Text legend_title;
  std::vector<LegendEntry> legend;
  std::vector<Crossing> crossings;
  std::vector<Text> notes;  // what the figures assume, under the legend
};

// What a tract's chart shows: the bid over the grid (the default), the rents of its
// lease terms against the price change at the base yield, or the cumulative
// distribution of the tenant's margin under each lease over the risk's draws (one
// series per lease, in the order of tract.risk->leases; the zero line a dashed rule).
enum class ChartKind { Bids, Rents, Risk };

// Font sizes in drawing units, whether the chart carries its own title (the sheet has
// the file's name in its heading), and whether its legend stands under the plot, in
// as many columns as the width holds and its type never smaller, the picture made
// taller by it (for a narrow screen), instead of beside it.
struct ChartStyle {
  double title = 24;
  double axis_title = 18;
  double tick = 16;
  double label = 16;
  bool titled = true;
  bool legend_below = false;
};

// The sizes that read well on a picture of `width` by `height` units: those of a
// 1200 by 750 picture, scaled with the smaller side.
ChartStyle chart_style_for(double width, double height);

ChartLayout layout_tract_chart(const TractAnalysis& tract, const Box& area, const ChartStyle& style,
                               const TextMeasure& measure);

// A bar per tract; with `farm`, the farm's bar after them, its bid per acre of the farm.
ChartLayout layout_compare_chart(std::span<const TractAnalysis> tracts, const Box& area,
                                 const ChartStyle& style, const TextMeasure& measure,
                                 const FarmTotals* farm = nullptr);

// The rents chart: the rents per acre against the price change at the base yield
// (the prices of the crops that the analysis's changes apply to, changed over the
// grid's range of price changes): the tenant's bid, and the fixed, flexible,
// share-of-gross and crop-share rents that the tract's terms give, the owner's floor
// as the lower edge of a shaded band that the bid tops, the points where the bid meets
// each of them marked, and a legend.
ChartLayout layout_rents_chart(const TractAnalysis& tract, const Box& area, const ChartStyle& style,
                               const TextMeasure& measure);

// REQUIRES: tract.risk, with its curves.
ChartLayout layout_risk_chart(const TractAnalysis& tract, const Box& area, const ChartStyle& style,
                              const TextMeasure& measure);

// Every text of the layout that is not empty, for the painter and for the tests.
std::vector<const Text*> chart_texts(const ChartLayout& layout);

// A file name as the fonts can take it and as the other outputs show it: its control
// characters and the bytes that are no UTF-8 escaped (shown_name), so that two names
// never look the same.
std::string displayable(std::string_view text);

}  // namespace acrewise::whatif
