// The rents chart's layout (declared in chart_layout.hpp): both sides of the rent
// against the price change at the base yield.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "whatif/analysis/lease_kinds.hpp"
#include "whatif/analysis/negotiation.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/chart_parts.hpp"
#include "whatif/pictures/text_fit.hpp"

namespace acrewise::whatif {
namespace {

using chart_parts::axis_grey;
using chart_parts::decimals_for;
using chart_parts::grid_grey;
using chart_parts::ink;
using chart_parts::make_text;
using chart_parts::make_upright;
using chart_parts::place;
using chart_parts::Scale;
using chart_parts::tick_values;

// The tenant's bid is black; each rent and the owner's floor take their lines' colours
// from the leases' table, as every chart does.
constexpr Colour bid_colour = black;
constexpr Colour band_green{0.84, 0.93, 0.84};

// Price changes drawn between the grid's lowest and highest: this many steps, so that
// the lines' bends and the crossings lie where the figures put them.
constexpr int price_steps = 200;

// One line of the chart: a name for the legend and the figure at each price change.
struct Line {
  std::string name;
  Colour colour;
  bool dashed = false;
  std::vector<double> values;
};

// The price changes drawn: the grid's range (and no change) in even steps, with the
// grid's own changes among them; never a single point.
std::vector<double> price_samples(const Grid& grid) {
  double low = 0;
  double high = 0;
  for (const double change : grid.price_changes) {
    low = std::min(low, change);
    high = std::max(high, change);
  }
  // A grid of one price change is drawn over ten percent on either side of it.
  if (high - low < 1) {
    low = std::max(low - 10, -99.0);
    high += 10;
  }
  std::vector<double> samples(grid.price_changes);
  samples.push_back(0);
  for (int i = 0; i <= price_steps; ++i)
    samples.push_back(low + (high - low) * i / price_steps);
  std::sort(samples.begin(), samples.end());
  samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
  return samples;
}

// Where a - b changes sign between samples i and i + 1 (or is 0 at i): the fraction of
// the step there.
std::optional<double> meets(const std::vector<double>& a, const std::vector<double>& b,
                            std::size_t i) {
  const double here = a[i] - b[i];
  if (here == 0) return 0.0;
  if (i + 1 == a.size()) return std::nullopt;
  const double next = a[i + 1] - b[i + 1];
  if (next == 0 || (here < 0) == (next < 0)) return std::nullopt;
  return here / (here - next);
}

class RentsChart {
 public:
  RentsChart(const TractAnalysis& tract, const Box& area, const ChartStyle& style,
             const TextMeasure& measure)
      : tract_(tract),
        style_(style),
        measure_(measure),
        pad_(style.tick * 0.9),
        label_style_{style.label, false},
        tick_style_{style.tick, false},
        line_width_(std::max(1.0, style.tick * 0.14)) {
    layout_.area = area;
  }

  ChartLayout lay_out() {
    figures();
    legend_size();
    if (style_.legend_below) layout_.area.height += legend_below_height() + pad_;
    title();
    // The answer file's lines not taken as written, at the foot, as on the bids chart.
    bottom_ = style_.titled
                  ? chart_parts::add_footnotes(layout_, tract_.notes, pad_, label_style_, measure_)
                  : area().bottom();
    if (style_.legend_below) {
      legend_top_ = bottom_ - legend_below_height();
      bottom_ = legend_top_ - pad_;
    }
    axes();
    lines();
    band();
    crossings();
    legend();
    return std::move(layout_);
  }

 private:
  const Box& area() const { return layout_.area; }

