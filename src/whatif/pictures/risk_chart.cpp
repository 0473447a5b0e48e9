// The risk chart's layout (declared in chart_layout.hpp): the cumulative distribution
// of the tenant's margin under each lease over the risk's draws.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/lease_kinds.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/risk_text.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/chart_parts.hpp"
#include "whatif/pictures/label_placer.hpp"
#include "whatif/pictures/text_fit.hpp"

namespace acrewise::whatif {
namespace {

using chart_parts::add_horizontal_axis;
using chart_parts::add_vertical_axis;
using chart_parts::axis_grey;
using chart_parts::Extent;
using chart_parts::ink;
using chart_parts::LabelPlacer;
using chart_parts::make_text;
using chart_parts::make_upright;
using chart_parts::place;
using chart_parts::Scale;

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
    legend_size();
    if (style_.legend_below) layout_.area.height += legend_below_height() + pad_;
    title();
    footnote();
    if (style_.legend_below) {
      legend_top_ = bottom_ - legend_below_height();
      bottom_ = legend_top_ - pad_;
    }
    vertical_axis();
    horizontal_axis();
    curves();
    zero_line();
    legend();
    return std::move(layout_);
  }

 private:
  const Box& area() const { return layout_.area; }

  // A picture too narrow for the whole lead has its short form.
  void title() {
    top_ = area().y + pad_;
    if (!style_.titled) return;
    const std::string draws = count_text(risk_.terms.draws, "draw") +
                              (risk_.without_insurance ? " with crop insurance: " : ": ");
    std::string lead = "Tenant's margin per acre over " + draws;
    if (measure_.measure(lead + "\xE2\x80\xA6", title_style_).width > area().width - 2 * pad_)
      lead = "Margin over " + draws;
    top_ = chart_parts::add_title(layout_, lead, tract_.name, top_, pad_, title_style_, measure_) +
           pad_;
  }

  // The answer file's lines not taken as meant, at the foot, as on the bids chart.
  void footnote() {
    bottom_ = chart_parts::add_footnotes(layout_, tract_.notes, pad_, label_style_, measure_);
  }

  // A constant rent is one figure, so it is named; the others move with the draws. With
  // insurance, the chance without it after.
  std::string entry_text(std::size_t k) const {
    const LeaseRisk& lease = risk_.leases[k];
    const Lease& kind = whatif::lease(lease.lease);
    std::string name(kind.line.label);
    if (kind.constant) name.append(" ").append(money_text(lease.owner_mean_rent));
    name.append(": short ").append(cents_text(lease.probability_short * 100)).append("%");
    if (risk_.without_insurance)
      name.append(" (")
          .append(cents_text(risk_.without_insurance->leases[k].probability_short * 100))
          .append("%)");
    return name;
  }

  void legend_size() {
    layout_.legend_title = make_text("Lease", legend_title_style_, measure_);
    double widest = layout_.legend_title.box.width;
    sample_length_ = label_style_.size * 2.2;
    for (std::size_t k = 0; k < risk_.leases.size(); ++k)
      widest = std::max(widest, sample_length_ + label_style_.size * 0.5 +
                                    measure_.measure(entry_text(k), label_style_).width);
    if (risk_.without_insurance)
      widest = std::max(widest, sample_length_ + label_style_.size * 0.5 +
                                    measure_.measure(uninsured_entry, label_style_).width);
    // What the draws assumed, under the entries.
    const RiskTerms& t = risk_.terms;
    const std::string crops =
        "Drawn for " +
        (tract_.every_crop_changed ? "every crop" : displayable(changed_crops_text(tract_)));
    std::vector<std::string> lines{
        "Price sd " + exact_text(t.price_sd) + "%, yield sd " + exact_text(t.yield_sd) + "%",
        "Correlation " + exact_text(t.correlation) + ", seed " + std::to_string(t.seed)};
    if (risk_.plan_crops > 1)
      lines.push_back("Between crops: price " + exact_text(t.price_correlation) + ", yield " +
                      exact_text(t.yield_correlation));
    for (const std::string& item : own_spread_items(risk_, tract_.plan))
      lines.push_back("Own: " + displayable(item));
    if (risk_.without_insurance) {
      std::string insured = "Insured: ";
      for (std::size_t i = 0; i < tract_.insurance.size(); ++i) {
        const InsuredCrop& policy = tract_.insurance[i].policy;
        if (i > 0) insured += ", ";
        insured += displayable(trimmed_crop_name(tract_.plan.crops[policy.crop])) + " " +
                   std::string(insurance_plan_name(policy.plan)) + " " +
                   exact_text(policy.coverage) + "%";
      }
      lines.push_back(std::move(insured));
    }
    lines.push_back(crops);
    for (std::string& line : lines) {
      layout_.notes.push_back(make_text(std::move(line), label_style_, measure_, axis_grey));
      widest = std::max(widest, layout_.notes.back().box.width);
    }
    legend_width_ = style_.legend_below ? 0 : std::min(widest, area().width * 0.35);
    entry_width_ = widest;
    row_height_ = measure_.measure("0", label_style_).height * 1.35;
  }

  // Under the plot: the entries in rows of columns as wide as the widest, then what
  // the draws assumed.
  std::size_t entries_per_row() const {
    const double width = area().width - 2 * pad_;
    const double gap = label_style_.size;
    return std::max<std::size_t>(1, static_cast<std::size_t>((width + gap) / (entry_width_ + gap)));
  }
  // The leases' entries, and with insurance the dashed curves' one.
  std::size_t entry_count() const {
    return risk_.leases.size() + (risk_.without_insurance && !risk_.leases.empty() ? 1 : 0);
  }
  double legend_below_height() const {
    const std::size_t rows = (entry_count() + entries_per_row() - 1) / entries_per_row();
    return layout_.legend_title.box.height + 0.3 * row_height_ +
           static_cast<double>(rows + 1 + layout_.notes.size()) * row_height_;
  }

