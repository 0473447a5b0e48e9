#include "whatif/pictures/chart_layout.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <numeric>

#include "whatif/analysis/name_text.hpp"
#include "whatif/analysis/negotiation_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/pictures/chart_parts.hpp"

namespace acrewise::whatif {
namespace {

using chart_parts::axis_grey;
using chart_parts::grid_grey;
using chart_parts::ink;
using chart_parts::make_text;
using chart_parts::make_upright;
using chart_parts::place;

constexpr Colour rent_green{0.0, 0.50, 0.28};
constexpr Colour bar_blue{0.22, 0.42, 0.65};

// `words` as lines no wider than `width`, broken between words, the first line's top
// at (x, y).
std::vector<Text> wrap_words(const std::string& words, const TextStyle& style, double x, double y,
                             double width, const TextMeasure& measure) {
  std::vector<Text> lines;
  std::string line;
  const auto flush = [&] {
    Text text = make_text(elided_start(line, width, style, measure), style, measure);
    place(text, x, lines.empty() ? y : lines.back().box.bottom(), 0, 0);
    lines.push_back(std::move(text));
  };
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t end = std::min(words.find(' ', at), words.size());
    const std::string word = words.substr(at, end - at);
    at = end + 1;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && measure.measure(longer, style).width > width) {
      flush();
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) flush();
  return lines;
}

using chart_parts::decimals_for;
using chart_parts::Scale;
using chart_parts::tick_values;

// A label's box with the margin that its backing takes, for the tests of overlap.
Box padded(const Box& box, double margin) {
  return {box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin};
}

bool segment_crosses(const Box& box, Point a, Point b) {
  // Liang-Barsky: clip the segment to the box.
  double t0 = 0;
  double t1 = 1;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - box.x, box.right() - a.x, a.y - box.y, box.bottom() - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// Places labels one by one, each at the first of its candidate places that stays in
// the plot, clear of every label and marker placed before, and crosses the fewest lines.
class LabelPlacer {
 public:
  LabelPlacer(const Box& plot, double margin) : plot_(plot), margin_(margin) {}

  void keep_clear(const Box& box) { taken_.push_back(box); }
  void avoid_line(Point a, Point b) { lines_.push_back({a, b}); }

  // `candidates` are boxes of the label's size; the one chosen, or none when none fits.
  std::optional<Box> try_place(const std::vector<Box>& candidates) {
    const Box* best = nullptr;
    int best_crossings = std::numeric_limits<int>::max();
    for (const Box& candidate : candidates) {
      const Box with_margin = padded(candidate, margin_);
      if (!plot_.contains(with_margin)) continue;
      if (std::any_of(taken_.begin(), taken_.end(),
                      [&](const Box& taken) { return taken.overlaps(with_margin); }))
        continue;
      const int crossings = static_cast<int>(
          std::count_if(lines_.begin(), lines_.end(), [&](const std::pair<Point, Point>& line) {
            return segment_crosses(with_margin, line.first, line.second);
          }));
      if (crossings < best_crossings) {
        best = &candidate;
        best_crossings = crossings;
      }
    }
    if (best == nullptr) return std::nullopt;
    taken_.push_back(padded(*best, margin_));
    return *best;
  }

  // The first of `candidates` that fits and whose backing crosses no line, or else the
  // free place in the plot nearest `at` (the caller draws a leader to it), or else as
  // place().
  Box place_clear(Point at, const std::vector<Box>& candidates) {
    if (const std::optional<Box> chosen = first_clear(candidates)) return *chosen;
    const double w = candidates.front().width;
    const double h = candidates.front().height;
    std::vector<Box> scan;
    const double step = std::max(h / 2, 1.0);
    // A plot thick with lines has no free place worth the search.
    const double tries = (plot_.width / step) * (plot_.height / step);
    if (tries * static_cast<double>(lines_.size()) > 5e7) return place(candidates);
    for (double y = plot_.y + margin_; y + h + margin_ <= plot_.bottom(); y += step) {
      for (double x = plot_.x + margin_; x + w + margin_ <= plot_.right(); x += step)
        scan.push_back({x, y, w, h});
    }
    const auto distance = [&](const Box& box) {
      const double dx = box.x + w / 2 - at.x;
      const double dy = box.y + h / 2 - at.y;
      return dx * dx + dy * dy;
    };
    std::stable_sort(scan.begin(), scan.end(),
                     [&](const Box& a, const Box& b) { return distance(a) < distance(b); });
    if (const std::optional<Box> chosen = first_clear(scan)) return *chosen;
    return place(candidates);
  }

  // As try_place, but in a plot too small for any candidate the first is kept inside
  // the plot at least.
  Box place(const std::vector<Box>& candidates) {
    if (const std::optional<Box> chosen = try_place(candidates)) return *chosen;
    Box chosen = candidates.front();
    const double left = plot_.x + margin_;
    const double top = plot_.y + margin_;
    chosen.x = std::clamp(chosen.x, left, std::max(left, plot_.right() - margin_ - chosen.width));
    chosen.y = std::clamp(chosen.y, top, std::max(top, plot_.bottom() - margin_ - chosen.height));
    taken_.push_back(padded(chosen, margin_));
    return chosen;
  }

 private:
  std::optional<Box> first_clear(const std::vector<Box>& candidates) {
    for (const Box& candidate : candidates) {
      const Box with_margin = padded(candidate, margin_);
      if (!plot_.contains(with_margin)) continue;
      if (std::any_of(taken_.begin(), taken_.end(),
                      [&](const Box& taken) { return taken.overlaps(with_margin); }))
        continue;
      if (std::any_of(lines_.begin(), lines_.end(), [&](const std::pair<Point, Point>& line) {
            return segment_crosses(with_margin, line.first, line.second);
          }))
        continue;
      taken_.push_back(with_margin);
      return candidate;
    }
    return std::nullopt;
  }

  Box plot_;
  double margin_;
  std::vector<Box> taken_;
  std::vector<std::pair<Point, Point>> lines_;
};

// The boxes of a label of `size` around the point `at`, `gap` away from it: beside
// each corner, then straight above, below, left and right; then the same again
// further off, where a label near the point would hide a line.
std::vector<Box> around(Point at, const TextSize& size, double gap) {
  const double w = size.width;
  const double h = size.height;
  std::vector<Box> boxes;
  for (double g : {gap, gap + 1.5 * h}) {
    boxes.insert(boxes.end(), {
                                  {at.x - g - w, at.y - g - h, w, h},  // above left
                                  {at.x + g, at.y - g - h, w, h},      // above right
                                  {at.x + g, at.y + g, w, h},          // below right
                                  {at.x - g - w, at.y + g, w, h},      // below left
                                  {at.x - w / 2, at.y - g - h, w, h},  // above
                                  {at.x - w / 2, at.y + g, w, h},      // below
                                  {at.x - g - w, at.y - h / 2, w, h},  // left
                                  {at.x + g, at.y - h / 2, w, h},      // right
                              });
  }
  return boxes;
}

// A thin line from a point to its label where the label had to stand off.
void add_leader(ChartLayout& layout, Point at, const Box& box, double near, Colour colour) {
  const Point end{std::clamp(at.x, box.x, box.right()), std::clamp(at.y, box.y, box.bottom())};
  if (std::hypot(end.x - at.x, end.y - at.y) > near) layout.rules.push_back({at, end, colour, 0.8});
}

// Negative changes from orange to brown, positive ones from light to dark blue, as
// they grow; no change is black. The colours stay apart for the usual kinds of
// colour blindness.
Colour yield_colour(double change, const std::vector<double>& changes) {
  if (change == 0) return black;
  std::vector<double> side;
  for (double other : changes) {
    if ((other < 0) == (change < 0) && other != 0) side.push_back(std::abs(other));
  }
  std::sort(side.begin(), side.end());
  side.erase(std::unique(side.begin(), side.end()), side.end());
  const auto rank = std::lower_bound(side.begin(), side.end(), std::abs(change)) - side.begin();
  const double t =
      side.size() > 1 ? static_cast<double>(rank) / static_cast<double>(side.size() - 1) : 1.0;
  const auto mix = [t](Colour near, Colour far) {
    return Colour{near.red + t * (far.red - near.red), near.green + t * (far.green - near.green),
                  near.blue + t * (far.blue - near.blue)};
  };
  // Brown rather than red at the far end: on the sheet red says "below the asking rent".
  return change < 0 ? mix({0.93, 0.55, 0.13}, {0.45, 0.24, 0.02})
                    : mix({0.35, 0.65, 0.90}, {0.05, 0.16, 0.50});
}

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
                                 const TextStyle& style, const TextMeasure& measure) {
  std::vector<Tick> ticks;
  const int decimals = decimals_for(range.step);
  for (double value : tick_values(range)) {
    Tick tick{value, y(value), make_text(tick_text(value, decimals), style, measure)};
    place(tick.label, right, tick.position, 1, 0.5);
    ticks.push_back(std::move(tick));
  }
  return ticks;
}

// Round ticks for the horizontal axis with labels that stand apart: fewer steps until
// no two labels come closer than a character.
std::vector<Tick> horizontal_ticks(Extent extent, double left, double right, double top,
                                   bool signed_plus, const TextStyle& style,
                                   const TextMeasure& measure, TickRange& range) {
  const double room = right - left;
  const double apart = style.size;
  for (int target = std::max(1, static_cast<int>(room / (style.size * 8))); target >= 1; --target) {
    range = round_ticks(extent.low, extent.high, target);
    const Scale x{range.low, range.high, left, right};
    const int decimals = decimals_for(range.step);
    std::vector<Tick> ticks;
    for (double value : tick_values(range)) {
      Tick tick{value, x(value),
                make_text(tick_text(value, decimals, signed_plus), style, measure)};
      place(tick.label, tick.position, top, 0.5, 0);
      ticks.push_back(std::move(tick));
    }
    bool clear = true;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
      if (ticks[i - 1].label.box.right() + apart > ticks[i].label.box.x) clear = false;
    }
    if (clear || target == 1) return ticks;
  }
  return {};
}

