// The comparison's chart layout (declared in chart_layout.hpp): one bar per tract, its
// bid per acre, against the asking rent; with a farm, the farm's bar last.
#include <algorithm>
#include <cmath>
#include <optional>

#include "whatif/analysis/number_text.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/chart_parts.hpp"
#include "whatif/pictures/text_fit.hpp"

namespace acrewise::whatif {
namespace {

using chart_parts::add_grid_lines;
using chart_parts::asking_rent_colour;
using chart_parts::axis_grey;
using chart_parts::Extent;
using chart_parts::horizontal_ticks;
using chart_parts::make_text;
using chart_parts::place;
using chart_parts::Scale;

constexpr Colour bar_blue{0.22, 0.42, 0.65};
constexpr Colour farm_navy{0.08, 0.18, 0.36};
constexpr std::string_view farm_name = "Farm total";

// A comparison's chart, step by step: the title (and the asking rents' legend above the
// plot), the figures and the horizontal axis's extent, the names' type and room, the
// plot and its axis, the bars with their names, figures and each its own asking rent's
// mark, the legend.
class CompareChart {
 public:
  CompareChart(std::span<const TractAnalysis> tracts, const FarmTotals* farm, const Box& area,
               const ChartStyle& style, const TextMeasure& measure)
      : tracts_(tracts),
        farm_(farm),
        rows_(tracts.size() + (farm ? 1 : 0)),
        cushion_(tracts.empty() ? std::nullopt : tracts[0].cushion),
        style_(style),
        measure_(measure),
        pad_(style.tick * 0.9),
        title_style_{style.title, true},
        axis_style_{style.axis_title, false},
        tick_style_{style.tick, false},
        label_style_{style.label, false},
        gap_(style.label * 0.4),
        mark_width_(std::max(2.0, style.tick * 0.2)) {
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
    legend();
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
    // Each bar is held against its own tract's asking rent: the legend says so, and
    // gives the rent where every tract asks the same.
    double first = 0;
    bool same = true;
    std::size_t asked = 0;
    for (const TractAnalysis& tract : tracts_) {
      if (!tract.asking_rent) continue;
      const double rent = tract.asking_rent->rent_per_acre;
      if (asked++ == 0) first = rent;
      same = same && rent == first;
    }
    if (asked > 0) {
      const bool every = asked == tracts_.size();
      rent_label_ = make_text(every && same ? "Asking rent " + money_text(first) + ", every tract's"
                                            : std::string("Each tract's own asking rent") +
                                                  (every ? "" : ", where asked"),
                              label_style_, measure_);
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
    bottom_ = chart_parts::add_footnote(
        layout_, "Answers not taken as written (acrewise-whatif --check lists them): " + note + ".",
        pad_, label_style_, measure_);
  }

  // The bid per acre of each tract, cushioned where asked, and what the axis must hold.
  void figures() {
    xs_.add(0);
    for (const TractAnalysis& tract : tracts_) {
      if (tract.asking_rent) xs_.add(tract.asking_rent->rent_per_acre);
      const double value =
          tract.cushion ? tract.cushion->max_rent_bid_per_acre : tract.result.max_rent_bid_per_acre;
      values_.push_back(value);
      xs_.add(value);
    }
    if (farm_) {
      values_.push_back(farm_->cushion_bid_per_acre().value_or(farm_->max_rent_bid_per_acre()));
      xs_.add(values_.back());
    }
  }

  // Names and figures in smaller type where the bars lie close, down to 0.6 of the size;
  // bars too thin even for that go unnamed, and the axis says why. Then the room on the
  // left for the names, and on either side for the figures past the bars.
  void names() {
    plot_top_ = top_;
    plot_bottom_ = bottom_ - pad_ - measure_.measure("0", axis_style_).height - 0.4 * pad_ -
                   measure_.measure("0", tick_style_).height - 0.4 * style_.tick;
    pitch_ = rows_ == 0 ? 0 : (plot_bottom_ - plot_top_) / static_cast<double>(rows_);
    const double height_per_size = measure_.measure("0", label_style_).height / label_style_.size;
    label_style_.size =
        std::min(label_style_.size, std::max(pitch_ / 1.1 / height_per_size, style_.label * 0.6));
    named_ = pitch_ >= measure_.measure("0", label_style_).height * 1.1;
    std::string axis_title = "Bid per acre" + after_cushion_ + " ($)";
    if (!named_) axis_title += ", " + std::to_string(tracts_.size()) + " tracts in the order given";
    layout_.x_axis.title = make_text(axis_title, axis_style_, measure_);

    for (std::size_t i = 0; i < rows_ && named_; ++i) {
      if (i == tracts_.size()) {
        names_.push_back(make_text(std::string(farm_name), {label_style_.size, true}, measure_));
      } else {
        names_.push_back(make_text(elided(displayable(tracts_[i].name), area().width * 0.3,
                                          Cut::Start, label_style_, measure_),
                                   label_style_, measure_));
      }
      widest_name_ = std::max(widest_name_, names_.back().box.width);
      figure_texts_.push_back(make_text(money_text(values_[i]), label_style_, measure_));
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

  // Each bar, and across it the mark of its own tract's asking rent: an upright stroke
  // standing out past the bar on either side, so that a bid short of its rent shows.
  void bars() {
    const double thickness = std::min(pitch_ * 0.62, style_.label * 2.2);
    const double reach = std::min(thickness * 0.8, pitch_ / 2);
    for (std::size_t i = 0; i < rows_; ++i) {
      const bool farm = i == tracts_.size();
      Bar bar;
      if (!farm) bar.file = tracts_[i].file;
      bar.value = values_[i];
      bar.colour = farm ? farm_navy : bar_blue;
      const double middle = plot_top_ + (static_cast<double>(i) + 0.5) * pitch_;
      const double from = x_(0);
      const double to = x_(values_[i]);
      bar.box = {std::min(from, to), middle - thickness / 2, std::abs(to - from), thickness};
      if (!farm && tracts_[i].asking_rent) {
        bar.asking_rent = tracts_[i].asking_rent->rent_per_acre;
        const double at = x_(*bar.asking_rent);
        bar.rent_mark = Rule{
            {at, middle - reach}, {at, middle + reach}, asking_rent_colour(), mark_width_, false};
        layout_.rules.push_back(*bar.rent_mark);
      }
      if (named_) name(bar, i, middle);
      layout_.bars.push_back(std::move(bar));
    }
  }

  // The bar's name before the plot, its figure past its end. A figure that its asking
  // rent's mark would cross goes inside the end of its bar where it fits, or else past
  // the mark.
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
    if (!bar.rent_mark) return;
    const double rent_x_ = bar.rent_mark->from.x;
    const double rent_width_ = mark_width_;
    if (!(box.x < rent_x_ + rent_width_ + gap_ / 2 &&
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

  // Above the plot: a sample of the marks and what they are.
  void legend() {
    if (rent_label_.text.empty()) return;
    const double height = rent_label_.box.height;
    const double sample_x = area().x + area().width / 2 - (rent_label_.box.width + gap_) / 2;
    const double middle = plot_top_ - 0.3 * pad_ - height / 2;
    place(rent_label_, sample_x + gap_, middle, 0, 0.5);
    layout_.legend.push_back({{{sample_x, middle - height / 2},
                               {sample_x, middle + height / 2},
                               asking_rent_colour(),
                               mark_width_,
                               false},
                              std::move(rent_label_)});
  }

  std::span<const TractAnalysis> tracts_;
  const FarmTotals* farm_;
  const std::size_t rows_;  // a bar for each tract, and the farm's
  const std::optional<Cushion> cushion_;
  const ChartStyle& style_;
  const TextMeasure& measure_;
  const double pad_;
  const TextStyle title_style_;
  const TextStyle axis_style_;
  const TextStyle tick_style_;
  TextStyle label_style_;
  const double gap_;
  const double mark_width_;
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
};

}  // namespace

ChartLayout layout_compare_chart(std::span<const TractAnalysis> tracts, const Box& area,
                                 const ChartStyle& style, const TextMeasure& measure,
                                 const FarmTotals* farm) {
  return CompareChart(tracts, farm, area, style, measure).lay_out();
}

}  // namespace acrewise::whatif
