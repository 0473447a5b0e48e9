// The bids chart's layout (declared in chart_layout.hpp): the bid per acre against the
// price change, one line per yield change of the grid, with the base case, the asking
// rent and its break-even change marked.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

#include "whatif/analysis/number_text.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/chart_parts.hpp"
#include "whatif/pictures/label_placer.hpp"
#include "whatif/pictures/text_fit.hpp"

namespace acrewise::whatif {
namespace {

using chart_parts::add_horizontal_axis;
using chart_parts::add_leader;
using chart_parts::add_vertical_axis;
using chart_parts::around;
using chart_parts::asking_rent_colour;
using chart_parts::axis_grey;
using chart_parts::Extent;
using chart_parts::ink;
using chart_parts::LabelPlacer;
using chart_parts::make_text;
using chart_parts::make_upright;
using chart_parts::place;
using chart_parts::Scale;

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
    if (style_.legend_below) legend_below_size();
    bottom_ = area().bottom();
    title();
    if (style_.legend_below) {
      legend_top_ = bottom_ - legend_height_;
      bottom_ = legend_top_ - pad_;
    }
    extents();
    if (!style_.legend_below) fit_legend();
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
    layout_.subtitle =
        make_text(elided(displayable(changed_crops_sentence(tract_)), area().width - 2 * pad_,
                         Cut::Start, label_style_, measure_),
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

    order_legend();
    layout_.x_axis.title = make_text("Price change (%)", axis_style_, measure_);
    plot_rows_ = chart_parts::plot_rows(top_, bottom_, pad_, layout_.x_axis.title, style_,
                                        tick_style_, measure_);
  }

  // The legend, from the highest yield down, as the lines lie.
  void order_legend() {
    order_.resize(grid_.yield_changes.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      return grid_.yield_changes[a] > grid_.yield_changes[b];
    });
  }

  std::string entry_text(double change) const {
    return percent_text(change) + (change == 0 ? " (base)" : "");
  }

  // An entry's row, its sample and its width, in the entries' type as it is.
  void entry_sizes() {
    double widest = 0;
    for (double change : grid_.yield_changes)
      widest = std::max(widest, measure_.measure(entry_text(change), entry_style_).width);
    row_height_ = measure_.measure("0", entry_style_).height * 1.35;
    sample_length_ = entry_style_.size * 2.2;
    entry_width_ = sample_length_ + entry_style_.size * 0.5 + widest;
  }

  // Under the plot: the entries in rows, as many to a row as the width holds, the
  // picture taller by them.
  void legend_below_size() {
    order_legend();
    layout_.legend_title = make_text("Yield change", legend_title_style_, measure_);
    entry_sizes();
    const double width = area().width - 2 * pad_;
    columns_ = std::max<std::size_t>(
        1, static_cast<std::size_t>((width + column_gap_) / (entry_width_ + column_gap_)));
    rows_ = std::max<std::size_t>(1, (order_.size() + columns_ - 1) / columns_);
    legend_height_ = layout_.legend_title.box.height + 0.3 * row_height_ +
                     static_cast<double>(rows_) * row_height_;
    layout_.area.height += legend_height_ + pad_;
  }

  // The legend's entries in columns beside the plot, in smaller type while it would take
  // more than 0.4 of the picture's width.
  void fit_legend() {
    layout_.legend_title = make_text("Yield change", legend_title_style_, measure_);
    for (;;) {
      entry_sizes();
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
        {{plot_left_, rent_y}, {plot_right_, rent_y}, asking_rent_colour(), line_width_, true});
    placer_->avoid_line({plot_left_, rent_y}, {plot_right_, rent_y});
    if (!asking_->price_change) {
      rent_note_ = "; no price change up to +1000% reaches it";
    } else if (*asking_->price_change < x_range_.low || *asking_->price_change > x_range_.high) {
      rent_note_ = "; break-even price change " + break_even_text(*asking_->price_change) +
                   ", off the chart";
    } else {
      break_even_at_ = Point{x_(*asking_->price_change), rent_y};
      layout_.markers.push_back(
          {Marker::Shape::Diamond, *break_even_at_, big_ * 1.2, asking_rent_colour()});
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
    const std::string rent_text = "Asking rent " + money_text(asking_->rent_per_acre);
    Text rent = make_text(rent_text + rent_note_, label_style_, measure_, asking_rent_colour());
    std::optional<Box> both = placer_->try_place(candidates(rent.box.width, rent.box.height));
    Text note;
    if (!both && !rent_note_.empty()) {
      rent = make_text(rent_text, label_style_, measure_, asking_rent_colour());
      std::string second = rent_note_.substr(2);
      second[0] = static_cast<char>(second[0] - 'a' + 'A');
      note = make_text(std::move(second), label_style_, measure_, asking_rent_colour());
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
    Text base_label = make_text("Base case " + money_text(base_), label_style_, measure_);
    const double base_gap = big_ + margin_ * 2;
    base_label.box = placer_->place_clear(
        base_at_, around(base_at_, {base_label.box.width, base_label.box.height}, base_gap));
    add_leader(layout_, base_at_, base_label.box, base_gap * 1.5, ink);
    layout_.labels.push_back(std::move(base_label));
    if (!break_even_at_) return;
    Text label = make_text("Break-even price change " + break_even_text(*asking_->price_change),
                           label_style_, measure_, asking_rent_colour());
    const double gap = big_ * 1.2 + margin_ * 2;
    label.box = placer_->place_clear(
        *break_even_at_, around(*break_even_at_, {label.box.width, label.box.height}, gap));
    add_leader(layout_, *break_even_at_, label.box, gap * 1.5, asking_rent_colour());
    layout_.labels.push_back(std::move(label));
  }

  // The legend beside the plot, in the columns that fit_legend chose.
  // Beside the plot, down each column in turn; under it, along each row.
  void legend() {
    const bool below = style_.legend_below;
    const double legend_x = below ? area().x + pad_ : plot_right_ + 1.5 * pad_;
    place(layout_.legend_title, legend_x, below ? legend_top_ : plot_rows_.top, 0, 0);
    const double entries_top = layout_.legend_title.box.bottom() + 0.3 * row_height_;
    for (std::size_t k = 0; k < order_.size(); ++k) {
      const std::size_t j = order_[k];
      const std::size_t column = below ? k % columns_ : k / rows_;
      const std::size_t row = below ? k / columns_ : k % rows_;
      const double column_x = legend_x + static_cast<double>(column) * (entry_width_ + column_gap_);
      const double middle = entries_top + (static_cast<double>(row) + 0.5) * row_height_;
      const Series& series = layout_.series[j];
      LegendEntry entry;
      entry.sample = {
          {column_x, middle}, {column_x + sample_length_, middle}, series.colour, series.width};
      entry.label = make_text(entry_text(series.yield_change), entry_style_, measure_);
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
  double legend_width_ = 0;  // beside the plot
  std::size_t rows_ = 1;
  std::size_t columns_ = 1;   // under the plot
  double legend_height_ = 0;  // under the plot
  double legend_top_ = 0;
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

}  // namespace

ChartLayout layout_tract_chart(const TractAnalysis& tract, const Box& area, const ChartStyle& style,
                               const TextMeasure& measure) {
  return TractChart(tract, area, style, measure).lay_out();
}

}  // namespace acrewise::whatif