// The light lines at the ticks, and the axes' own lines along the plot's left and bottom.
void add_grid_lines(ChartLayout& layout, double axis_width) {
  const Box& plot = layout.plot;
  layout.rules.push_back(
      {{plot.x, plot.bottom()}, {plot.right(), plot.bottom()}, axis_grey, axis_width});
  layout.rules.push_back({{plot.x, plot.y}, {plot.x, plot.bottom()}, axis_grey, axis_width});
  for (const Tick& tick : layout.x_axis.ticks)
    layout.grid_lines.push_back(
        {{tick.position, plot.y}, {tick.position, plot.bottom()}, grid_grey, 1});
  for (const Tick& tick : layout.y_axis.ticks)
    layout.grid_lines.push_back(
        {{plot.x, tick.position}, {plot.right(), tick.position}, grid_grey, 1});
}

// The vertical axis over `range` on `y`, its title (made already) at the area's left,
// its ticks' labels right-aligned against the plot, which runs from there to `right`
// between the rows' top and bottom. The plot's left.
double add_vertical_axis(ChartLayout& layout, const TickRange& range, const Scale& y,
                         const chart_parts::PlotRows& rows, double right, double pad,
                         const ChartStyle& style, const TextStyle& tick_style,
                         const TextMeasure& measure) {
  std::vector<Tick> ticks = vertical_ticks(range, y, 0, tick_style, measure);
  double widest = 0;
  for (const Tick& tick : ticks)
    widest = std::max(widest, tick.label.box.width);
  const Box& area = layout.area;
  const double left =
      area.x + pad + layout.y_axis.title.box.width + 0.6 * pad + widest + 0.5 * style.tick;
  layout.plot = {left, rows.top, right - left, rows.bottom - rows.top};
  for (Tick& tick : ticks)
    tick.label.box.x += left - 0.5 * style.tick;
  layout.y_axis.ticks = std::move(ticks);
  layout.y_axis.low = range.low;
  layout.y_axis.high = range.high;
  place(layout.y_axis.title, area.x + pad, rows.top + layout.plot.height / 2, 0, 0.5);
  return left;
}

// The horizontal axis over `extent` under the plot (which ends at `right`), its title
// (made already) above `bottom`, with the grid lines and the axes' lines; its round
// range in `range`.
void add_horizontal_axis(ChartLayout& layout, const Extent& extent, double right,
                         const chart_parts::PlotRows& rows, double bottom, bool signed_plus,
                         double pad, const ChartStyle& style, const TextStyle& tick_style,
                         const TextMeasure& measure, TickRange& range) {
  const double left = layout.plot.x;
  layout.x_axis.ticks = horizontal_ticks(extent, left, right, rows.bottom + rows.below, signed_plus,
                                         tick_style, measure, range);
  layout.x_axis.low = range.low;
  layout.x_axis.high = range.high;
  place(layout.x_axis.title, left + layout.plot.width / 2, bottom - pad, 0.5, 1);
  add_grid_lines(layout, std::max(1.0, style.tick * 0.08));
}