  // The bid and every rent at each price change, at the base yield.
  void figures() {
    prices_ = price_samples(tract_.grid);
    Grid row;
    row.price_changes = prices_;
    row.yield_changes = {0};
    for (const double price : prices_)
      row.cells.push_back({price, 0, 0, 0});
    const std::vector<RentCell> cells =
        grid_rents(tract_.plan, tract_.crop_words, row, tract_.terms);
    Line bid{"Tenant's bid", bid_colour, false, {}};
    for (const RentCell& cell : cells)
      bid.values.push_back(cell.bid_per_acre);
    lines_.push_back(std::move(bid));
    // A constant rent is dashed, as the asking rent's line is on the bids chart.
    for (const Lease& lease : lease_table) {
      if (!lease.rent(cells.front().rents)) continue;
      Line line{lease.line.legend(tract_.terms), lease.line.colour, lease.constant, {}};
      for (const RentCell& cell : cells)
        line.values.push_back(*lease.rent(cell.rents));
      lines_.push_back(std::move(line));
    }
    if (const std::optional<double> floor = owner_floor(tract_.terms)) {
      floor_ = lines_.size();
      lines_.push_back({owner_floor_line.legend(tract_.terms), owner_floor_line.colour, false,
                        std::vector<double>(prices_.size(), *floor)});
    }
    ys_low_ = 0;
    ys_high_ = 0;
    for (const Line& line : lines_) {
      for (const double value : line.values) {
        ys_low_ = std::min(ys_low_, value);
        ys_high_ = std::max(ys_high_, value);
      }
    }
  }

  void title() {
    top_ = area().y + pad_;
    if (!style_.titled) return;
    const TextStyle title_style{style_.title, true};
    top_ = chart_parts::add_title(layout_, "Rents per acre at the base yield: ", tract_.name, top_,
                                  pad_, title_style, measure_) +
           pad_;
  }

  // The legend's lines: one per line of the chart, the band, and where the bid meets
  // the others, with the crops whose prices change when not all of them do.
  void legend_size() {
    layout_.legend_title = make_text("Per acre", {style_.label, true}, measure_);
    row_height_ = measure_.measure("0", label_style_).height * 1.35;
    sample_length_ = label_style_.size * 2.2;
    double widest = layout_.legend_title.box.width;
    for (const Line& line : lines_)
      widest = std::max(widest, sample_length_ + label_style_.size * 0.5 +
                                    measure_.measure(line.name, label_style_).width);
    widest = std::max(widest, sample_length_ + label_style_.size * 0.5 +
                                  measure_.measure(band_text, label_style_).width);
    // Room for a crossing's line too, where the column may have it, with the indent that
    // its wrapped lines would take.
    for (const Meeting& meeting : meetings())
      widest = std::max(
          widest,
          measure_.measure("  " + crossing_note({meeting.with}, {meeting.change}), label_style_)
              .width);
    legend_width_ = style_.legend_below ? 0 : std::min(widest, area().width * 0.4);
    sample_width_ = widest;
  }

  // Where the bid meets the rents within the chart: as many marks as crossings() makes
  // at most (marks that would cover each other are merged).
  std::size_t crossing_count() const {
    std::size_t count = 0;
    for (const Meeting& meeting : meetings())
      count += meeting.change >= prices_.front() && meeting.change <= prices_.back() ? 1 : 0;
    return count;
  }

  // Under the plot: the entries in rows of columns as wide as the widest, then the
  // notes, each broken to the width.
  std::size_t entries_per_row() const {
    const double width = area().width - 2 * pad_;
    const double gap = label_style_.size;
    return std::max<std::size_t>(1,
                                 static_cast<std::size_t>((width + gap) / (sample_width_ + gap)));
  }
  double legend_below_height() const {
    const std::size_t entries = lines_.size() + (floor_ ? 1 : 0);
    const std::size_t rows = (entries + entries_per_row() - 1) / entries_per_row();
    std::size_t note_lines = 0;
    const double width = area().width - 2 * pad_;
    for (const std::string& text : note_texts(crossing_count())) {
      const std::size_t indent = text.find_first_not_of(' ');
      const double room =
          width - measure_.measure(text.substr(0, indent) + "  ", label_style_).width;
      note_lines +=
          indent == std::string::npos
              ? 1
              : std::max<std::size_t>(
                    1, wrapped_words(text.substr(indent), room, label_style_, measure_).size());
    }
    return layout_.legend_title.box.height + 0.8 * row_height_ +
           static_cast<double>(rows) * row_height_ + 0.3 * row_height_ +
           static_cast<double>(note_lines) * row_height_;
  }

