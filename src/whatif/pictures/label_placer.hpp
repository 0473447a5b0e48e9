#pragma once
// Labels set on a plot one by one, each where it stays inside the plot, clear of the
// labels and marks placed before it and crossing the fewest lines; inside this part
// only, for the charts that label points and lines.

#include <optional>
#include <utility>
#include <vector>

#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/drawing.hpp"

namespace acrewise::whatif::chart_parts {

// Places labels one by one, each at the first of its candidate places that stays in
// the plot, clear of every label and marker placed before, and crosses the fewest lines.
class LabelPlacer {
 public:
  LabelPlacer(const Box& plot, double margin) : plot_(plot), margin_(margin) {}

  void keep_clear(const Box& box) { taken_.push_back(box); }
  void avoid_line(Point a, Point b) { lines_.push_back({a, b}); }

  // `candidates` are boxes of the label's size; the one chosen, or none when none fits.
  std::optional<Box> try_place(const std::vector<Box>& candidates);

  // The first of `candidates` that fits and whose backing crosses no line, or else the
  // free place in the plot nearest `at` (the caller draws a leader to it), or else as
  // place().
  Box place_clear(Point at, const std::vector<Box>& candidates);

  // As try_place, but in a plot too small for any candidate the first is kept inside
  // the plot at least.
  Box place(const std::vector<Box>& candidates);

 private:
  std::optional<Box> first_clear(const std::vector<Box>& candidates);

  Box plot_;
  double margin_;
  std::vector<Box> taken_;
  std::vector<std::pair<Point, Point>> lines_;
};

// The boxes of a label of `size` around the point `at`, `gap` away from it: beside
// each corner, then straight above, below, left and right; then the same again
// further off, where a label near the point would hide a line.
std::vector<Box> around(Point at, const TextSize& size, double gap);

// A thin line from a point to its label where the label had to stand off.
void add_leader(ChartLayout& layout, Point at, const Box& box, double near, Colour colour);

}  // namespace acrewise::whatif::chart_parts