// A tract's chart, step by step in the order in which they depend on one another: the
// title, the data's extents, the legend's size, the vertical axis (its labels set where
// the plot begins), the horizontal axis, the series with their dots, the marks (the base
// case, the asking rent, the break-even change), the labels, and the legend.
class TractChart {
 public:
  TractChart(const TractAnalysis& tract, const Box& area, const ChartStyle& style,
             const TextMeasure& measure)
      : tract_(tract),
        grid_(tract.grid),
        asking_(tract.asking_rent),
        base_(tract.result.max_rent_bid_per_acre),
        style_(style),
        measure_(measure),
        pad_(style.tick * 0.9),
        title_style_{style.title, true},
        axis_style_{style.axis_title, false},
        tick_style_{style.tick, false},
        label_style_{style.label, false},
        legend_title_style_{style.label, true},
        entry_style_(label_style_),
        column_gap_(style.label),
        line_width_(std::max(1.0, style.tick * 0.14)),
        big_(style.label * 0.45),
        margin_(style.label * backing_margin) {
    layout_.area = area;
  }

  ChartLayout lay_out() {
    bottom_ = area().bottom();
    title();
    extents();
    fit_legend();
    vertical_axis();
    horizontal_axis();
    series();
    dots();
    marks();
    rent_label();
    point_labels();
    legend();
    return std::move(layout_);
  }

 private:
  const Box& area() const { return layout_.area; }

  void title() {
    top_ = area().y + pad_;
    if (!style_.titled) return;
    top_ = chart_parts::add_title(layout_, "Maximum cash rent bid per acre: ", tract_.name, top_,
                                  pad_, title_style_, measure_) +
           0.3 * pad_;
    // What a reader must know of the figures: which crops changed, and the answer
    // file's lines not taken as meant, at the foot.
    layout_.subtitle = make_text(elided_start(displayable(changed_crops_sentence(tract_)),
                                              area().width - 2 * pad_, label_style_, measure_),
                                 label_style_, measure_, axis_grey);
    place(layout_.subtitle, area().x + area().width / 2, top_, 0.5, 0);
    top_ = layout_.subtitle.box.bottom() + pad_;
    bottom_ = chart_parts::add_footnotes(layout_, tract_.notes, pad_, label_style_, measure_);
  }