  // The legend's notes: where the bid meets the others (`crossings` marks of them, or
  // none), one line a mark, and the crops whose prices change when not all of them do.
  std::vector<std::string> note_texts(std::size_t crossings) const {
    std::vector<std::string> notes;
    if (lines_.size() > 1)
      notes.emplace_back(crossings == 0 ? "The bid meets none here" : "The bid meets");
    // A mark that stands for several names each of them.
    for (const std::vector<std::size_t>& group : groups_) {
      std::vector<std::string> names;
      std::vector<double> changes;
      for (const std::size_t i : group) {
        names.push_back(layout_.crossings[i].with);
        changes.push_back(layout_.crossings[i].price_change);
      }
      notes.push_back(crossing_note(names, changes));
    }
    // Before the crossings are marked, a line for each that may be, as wide as its own.
    if (groups_.empty()) {
      std::size_t k = 0;
      for (const Meeting& meeting : meetings())
        if (k < crossings && meeting.change >= prices_.front() &&
            meeting.change <= prices_.back()) {
          notes.push_back(crossing_note({meeting.with}, {meeting.change}));
          ++k;
        }
    }
    if (!tract_.every_crop_changed) {
      notes.emplace_back("Prices changed for");
      notes.push_back(tract_.changed_crops.empty()
                          ? std::string("  no crop")
                          : "  " + displayable(changed_crops_text(tract_)) + " only");
    }
    return notes;
  }