  // 0 to 100 percent in steps of 10 or 20, as the room allows.
  void vertical_axis() {
    layout_.x_axis.title =
        make_text("Tenant's margin per acre ($): the bid less the rent", axis_style_, measure_);
    if (layout_.x_axis.title.box.width > area().width - 6 * pad_)
      layout_.x_axis.title = make_text("Margin per acre ($): bid less rent", axis_style_, measure_);
    plot_rows_ = chart_parts::plot_rows(top_, bottom_, pad_, layout_.x_axis.title, style_,
                                        tick_style_, measure_);
    const double room = plot_rows_.bottom - plot_rows_.top;
    const TickRange range{0, 100, room >= plot_rows_.tick_height * 2 * 10 ? 10.0 : 20.0};
    y_ = {0, 100, plot_rows_.bottom, plot_rows_.top};
    // As much of the title as the plot's height holds.
    for (const char* words :
         {"Draws with the margin at most this (%)", "Draws at most this (%)", "Draws (%)"}) {
      layout_.y_axis.title = make_upright(words, axis_style_, measure_);
      if (layout_.y_axis.title.box.height <= room) break;
    }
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
    if (risk_.without_insurance)
      for (const auto& curve : risk_.without_insurance->curves)
        for (const CurvePoint& point : curve)
          xs.add(point.margin);
    add_horizontal_axis(layout_, xs, plot_right_, plot_rows_, bottom_, false, pad_, style_,
                        tick_style_, measure_, x_range_);
    x_ = {x_range_.low, x_range_.high, plot_left_, plot_right_};
  }

  // Straight lines through the points, from the lowest margin to the highest: each
  // lease's, then with insurance each lease's without it, dashed, in its colour.
  void curves() {
    const auto add = [&](const std::vector<std::vector<CurvePoint>>& curves, bool dashed) {
      for (std::size_t k = 0; k < risk_.leases.size() && k < curves.size(); ++k) {
        Series series;
        series.colour = lease(risk_.leases[k].lease).line.colour;
        series.width = line_width_ * (dashed ? 1.0 : 1.3);
        series.dashed = dashed;
        for (const CurvePoint& point : curves[k])
          series.points.push_back({x_(point.margin), y_(point.fraction * 100)});
        layout_.series.push_back(std::move(series));
      }
    };
    add(risk_.curves, false);
    if (risk_.without_insurance) add(risk_.without_insurance->curves, true);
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

  // Beside the plot, an entry a row; under it, as many to a row as the width holds.
  void legend() {
    const bool under = style_.legend_below;
    const double legend_x = under ? area().x + pad_ : plot_right_ + 1.5 * pad_;
    const double column_width = under ? area().width - 2 * pad_ : legend_width_;
    const std::size_t per_row = under ? entries_per_row() : 1;
    place(layout_.legend_title, legend_x, under ? legend_top_ : plot_rows_.top, 0, 0);
    const double entries_top = layout_.legend_title.box.bottom() + 0.3 * row_height_;
    const auto add_entry = [&](std::size_t k, const Series& series, std::string text) {
      const double middle = entries_top + (static_cast<double>(k / per_row) + 0.5) * row_height_;
      const double left =
          legend_x + static_cast<double>(k % per_row) * (entry_width_ + label_style_.size);
      LegendEntry entry;
      entry.sample = {{left, middle},
                      {left + sample_length_, middle},
                      series.colour,
                      series.width,
                      series.dashed};
      entry.label = make_text(std::move(text), label_style_, measure_);
      place(entry.label, left + sample_length_ + label_style_.size * 0.5, middle, 0, 0.5);
      layout_.legend.push_back(std::move(entry));
    };
    std::size_t k = 0;
    for (; k < risk_.leases.size() && k < layout_.series.size(); ++k)
      add_entry(k, layout_.series[k], entry_text(k));
    // The curves without insurance: dashed, each in its lease's colour.
    if (entry_count() > k) {
      Series sample;
      sample.colour = axis_grey;
      sample.width = line_width_;
      sample.dashed = true;
      add_entry(k, sample, uninsured_entry);
    }
    const std::size_t rows = (layout_.legend.size() + per_row - 1) / per_row;
    double below = entries_top + (static_cast<double>(rows) + 0.8) * row_height_;
    for (Text& note : layout_.notes) {
      // A list of crops too long for the column keeps its start.
      if (note.box.width > column_width) {
        note.text = elided(note.text, column_width, Cut::End, label_style_, measure_);
        note.box.width = measure_.measure(note.text, label_style_).width;
      }
      place(note, legend_x, below, 0, 0);
      below += row_height_;
    }
  }

  static constexpr const char* uninsured_entry = "Without insurance (%)";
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
  double bottom_ = 0;        // above the footnotes
  double legend_width_ = 0;  // beside the plot
  double entry_width_ = 0;   // a sample and its text, the widest
  double legend_top_ = 0;    // under the plot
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

ChartLayout layout_risk_chart(const TractAnalysis& tract, const Box& area, const ChartStyle& style,
                              const TextMeasure& measure) {
  assert(tract.risk);
  return RiskChart(tract, area, style, measure).lay_out();
}

}  // namespace acrewise::whatif