  // What the axes must hold, and the plot's top and bottom, which the legend must fit.
  void extents() {
    xs_.add(0);
    ys_.add(0);
    ys_.add(base_);
    for (double change : grid_.price_changes)
      xs_.add(change);
    for (const GridCell& cell : grid_.cells)
      ys_.add(cell.max_rent_bid_per_acre);
    if (asking_) ys_.add(asking_->rent_per_acre);

    // The legend, from the highest yield down, as the lines lie.
    order_.resize(grid_.yield_changes.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      return grid_.yield_changes[a] > grid_.yield_changes[b];
    });
    layout_.x_axis.title = make_text("Price change (%)", axis_style_, measure_);
    plot_rows_ = chart_parts::plot_rows(top_, bottom_, pad_, layout_.x_axis.title, style_,
                                        tick_style_, measure_);
  }

  // The legend's entries in columns beside the plot, in smaller type while it would take
  // more than 0.4 of the picture's width.
  void fit_legend() {
    layout_.legend_title = make_text("Yield change", legend_title_style_, measure_);
    for (;;) {
      double widest = 0;
      for (double change : grid_.yield_changes)
        widest = std::max(
            widest,
            measure_.measure(percent_text(change) + (change == 0 ? " (base)" : ""), entry_style_)
                .width);
      row_height_ = measure_.measure("0", entry_style_).height * 1.35;
      sample_length_ = entry_style_.size * 2.2;
      entry_width_ = sample_length_ + entry_style_.size * 0.5 + widest;
      const double room =
          plot_rows_.bottom - plot_rows_.top - layout_.legend_title.box.height - 0.3 * row_height_;
      const std::size_t fit =
          std::max<std::size_t>(1, static_cast<std::size_t>(room / row_height_));
      const std::size_t columns = std::max<std::size_t>(1, (order_.size() + fit - 1) / fit);
      rows_ = std::max<std::size_t>(1, (order_.size() + columns - 1) / columns);
      legend_width_ =
          std::max(layout_.legend_title.box.width,
                   static_cast<double>(columns) * (entry_width_ + column_gap_) - column_gap_);
      if (legend_width_ <= area().width * 0.4 || entry_style_.size <= style_.label * 0.6) break;
      entry_style_.size *= 0.9;
    }
  }

  // About a step for every four tick heights, and labels never closer than two.
  void vertical_axis() {
    const double y_room = plot_rows_.bottom - plot_rows_.top;
    const int y_target =
        std::max(2, static_cast<int>(std::lround(y_room / (plot_rows_.tick_height * 4))));
    const int y_most = std::max(1, static_cast<int>(y_room / (plot_rows_.tick_height * 2)));
    // A little room past the figures, so that no line runs along the plot's edge.
    const double headroom = (ys_.high - ys_.low) * 0.02;
    y_range_ = round_ticks(ys_.low < 0 ? ys_.low - headroom : ys_.low, ys_.high + headroom,
                           y_target, y_most);
    y_ = {y_range_.low, y_range_.high, plot_rows_.bottom, plot_rows_.top};
    layout_.y_axis.title = make_upright("Bid per acre ($)", axis_style_, measure_);
    plot_right_ = area().right() - pad_ - legend_width_ - 1.5 * pad_;
    plot_left_ = add_vertical_axis(layout_, y_range_, y_, plot_rows_, plot_right_, pad_, style_,
                                   tick_style_, measure_);
  }

  // With the grid lines, the axes' lines and the zero line where the bids go below it.
  void horizontal_axis() {
    add_horizontal_axis(layout_, xs_, plot_right_, plot_rows_, bottom_, true, pad_, style_,
                        tick_style_, measure_, x_range_);
    x_ = {x_range_.low, x_range_.high, plot_left_, plot_right_};
    if (y_range_.low < 0)
      layout_.rules.push_back({{plot_left_, y_(0)},
                               {plot_right_, y_(0)},
                               axis_grey,
                               std::max(1.0, style_.tick * 0.08)});
  }

  // One line per yield change, through the grid's own cells.
  void series() {
    for (std::size_t j = 0; j < grid_.yield_changes.size(); ++j) {
      Series series;
      series.yield_change = grid_.yield_changes[j];
      series.colour = yield_colour(series.yield_change, grid_.yield_changes);
      series.width = series.yield_change == 0 ? line_width_ * 1.6 : line_width_;
      std::vector<std::size_t> by_price(grid_.price_changes.size());
      std::iota(by_price.begin(), by_price.end(), std::size_t{0});
      std::stable_sort(by_price.begin(), by_price.end(), [&](std::size_t a, std::size_t b) {
        return grid_.price_changes[a] < grid_.price_changes[b];
      });
      for (std::size_t p : by_price) {
        const GridCell& cell = grid_.at(p, j);
        series.cells.push_back(cell);
        series.points.push_back({x_(cell.price_change), y_(cell.max_rent_bid_per_acre)});
      }
      layout_.series.push_back(std::move(series));
    }
  }

  // A dot on each of the grid's own figures, where they stand far enough apart to tell.
  void dots() {
    const double dot = line_width_ * 1.3;
    double closest = std::numeric_limits<double>::infinity();
    for (const Series& series : layout_.series) {
      for (std::size_t i = 1; i < series.points.size(); ++i)
        closest = std::min(closest, series.points[i].x - series.points[i - 1].x);
    }
    if (closest < dot * 6) return;
    for (const Series& series : layout_.series) {
      for (const Point& point : series.points)
        layout_.markers.push_back({Marker::Shape::Dot, point, dot, series.colour});
    }
  }

  // The base case's mark, the asking rent's line and its break-even mark where that lies
  // on the chart; the labels to come keep clear of them and of the lines.
  void marks() {
    placer_.emplace(layout_.plot, margin_);
    for (const Series& series : layout_.series) {
      for (std::size_t i = 1; i < series.points.size(); ++i)
        placer_->avoid_line(series.points[i - 1], series.points[i]);
    }
    base_at_ = {x_(0), y_(base_)};
    layout_.markers.push_back({Marker::Shape::Circle, base_at_, big_, black});
    placer_->keep_clear({base_at_.x - big_, base_at_.y - big_, 2 * big_, 2 * big_});
    if (!asking_) return;
    const double rent_y = y_(asking_->rent_per_acre);
    layout_.rules.push_back(
        {{plot_left_, rent_y}, {plot_right_, rent_y}, rent_green, line_width_, true});
    placer_->avoid_line({plot_left_, rent_y}, {plot_right_, rent_y});
    if (!asking_->price_change) {
      rent_note_ = "; no price change up to +1000% reaches it";
    } else if (*asking_->price_change < x_range_.low || *asking_->price_change > x_range_.high) {
      rent_note_ = "; break-even price change " + break_even_text(*asking_->price_change) +
                   ", off the chart";
    } else {
      break_even_at_ = Point{x_(*asking_->price_change), rent_y};
      layout_.markers.push_back({Marker::Shape::Diamond, *break_even_at_, big_ * 1.2, rent_green});
      placer_->keep_clear(
          {break_even_at_->x - big_ * 1.2, rent_y - big_ * 1.2, big_ * 2.4, big_ * 2.4});
    }
  }

  // The asking rent's label first, as it has the fewest places to go: along the line,
  // above or below it; the note after the rent, or where that finds no room, on a line
  // of its own under it.
  void rent_label() {
    if (!asking_) return;
    const double inset = style_.label * 0.5;
    const double rent_y = y_(asking_->rent_per_acre);
    const double lift = margin_ * 2 + line_width_;
    const auto candidates = [&](double w, double h) {
      // Along the line at the ends and the middle first, then at every sixteenth; next to
      // the line first, then a little off it, where the lines leave no room beside it.
      std::vector<double> alongs{1.0, 0.0, 0.5};
      for (int k = 1; k < 16; ++k) {
        if (k != 8) alongs.push_back(k / 16.0);
      }
      std::vector<Box> boxes;
      for (double off : {lift, lift + h * 0.6, lift + h * 1.2}) {
        for (double along : alongs) {
          const double x0 = plot_left_ + inset + along * (layout_.plot.width - 2 * inset - w);
          boxes.push_back({x0, rent_y - off - h, w, h});
          boxes.push_back({x0, rent_y + off, w, h});
        }
      }
      return boxes;
    };
    const std::string rent_text = "Asking rent " + dollar_text(asking_->rent_per_acre);
    Text rent = make_text(rent_text + rent_note_, label_style_, measure_, rent_green);
    std::optional<Box> both = placer_->try_place(candidates(rent.box.width, rent.box.height));
    Text note;
    if (!both && !rent_note_.empty()) {
      rent = make_text(rent_text, label_style_, measure_, rent_green);
      std::string second = rent_note_.substr(2);
      second[0] = static_cast<char>(second[0] - 'a' + 'A');
      note = make_text(std::move(second), label_style_, measure_, rent_green);
      const double w = std::max(rent.box.width, note.box.width);
      const double h = rent.box.height + note.box.height + 2 * margin_;
      both = placer_->try_place(candidates(w, h));
      if (!both) both = placer_->place(candidates(w, h));
    } else if (!both) {
      both = placer_->place(candidates(rent.box.width, rent.box.height));
    }
    place(rent, both->right(), both->y, 1, 0);
    layout_.labels.push_back(std::move(rent));
    if (!note.text.empty()) {
      place(note, both->right(), both->bottom(), 1, 1);
      layout_.labels.push_back(std::move(note));
    }
  }

  // The base case and the break-even change, each near its point.
  void point_labels() {
    Text base_label = make_text("Base case " + dollar_text(base_), label_style_, measure_);
    const double base_gap = big_ + margin_ * 2;
    base_label.box = placer_->place_clear(
        base_at_, around(base_at_, {base_label.box.width, base_label.box.height}, base_gap));
    add_leader(layout_, base_at_, base_label.box, base_gap * 1.5, ink);
    layout_.labels.push_back(std::move(base_label));
    if (!break_even_at_) return;
    Text label = make_text("Break-even price change " + break_even_text(*asking_->price_change),
                           label_style_, measure_, rent_green);
    const double gap = big_ * 1.2 + margin_ * 2;
    label.box = placer_->place_clear(
        *break_even_at_, around(*break_even_at_, {label.box.width, label.box.height}, gap));
    add_leader(layout_, *break_even_at_, label.box, gap * 1.5, rent_green);
    layout_.labels.push_back(std::move(label));
  }

  // The legend beside the plot, in the columns that fit_legend chose.
  void legend() {
    const double legend_x = plot_right_ + 1.5 * pad_;
    place(layout_.legend_title, legend_x, plot_rows_.top, 0, 0);
    const double entries_top = layout_.legend_title.box.bottom() + 0.3 * row_height_;
    for (std::size_t k = 0; k < order_.size(); ++k) {
      const std::size_t j = order_[k];
      const double column_x =
          legend_x + static_cast<double>(k / rows_) * (entry_width_ + column_gap_);
      const double middle = entries_top + (static_cast<double>(k % rows_) + 0.5) * row_height_;
      const Series& series = layout_.series[j];
      LegendEntry entry;
      entry.sample = {
          {column_x, middle}, {column_x + sample_length_, middle}, series.colour, series.width};
      const double change = series.yield_change;
      entry.label =
          make_text(percent_text(change) + (change == 0 ? " (base)" : ""), entry_style_, measure_);
      place(entry.label, column_x + sample_length_ + entry_style_.size * 0.5, middle, 0, 0.5);
      layout_.legend.push_back(std::move(entry));
    }
  }

  const TractAnalysis& tract_;
  const Grid& grid_;
  const std::optional<AskingRent>& asking_;
  const double base_;
  const ChartStyle& style_;
  const TextMeasure& measure_;
  const double pad_;
  const TextStyle title_style_;
  const TextStyle axis_style_;
  const TextStyle tick_style_;
  const TextStyle label_style_;
  const TextStyle legend_title_style_;
  ChartLayout layout_;

  double top_ = 0;     // below the title
  double bottom_ = 0;  // above the footnotes
  Extent xs_;
  Extent ys_;
  std::vector<std::size_t> order_;  // the series in the legend's order
  chart_parts::PlotRows plot_rows_;

  TextStyle entry_style_;
  const double column_gap_;
  double legend_width_ = 0;
  std::size_t rows_ = 1;
  double row_height_ = 0;
  double sample_length_ = 0;
  double entry_width_ = 0;

  TickRange y_range_;
  TickRange x_range_;
  Scale y_{0, 0, 0, 0};
  Scale x_{0, 0, 0, 0};
  double plot_left_ = 0;
  double plot_right_ = 0;

  const double line_width_;
  const double big_;
  const double margin_;
  std::optional<LabelPlacer> placer_;
  Point base_at_;
  std::string rent_note_;
  std::optional<Point> break_even_at_;
};