  void axes() {
    const TextStyle axis_style{style_.axis_title, false};
    layout_.x_axis.title = make_text("Price change (%), yields unchanged", axis_style, measure_);
    const chart_parts::PlotRows rows = chart_parts::plot_rows(
        top_, bottom_, pad_, layout_.x_axis.title, style_, tick_style_, measure_);
    const double tick_height = rows.tick_height;
    const double below = rows.below;
    plot_top_ = rows.top;
    plot_bottom_ = rows.bottom;

    const double room = plot_bottom_ - plot_top_;
    const double headroom = (ys_high_ - ys_low_) * 0.02;
    const TickRange y_range =
        round_ticks(ys_low_ < 0 ? ys_low_ - headroom : ys_low_, ys_high_ + headroom,
                    std::max(2, static_cast<int>(std::lround(room / (tick_height * 4)))),
                    std::max(1, static_cast<int>(room / (tick_height * 2))));
    layout_.y_axis.title = make_upright("Rent per acre ($)", axis_style, measure_);
    const int y_decimals = decimals_for(y_range.step);
    double widest = 0;
    for (const double value : tick_values(y_range)) {
      Tick tick{value, 0, make_text(tick_text(value, y_decimals), tick_style_, measure_)};
      widest = std::max(widest, tick.label.box.width);
      layout_.y_axis.ticks.push_back(std::move(tick));
    }
    plot_left_ =
        area().x + pad_ + layout_.y_axis.title.box.width + 0.6 * pad_ + widest + 0.5 * style_.tick;
    plot_right_ = area().right() - pad_ - legend_width_ - 1.5 * pad_;
    layout_.plot = {plot_left_, plot_top_, plot_right_ - plot_left_, plot_bottom_ - plot_top_};
    y_ = {y_range.low, y_range.high, plot_bottom_, plot_top_};
    layout_.y_axis.low = y_range.low;
    layout_.y_axis.high = y_range.high;
    for (Tick& tick : layout_.y_axis.ticks) {
      tick.position = y_(tick.value);
      place(tick.label, plot_left_ - 0.5 * style_.tick, tick.position, 1, 0.5);
    }
    place(layout_.y_axis.title, area().x + pad_, plot_top_ + layout_.plot.height / 2, 0, 0.5);

    // Fewer steps until no two labels come closer than a character.
    const double top = plot_bottom_ + below;
    for (int target = std::max(1, static_cast<int>(layout_.plot.width / (style_.tick * 8)));
         target >= 1; --target) {
      const TickRange x_range = round_ticks(prices_.front(), prices_.back(), target);
      x_ = {x_range.low, x_range.high, plot_left_, plot_right_};
      layout_.x_axis.low = x_range.low;
      layout_.x_axis.high = x_range.high;
      layout_.x_axis.ticks.clear();
      const int decimals = decimals_for(x_range.step);
      for (const double value : tick_values(x_range)) {
        Tick tick{value, x_(value),
                  make_text(tick_text(value, decimals, true), tick_style_, measure_)};
        place(tick.label, tick.position, top, 0.5, 0);
        layout_.x_axis.ticks.push_back(std::move(tick));
      }
      bool clear = true;
      for (std::size_t i = 1; i < layout_.x_axis.ticks.size(); ++i)
        clear = clear && layout_.x_axis.ticks[i - 1].label.box.right() + style_.tick <=
                             layout_.x_axis.ticks[i].label.box.x;
      if (clear) break;
    }
    place(layout_.x_axis.title, plot_left_ + layout_.plot.width / 2, bottom_ - pad_, 0.5, 1);

    const double axis_width = std::max(1.0, style_.tick * 0.08);
    layout_.rules.push_back(
        {{plot_left_, plot_bottom_}, {plot_right_, plot_bottom_}, axis_grey, axis_width});
    layout_.rules.push_back(
        {{plot_left_, plot_top_}, {plot_left_, plot_bottom_}, axis_grey, axis_width});
    for (const Tick& tick : layout_.x_axis.ticks)
      layout_.grid_lines.push_back(
          {{tick.position, plot_top_}, {tick.position, plot_bottom_}, grid_grey, 1});
    for (const Tick& tick : layout_.y_axis.ticks)
      layout_.grid_lines.push_back(
          {{plot_left_, tick.position}, {plot_right_, tick.position}, grid_grey, 1});
    if (y_range.low < 0)
      layout_.rules.push_back({{plot_left_, y_(0)}, {plot_right_, y_(0)}, axis_grey, axis_width});
  }

  Point at(double price, double value) const { return {x_(price), y_(value)}; }

  // The bid over the others, drawn last of the lines.
  void lines() {
    for (std::size_t k = lines_.size(); k-- > 0;) {
      const Line& line = lines_[k];
      Series series;
      series.name = line.name;
      series.colour = line.colour;
      series.dashed = line.dashed;
      series.width = k == 0 ? line_width_ * 1.8 : line_width_;
      for (std::size_t i = 0; i < prices_.size(); ++i) {
        series.cells.push_back({prices_[i], 0, 0, line.values[i]});
        series.points.push_back(at(prices_[i], line.values[i]));
      }
      layout_.series.push_back(std::move(series));
    }
  }

  // The band between the floor and the bid, where the bid is above the floor.
  void band() {
    if (!floor_) return;
    const std::vector<double>& bid = lines_.front().values;
    const double floor = lines_[*floor_].values.front();
    Shade shade{{}, band_green};
    for (std::size_t i = 0; i < prices_.size(); ++i) {
      shade.outline.push_back(at(prices_[i], std::max(bid[i], floor)));
      if (const std::optional<double> t = meets(bid, lines_[*floor_].values, i); t && *t > 0)
        shade.outline.push_back(at(prices_[i] + *t * (prices_[i + 1] - prices_[i]), floor));
    }
    shade.outline.push_back(at(prices_.back(), floor));
    shade.outline.push_back(at(prices_.front(), floor));
    layout_.shades.push_back(std::move(shade));
  }