// A comparison's chart, step by step: the title (and the asking rent's label above the
// plot), the figures and the horizontal axis's extent, the names' type and room, the
// plot and its axis, the bars with their names and figures, the asking rent's line.
class CompareChart {
 public:
  CompareChart(std::span<const TractAnalysis> tracts, const Box& area, const ChartStyle& style,
               const TextMeasure& measure)
      : tracts_(tracts),
        asking_(tracts.empty() ? std::nullopt : tracts[0].asking_rent),
        cushion_(tracts.empty() ? std::nullopt : tracts[0].cushion),
        style_(style),
        measure_(measure),
        pad_(style.tick * 0.9),
        title_style_{style.title, true},
        axis_style_{style.axis_title, false},
        tick_style_{style.tick, false},
        label_style_{style.label, false},
        gap_(style.label * 0.4),
        rent_width_(std::max(1.0, style.tick * 0.14)) {
    layout_.area = area;
  }

  ChartLayout lay_out() {
    bottom_ = area().bottom();
    title();
    footnote();
    figures();
    names();
    axis();
    bars();
    rent_line();
    return std::move(layout_);
  }

 private:
  const Box& area() const { return layout_.area; }

  void title() {
    after_cushion_ =
        cushion_
            ? " less a " + percent_text(cushion_->percent).substr(cushion_->percent > 0 ? 1 : 0) +
                  " cushion"
            : "";
    top_ = area().y + pad_;
    if (style_.titled) {
      layout_.title =
          make_text("Maximum cash rent bid per acre" + after_cushion_, title_style_, measure_);
      place(layout_.title, area().x + area().width / 2, top_, 0.5, 0);
      top_ = layout_.title.box.bottom() + pad_;
    }
    if (asking_) {
      rent_label_ = make_text("Asking rent " + dollar_text(asking_->rent_per_acre), label_style_,
                              measure_, rent_green);
      top_ += rent_label_.box.height + 0.3 * pad_;
    }
  }

  // The files whose answers were not all taken as written, at the foot, where the
  // titled chart stands alone.
  void footnote() {
    if (!style_.titled) return;
    std::string note;
    for (const TractAnalysis& tract : tracts_) {
      if (tract.notes.lines == 0) continue;
      note += (note.empty() ? "" : "; ") + displayable(tract.file) + " " +
              std::to_string(tract.notes.lines) + (tract.notes.lines == 1 ? " line" : " lines");
    }
    if (note.empty()) return;
    layout_.footnotes = wrap_words(
        "Answers not taken as written (acrewise-whatif --check lists them): " + note + ".",
        label_style_, area().x + pad_, 0, area().width - 2 * pad_, measure_);
    const double height = layout_.footnotes.back().box.bottom();
    for (Text& line : layout_.footnotes)
      line.box.y += area().bottom() - pad_ - height;
    bottom_ = layout_.footnotes.front().box.y - 0.4 * pad_;
  }

  // The bid per acre of each tract, cushioned where asked, and what the axis must hold.
  void figures() {
    xs_.add(0);
    if (asking_) xs_.add(asking_->rent_per_acre);
    for (const TractAnalysis& tract : tracts_) {
      const double value =
          tract.cushion ? tract.cushion->max_rent_bid_per_acre : tract.result.max_rent_bid_per_acre;
      values_.push_back(value);
      xs_.add(value);
    }
  }

  // Names and figures in smaller type where the bars lie close, down to 0.6 of the size;
  // bars too thin even for that go unnamed, and the axis says why. Then the room on the
  // left for the names, and on either side for the figures past the bars.
  void names() {
    plot_top_ = top_;
    plot_bottom_ = bottom_ - pad_ - measure_.measure("0", axis_style_).height - 0.4 * pad_ -
                   measure_.measure("0", tick_style_).height - 0.4 * style_.tick;
    pitch_ = tracts_.empty() ? 0 : (plot_bottom_ - plot_top_) / static_cast<double>(tracts_.size());
    const double height_per_size = measure_.measure("0", label_style_).height / label_style_.size;
    label_style_.size =
        std::min(label_style_.size, std::max(pitch_ / 1.1 / height_per_size, style_.label * 0.6));
    named_ = pitch_ >= measure_.measure("0", label_style_).height * 1.1;
    std::string axis_title = "Bid per acre" + after_cushion_ + " ($)";
    if (!named_) axis_title += ", " + std::to_string(tracts_.size()) + " tracts in the order given";
    layout_.x_axis.title = make_text(axis_title, axis_style_, measure_);

    for (std::size_t i = 0; i < tracts_.size() && named_; ++i) {
      names_.push_back(make_text(
          elided_start(displayable(tracts_[i].name), area().width * 0.3, label_style_, measure_),
          label_style_, measure_));
      widest_name_ = std::max(widest_name_, names_.back().box.width);
      figure_texts_.push_back(make_text(dollar_text(values_[i]), label_style_, measure_));
      (values_[i] < 0 ? widest_negative_ : widest_positive_) = std::max(
          values_[i] < 0 ? widest_negative_ : widest_positive_, figure_texts_.back().box.width);
    }
  }

  // The plot between the names and the figures, and its horizontal axis, with the zero
  // line for the vertical one.
  void axis() {
    plot_left_ = area().x + pad_ + widest_name_ + gap_ +
                 (widest_negative_ > 0 ? widest_negative_ + gap_ : 0);
    double plot_right =
        area().right() - pad_ - (widest_positive_ > 0 ? widest_positive_ + gap_ : 0);
    layout_.plot = {plot_left_, plot_top_, plot_right - plot_left_, plot_bottom_ - plot_top_};

    TickRange x_range;
    layout_.x_axis.ticks =
        horizontal_ticks(xs_, plot_left_, plot_right, plot_bottom_ + 0.4 * style_.tick, false,
                         tick_style_, measure_, x_range);
    // The last tick's label stands half past the plot's end: where that passes the
    // picture's edge, the plot gives way.
    if (!layout_.x_axis.ticks.empty()) {
      const double over = layout_.x_axis.ticks.back().label.box.right() - (area().right() - pad_);
      if (over > 0) {
        plot_right -= over;
        layout_.plot.width -= over;
        layout_.x_axis.ticks =
            horizontal_ticks(xs_, plot_left_, plot_right, plot_bottom_ + 0.4 * style_.tick, false,
                             tick_style_, measure_, x_range);
      }
    }
    layout_.x_axis.low = x_range.low;
    layout_.x_axis.high = x_range.high;
    x_ = {x_range.low, x_range.high, plot_left_, plot_right};
    place(layout_.x_axis.title, plot_left_ + layout_.plot.width / 2, bottom_ - pad_, 0.5, 1);
    add_grid_lines(layout_, std::max(1.0, style_.tick * 0.08));
    layout_.rules.pop_back();  // the zero line stands for the vertical axis
    layout_.grid_lines.erase(
        std::remove_if(layout_.grid_lines.begin(), layout_.grid_lines.end(),
                       [](const Rule& rule) { return rule.from.y == rule.to.y; }),
        layout_.grid_lines.end());
    layout_.rules.push_back(
        {{x_(0), plot_top_}, {x_(0), plot_bottom_}, axis_grey, std::max(1.0, style_.tick * 0.08)});
  }

  void bars() {
    const double thickness = std::min(pitch_ * 0.62, style_.label * 2.2);
    rent_x_ = asking_ ? x_(asking_->rent_per_acre) : 0;
    for (std::size_t i = 0; i < tracts_.size(); ++i) {
      Bar bar;
      bar.file = tracts_[i].file;
      bar.value = values_[i];
      bar.colour = bar_blue;
      const double middle = plot_top_ + (static_cast<double>(i) + 0.5) * pitch_;
      const double from = x_(0);
      const double to = x_(values_[i]);
      bar.box = {std::min(from, to), middle - thickness / 2, std::abs(to - from), thickness};
      if (named_) name(bar, i, middle);
      layout_.bars.push_back(std::move(bar));
    }
  }

  // The bar's name before the plot, its figure past its end. A figure that the asking
  // rent's line would cross goes inside the end of its bar where it fits, or else past
  // the line.
  void name(Bar& bar, std::size_t i, double middle) {
    bar.name = std::move(names_[i]);
    place(bar.name, area().x + pad_ + widest_name_, middle, 1, 0.5);
    bar.label = std::move(figure_texts_[i]);
    const bool negative = values_[i] < 0;
    if (negative) {
      place(bar.label, bar.box.x - gap_, middle, 1, 0.5);
    } else {
      place(bar.label, bar.box.right() + gap_, middle, 0, 0.5);
    }
    const Box& box = bar.label.box;
    if (!asking_ || !(box.x < rent_x_ + rent_width_ + gap_ / 2 &&
                      rent_x_ - rent_width_ - gap_ / 2 < box.right()))
      return;
    if (bar.box.width >= box.width + 2 * gap_) {
      bar.label.colour = white;
      if (negative) {
        place(bar.label, bar.box.x + gap_, middle, 0, 0.5);
      } else {
        place(bar.label, bar.box.right() - gap_, middle, 1, 0.5);
      }
    } else if (negative) {
      place(bar.label, rent_x_ - rent_width_ - gap_, middle, 1, 0.5);
    } else {
      place(bar.label, rent_x_ + rent_width_ + gap_, middle, 0, 0.5);
    }
  }

  void rent_line() {
    if (!asking_) return;
    const double at = rent_x_;
    layout_.rules.push_back({{at, plot_top_}, {at, plot_bottom_}, rent_green, rent_width_, true});
    place(rent_label_, at, plot_top_ - 0.3 * pad_, 0.5, 1);
    rent_label_.box.x = std::clamp(rent_label_.box.x, area().x + pad_,
                                   area().right() - pad_ - rent_label_.box.width);
    layout_.labels.push_back(std::move(rent_label_));
  }

  std::span<const TractAnalysis> tracts_;
  // The first tract's, which stand for all of them.
  const std::optional<AskingRent> asking_;
  const std::optional<Cushion> cushion_;
  const ChartStyle& style_;
  const TextMeasure& measure_;
  const double pad_;
  const TextStyle title_style_;
  const TextStyle axis_style_;
  const TextStyle tick_style_;
  TextStyle label_style_;
  const double gap_;
  const double rent_width_;
  ChartLayout layout_;

  std::string after_cushion_;
  double top_ = 0;
  double bottom_ = 0;  // above the footnotes
  Text rent_label_;
  Extent xs_;
  std::vector<double> values_;
  double plot_top_ = 0;
  double plot_bottom_ = 0;
  double pitch_ = 0;
  bool named_ = false;
  std::vector<Text> names_;
  std::vector<Text> figure_texts_;
  double widest_name_ = 0;
  double widest_positive_ = 0;
  double widest_negative_ = 0;
  double plot_left_ = 0;
  Scale x_{0, 0, 0, 0};
  double rent_x_ = 0;
};

// The colours of the leases' curves (Okabe and Ito's, told apart in the usual kinds of
// colour blindness), in LeaseKind order.
constexpr std::array<Colour, lease_kind_count> lease_colours{
    {{0.00, 0.45, 0.70}, {0.84, 0.37, 0.00}, {0.00, 0.62, 0.45}, {0.80, 0.47, 0.65}}};