  // Where the bid meets each rent: the break-even price change that the text prints
  // (the first tenth of a percent at which the bid covers the rent as it moves), at
  // the rent there, where it lies within the chart. Marks that would cover each other
  // are one mark in the ink's colour, and their crossings one line of the legend.
  void crossings() {
    for (const Meeting& meeting : meetings()) {
      if (meeting.change < prices_.front() || meeting.change > prices_.back()) continue;
      layout_.crossings.push_back(
          {meeting.with, meeting.change, meeting.rent, at(meeting.change, meeting.rent)});
      colours_.push_back(meeting.colour);
    }
    const double radius = style_.label * 0.4;
    // In the order of the price change, so that neighbours on the plot are neighbours here.
    std::vector<std::size_t> order(layout_.crossings.size());
    for (std::size_t i = 0; i < order.size(); ++i)
      order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return layout_.crossings[a].price_change < layout_.crossings[b].price_change;
    });
    for (const std::size_t i : order) {
      const Point point = layout_.crossings[i].at;
      const bool apart =
          groups_.empty() ||
          std::none_of(groups_.back().begin(), groups_.back().end(), [&](std::size_t j) {
            const Point other = layout_.crossings[j].at;
            return std::hypot(point.x - other.x, point.y - other.y) < 2.5 * radius;
          });
      if (apart) groups_.emplace_back();
      groups_.back().push_back(i);
    }
    for (const std::vector<std::size_t>& group : groups_) {
      Point middle{0, 0};
      for (const std::size_t i : group) {
        middle.x += layout_.crossings[i].at.x / static_cast<double>(group.size());
        middle.y += layout_.crossings[i].at.y / static_cast<double>(group.size());
      }
      const Colour colour = group.size() == 1 ? colours_[group.front()] : ink;
      layout_.markers.push_back(
          {Marker::Shape::Circle, middle, radius * (group.size() == 1 ? 1 : 1.3), colour});
    }
  }

  // A rent the bid meets: its line's name and colour, the break-even price change and
  // the rent there.
  struct Meeting {
    std::string with;
    Colour colour;
    double change;
    double rent;
  };
  std::vector<Meeting> meetings() const {
    std::vector<Meeting> found;
    if (tract_.negotiation) {
      for (const BreakEven& rent : tract_.negotiation->break_even)
        if (rent.price_change && rent.rent_at_price_change)
          found.push_back({rent.line().legend(tract_.terms), rent.line().colour, *rent.price_change,
                           *rent.rent_at_price_change});
    } else if (tract_.asking_rent && tract_.asking_rent->price_change) {
      const RentLine& fixed = lease(LeaseKind::Fixed).line;
      found.push_back({fixed.legend(tract_.terms), fixed.colour, *tract_.asking_rent->price_change,
                       tract_.asking_rent->rent_per_acre});
    }
    return found;
  }