// The risk chart, step by step: the title, the legend's size (a lease and its chance of
// falling short per entry), the vertical axis of percent, the horizontal axis of the
// margins, the zero line, the curves and the zero line's label.
class RiskChart {
 public:
  RiskChart(const TractAnalysis& tract, const Box& area, const ChartStyle& style,
            const TextMeasure& measure)
      : tract_(tract),
        risk_(*tract.risk),
        style_(style),
        measure_(measure),
        pad_(style.tick * 0.9),
        title_style_{style.title, true},
        axis_style_{style.axis_title, false},
        tick_style_{style.tick, false},
        label_style_{style.label, false},
        legend_title_style_{style.label, true},
        line_width_(std::max(1.0, style.tick * 0.14)),
        margin_(style.label * backing_margin) {
    layout_.area = area;
  }

  ChartLayout lay_out() {
    title();
    footnote();
    legend_size();
    vertical_axis();
    horizontal_axis();
    curves();
    zero_line();
    legend();
    return std::move(layout_);
  }

 private:
  const Box& area() const { return layout_.area; }

  void title() {
    top_ = area().y + pad_;
    if (!style_.titled) return;
    const std::string lead =
        "Tenant's margin per acre over " + std::to_string(risk_.terms.draws) + " draws: ";
    top_ = chart_parts::add_title(layout_, lead, tract_.file, top_, pad_, title_style_, measure_) +
           pad_;
  }

  // The answer file's lines not taken as meant, at the foot, as on the bids chart.
  void footnote() {
    bottom_ = chart_parts::add_footnotes(layout_, tract_.notes, pad_, label_style_, measure_);
  }

  // The fixed rent is one figure, so it is named; the others move with the draws.
  std::string entry_text(const LeaseRisk& lease) const {
    std::string name = lease_label(lease.lease);
    if (lease.lease == LeaseKind::Fixed) name += " " + dollar_text(lease.owner_mean_rent);
    return name + ": short " + money_text(lease.probability_short * 100) + "%";
  }

  void legend_size() {
    layout_.legend_title = make_text("Lease", legend_title_style_, measure_);
    double widest = layout_.legend_title.box.width;
    sample_length_ = label_style_.size * 2.2;
    for (const LeaseRisk& lease : risk_.leases)
      widest = std::max(widest, sample_length_ + label_style_.size * 0.5 +
                                    measure_.measure(entry_text(lease), label_style_).width);
    // What the draws assumed, under the entries.
    const RiskTerms& t = risk_.terms;
    const std::string crops =
        "Drawn for " +
        (tract_.every_crop_changed ? "every crop" : displayable(changed_crops_text(tract_)));
    for (std::string line :
         {"Price sd " + exact_text(t.price_sd) + "%, yield sd " + exact_text(t.yield_sd) + "%",
          "Correlation " + exact_text(t.correlation) + ", seed " + std::to_string(t.seed), crops}) {
      layout_.notes.push_back(make_text(std::move(line), label_style_, measure_, axis_grey));
      widest = std::max(widest, layout_.notes.back().box.width);
    }
    legend_width_ = std::min(widest, area().width * 0.35);
    row_height_ = measure_.measure("0", label_style_).height * 1.35;
  }

  // 0 to 100 percent in steps of 10 or 20, as the room allows.
  void vertical_axis() {
    layout_.x_axis.title =
        make_text("Tenant's margin per acre ($): the bid less the rent", axis_style_, measure_);
    plot_rows_ = chart_parts::plot_rows(top_, bottom_, pad_, layout_.x_axis.title, style_,
                                        tick_style_, measure_);
    const double room = plot_rows_.bottom - plot_rows_.top;
    const TickRange range{0, 100, room >= plot_rows_.tick_height * 2 * 10 ? 10.0 : 20.0};
    y_ = {0, 100, plot_rows_.bottom, plot_rows_.top};
    layout_.y_axis.title =
        make_upright("Draws with the margin at most this (%)", axis_style_, measure_);
    plot_right_ = area().right() - pad_ - legend_width_ - 1.5 * pad_;
    plot_left_ = add_vertical_axis(layout_, range, y_, plot_rows_, plot_right_, pad_, style_,
                                   tick_style_, measure_);
  }

  // Every curve's margins and 0, so that the zero line is always on the chart.
  void horizontal_axis() {
    Extent xs;
    xs.add(0);
    for (const auto& curve : risk_.curves)
      for (const CurvePoint& point : curve)
        xs.add(point.margin);
    add_horizontal_axis(layout_, xs, plot_right_, plot_rows_, bottom_, false, pad_, style_,
                        tick_style_, measure_, x_range_);
    x_ = {x_range_.low, x_range_.high, plot_left_, plot_right_};
  }

  // Straight lines through the points, from the lowest margin to the highest.
  void curves() {
    for (std::size_t k = 0; k < risk_.leases.size() && k < risk_.curves.size(); ++k) {
      Series series;
      series.colour = lease_colours[static_cast<std::size_t>(risk_.leases[k].lease)];
      series.width = line_width_ * 1.3;
      for (const CurvePoint& point : risk_.curves[k])
        series.points.push_back({x_(point.margin), y_(point.fraction * 100)});
      layout_.series.push_back(std::move(series));
    }
  }

  // Dashed, over the grid: left of it the rent is above the bid.
  void zero_line() {
    const double x0 = x_(0);
    layout_.rules.push_back(
        {{x0, plot_rows_.top}, {x0, plot_rows_.bottom}, ink, line_width_, true});
    LabelPlacer placer(layout_.plot, margin_);
    for (const Series& series : layout_.series)
      for (std::size_t i = 1; i < series.points.size(); ++i)
        placer.avoid_line(series.points[i - 1], series.points[i]);
    placer.avoid_line({x0, plot_rows_.top}, {x0, plot_rows_.bottom});
    Text label = make_text("Margin 0: rent = bid", label_style_, measure_);
    const double gap = margin_ * 2 + line_width_;
    std::vector<Box> candidates;
    for (double down : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      const double y0 =
          plot_rows_.top + gap + down * (layout_.plot.height - 2 * gap - label.box.height);
      candidates.push_back({x0 + gap, y0, label.box.width, label.box.height});
      candidates.push_back({x0 - gap - label.box.width, y0, label.box.width, label.box.height});
    }
    // Where the line stands too near the left for the label beside it, the plot's top
    // left corner, which the curves reach last.
    candidates.push_back(
        {plot_left_ + gap, plot_rows_.top + gap, label.box.width, label.box.height});
    label.box = placer.place(candidates);
    layout_.labels.push_back(std::move(label));
  }

  void legend() {
    const double legend_x = plot_right_ + 1.5 * pad_;
    place(layout_.legend_title, legend_x, plot_rows_.top, 0, 0);
    const double entries_top = layout_.legend_title.box.bottom() + 0.3 * row_height_;
    for (std::size_t k = 0; k < risk_.leases.size() && k < layout_.series.size(); ++k) {
      const double middle = entries_top + (static_cast<double>(k) + 0.5) * row_height_;
      const Series& series = layout_.series[k];
      LegendEntry entry;
      entry.sample = {
          {legend_x, middle}, {legend_x + sample_length_, middle}, series.colour, series.width};
      entry.label = make_text(entry_text(risk_.leases[k]), label_style_, measure_);
      place(entry.label, legend_x + sample_length_ + label_style_.size * 0.5, middle, 0, 0.5);
      layout_.legend.push_back(std::move(entry));
    }
    double below = entries_top + (static_cast<double>(layout_.legend.size()) + 0.8) * row_height_;
    for (Text& note : layout_.notes) {
      // A list of crops too long for the column keeps its start.
      if (note.box.width > legend_width_) {
        while (note.text.size() > 4 &&
               measure_.measure(note.text + "...", label_style_).width > legend_width_)
          note.text.pop_back();
        note.text = displayable(note.text) + "...";
        note.box.width = measure_.measure(note.text, label_style_).width;
      }
      place(note, legend_x, below, 0, 0);
      below += row_height_;
    }
  }

  const TractAnalysis& tract_;
  const RiskFigures& risk_;
  const ChartStyle& style_;
  const TextMeasure& measure_;
  const double pad_;
  const TextStyle title_style_;
  const TextStyle axis_style_;
  const TextStyle tick_style_;
  const TextStyle label_style_;
  const TextStyle legend_title_style_;
  const double line_width_;
  const double margin_;
  ChartLayout layout_;

  double top_ = 0;
  double bottom_ = 0;  // above the footnotes
  double legend_width_ = 0;
  double sample_length_ = 0;
  double row_height_ = 0;
  chart_parts::PlotRows plot_rows_;
  double plot_left_ = 0;
  double plot_right_ = 0;
  TickRange x_range_;
  Scale y_{0, 0, 0, 0};
  Scale x_{0, 0, 0, 0};
};

}  // namespace

TickRange round_ticks(double low, double high, int target_count, int most) {
  if (!(high > low)) {
    const double spread = std::max(std::abs(low) * 0.1, 1.0);
    low -= spread;
    high += spread;
  }
  const double target = std::max(target_count, 1);
  const double raw = (high - low) / target;
  // Of the round steps near the raw one, the one that wastes least of the axis on
  // nothing and comes nearest the number of steps wanted.
  TickRange best;
  double best_score = std::numeric_limits<double>::infinity();
  for (int power = static_cast<int>(std::floor(std::log10(raw))) - 1, last = power + 2;
       power <= last; ++power) {
    for (double factor : {1.0, 2.0, 2.5, 5.0}) {
      const double step = factor * std::pow(10.0, power);
      // A hair of tolerance, so that a bound already on a step is not widened by one.
      const double first = std::floor(low / step + 1e-9);
      const double last_step = std::ceil(high / step - 1e-9);
      const double count = last_step - first;
      if (count < 1 || count > 4 * target + 2) continue;
      const double waste = (last_step - first) * step / (high - low) - 1;
      // Too many steps for the room counts against a step before anything else.
      const double score =
          4 * waste + std::abs(std::log(count / target)) + (count > most ? 1000 : 0);
      if (score < best_score) {
        best_score = score;
        best = {first * step, last_step * step, step};
      }
    }
  }
  return best;
}

ChartStyle chart_style_for(double width, double height) {
  const double scale = std::min(width / 1200, height / 750);
  const auto sized = [scale](double size) { return std::max(size * scale, 7.0); };
  ChartStyle style;
  style.title = sized(style.title);
  style.axis_title = sized(style.axis_title);
  style.tick = sized(style.tick);
  style.label = sized(style.label);
  return style;
}

std::string displayable(std::string_view text) {
  return shown_name(text);
}

std::string elided_start(const std::string& text, double width, const TextStyle& style,
                         const TextMeasure& measure) {
  if (measure.measure(text, style).width <= width) return text;
  static constexpr char ellipsis[] = "\xE2\x80\xA6";
  // Cut whole characters only: a continuation byte never starts what is kept.
  for (std::size_t cut = 1; cut < text.size(); ++cut) {
    if ((static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) continue;
    std::string shorter = ellipsis + text.substr(cut);
    if (measure.measure(shorter, style).width <= width) return shorter;
  }
  return ellipsis;
}

ChartLayout layout_tract_chart(const TractAnalysis& tract, const Box& area, const ChartStyle& style,
                               const TextMeasure& measure) {
  return TractChart(tract, area, style, measure).lay_out();
}

ChartLayout layout_compare_chart(std::span<const TractAnalysis> tracts, const Box& area,
                                 const ChartStyle& style, const TextMeasure& measure) {
  return CompareChart(tracts, area, style, measure).lay_out();
}

ChartLayout layout_risk_chart(const TractAnalysis& tract, const Box& area, const ChartStyle& style,
                              const TextMeasure& measure) {
  assert(tract.risk);
  return RiskChart(tract, area, style, measure).lay_out();
}

std::vector<Text> wrapped_lines(const std::string& words, const TextStyle& style, double x,
                                double y, double width, const TextMeasure& measure) {
  return wrap_words(words, style, x, y, width, measure);
}

std::vector<Text> answer_footnote(const AnswerNotes& notes, const Box& area, double pad,
                                  const TextStyle& style, const TextMeasure& measure) {
  if (notes.lines == 0) return {};
  std::vector<Text> lines = wrap_words(displayable(answer_notes_text(notes)), style, area.x + pad,
                                       0, area.width - 2 * pad, measure);
  const double height = lines.back().box.bottom();
  for (Text& line : lines)
    line.box.y += area.bottom() - pad - height;
  return lines;
}

std::vector<const Text*> chart_texts(const ChartLayout& layout) {
  std::vector<const Text*> texts;
  const auto add = [&texts](const Text& text) {
    if (!text.text.empty()) texts.push_back(&text);
  };
  add(layout.title);
  add(layout.subtitle);
  for (const Text& note : layout.footnotes)
    add(note);
  add(layout.x_axis.title);
  add(layout.y_axis.title);
  for (const Tick& tick : layout.x_axis.ticks)
    add(tick.label);
  for (const Tick& tick : layout.y_axis.ticks)
    add(tick.label);
  for (const Bar& bar : layout.bars) {
    add(bar.name);
    add(bar.label);
  }
  for (const Text& label : layout.labels)
    add(label);
  add(layout.legend_title);
  for (const LegendEntry& entry : layout.legend)
    add(entry.label);
  for (const Text& note : layout.notes)
    add(note);
  return texts;
}

}  // namespace acrewise::whatif