  // Beside the plot, an entry a row; under it, as many to a row as the width holds.
  void legend() {
    const bool below = style_.legend_below;
    const double x = below ? area().x + pad_ : plot_right_ + 1.5 * pad_;
    place(layout_.legend_title, x, below ? legend_top_ : plot_top_, 0, 0);
    double middle = layout_.legend_title.box.bottom() + 0.8 * row_height_;
    const std::size_t per_row = below ? entries_per_row() : 1;
    std::size_t in_row = 0;
    // A sample's round ends stand half its width past its two points.
    const auto entry = [&](Rule sample, std::string text, Colour colour) {
      const double left = x + static_cast<double>(in_row) * (sample_width_ + label_style_.size);
      sample.from = {left + sample.width / 2, middle};
      sample.to = {left + sample_length_ - sample.width / 2, middle};
      Text label = make_text(std::move(text), label_style_, measure_, colour);
      place(label, left + sample_length_ + label_style_.size * 0.5, middle, 0, 0.5);
      layout_.legend.push_back({sample, std::move(label)});
      if (++in_row == per_row) {
        in_row = 0;
        middle += row_height_;
      }
    };
    for (auto series = layout_.series.rbegin(); series != layout_.series.rend(); ++series)
      entry({{}, {}, series->colour, series->width, series->dashed}, series->name, ink);
    if (floor_) entry({{}, {}, band_green, row_height_ * 0.6, false}, std::string(band_text), ink);
    if (in_row > 0) middle += row_height_;

    // Then where the bid meets the others, and the crops whose prices change.
    middle += row_height_ * 0.3;
    const double notes_bottom = below ? area().bottom() : plot_bottom_;
    // A note too wide for the column goes on to the next lines, each indented further
    // than it began: wrapped within the room its indent leaves, so that no line is cut.
    const auto note = [&](std::string text) {
      const std::size_t indent = text.find_first_not_of(' ');
      const std::string lead = text.substr(0, indent);
      const std::string more = lead + "  ";
      const double width = area().right() - pad_ - x;
      const double room = width - measure_.measure(more, label_style_).width;
      bool first = true;
      for (const std::string& line :
           wrapped_words(text.substr(indent), room, label_style_, measure_)) {
        // Only a word wider than the whole room is cut.
        Text label = make_text(
            (first ? lead : more) + elided(line, room, Cut::Start, label_style_, measure_),
            label_style_, measure_);
        first = false;
        place(label, x, middle, 0, 0.5);
        if (label.box.bottom() <= notes_bottom) layout_.labels.push_back(std::move(label));
        middle += row_height_;
      }
    };
    for (std::string& text : note_texts(layout_.crossings.size()))
      note(std::move(text));
  }

  static constexpr std::string_view band_text = "Band: floor to bid";

  const TractAnalysis& tract_;
  const ChartStyle& style_;
  const TextMeasure& measure_;
  const double pad_;
  const TextStyle label_style_;
  const TextStyle tick_style_;
  const double line_width_;
  ChartLayout layout_;

  // A mark's line of the legend: "  Fixed rent at +8.8%", or for a mark of several
  // "  Fixed rent at -3.7%, owner's floor at -2.6% (one mark)". A line's name without
  // the figure that its legend entry has.
  static std::string crossing_note(const std::vector<std::string>& names,
                                   const std::vector<double>& changes) {
    std::string text = " ";
    for (std::size_t k = 0; k < names.size(); ++k) {
      std::string name = names[k].substr(0, names[k].find(" $"));
      if (k > 0 && !name.empty() && name[0] >= 'A' && name[0] <= 'Z')
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
      text += (k == 0 ? " " : ", ") + name + " at " + break_even_text(changes[k]);
    }
    return names.size() > 1 ? text + " (one mark)" : text;
  }

  std::vector<double> prices_;
  std::vector<Line> lines_;                       // the bid first
  std::vector<Colour> colours_;                   // of each crossing's line
  std::vector<std::vector<std::size_t>> groups_;  // the crossings of each mark
  std::optional<std::size_t> floor_;
  double ys_low_ = 0;
  double ys_high_ = 0;
  double top_ = 0;
  double bottom_ = 0;  // above the footnote
  double row_height_ = 0;
  double sample_length_ = 0;
  double legend_width_ = 0;  // beside the plot
  double sample_width_ = 0;  // an entry's sample and its text, the widest
  double legend_top_ = 0;    // under the plot
  double plot_top_ = 0;
  double plot_bottom_ = 0;
  double plot_left_ = 0;
  double plot_right_ = 0;
  Scale x_{0, 1, 0, 1};
  Scale y_{0, 1, 0, 1};
};

}  // namespace

ChartLayout layout_rents_chart(const TractAnalysis& tract, const Box& area, const ChartStyle& style,
                               const TextMeasure& measure) {
  return RentsChart(tract, area, style, measure).lay_out();
}

}  // namespace acrewise::whatif
