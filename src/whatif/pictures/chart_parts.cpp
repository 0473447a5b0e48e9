/*
 * Builds the shared pieces of a chart layout, working from measured text and writing into a
 * ChartLayout. Text is measured first and positioned afterwards, often in two passes, because its
 * size decides where its neighbours can go. The rows are worked out from the top and bottom that
 * the title and footnotes leave. The vertical axis then fixes the plot's box, and the horizontal
 * axis reads that box, so the vertical one must come first. The grid lines come last, since they
 * need the ticks of both axes.
 */
#include "whatif/pictures/chart_parts.hpp"

#include <cmath>
#include <utility>

#include "whatif/analysis/number_text.hpp"
#include "whatif/pictures/text_fit.hpp"

namespace acrewise::whatif::chart_parts {

Text make_text(std::string text, const TextStyle& style, const TextMeasure& measure,
               Colour colour) {
  // Measured before the text is moved into the result, since the moved-from string could no longer
  // be relied on.
  const TextSize size = measure.measure(text, style);
  return {std::move(text), style, {0, 0, size.width, size.height}, colour, false};
}

// Reads the box's width and height, so the text must already be measured, and turned if it is to
// be upright. A box 40 wide placed at x = 100 with along 0.5 starts at 80.
void place(Text& text, double x, double y, double along, double down) {
  text.box.x = x - along * text.box.width;
  text.box.y = y - down * text.box.height;
}

Text make_upright(std::string text, const TextStyle& style, const TextMeasure& measure) {
  Text upright = make_text(std::move(text), style, measure);
  // With the sides swapped, the fractions given to place() apply to the text as turned.
  std::swap(upright.box.width, upright.box.height);
  upright.upright = true;
  return upright;
}

int decimals_for(double step) {
  double scaled = step;
  for (int decimals = 0; decimals < 10; ++decimals, scaled *= 10) {
    // The tolerance is relative, so rounding left by the repeated multiplication does not add a
    // decimal. A step of 0.25 goes 0.25, 2.5, 25 and gives 2.
    if (std::abs(scaled - std::round(scaled)) <= 1e-9 * scaled) return decimals;
  }
  return 10;
}

std::vector<double> tick_values(const TickRange& range) {
  std::vector<double> values;
  const long long count = std::llround((range.high - range.low) / range.step);
  // Ticks are whole multiples of the step, not a running sum, so errors do not build up and zero
  // comes out exact. This needs a low end that is itself a multiple: -20 to 60 by 20 gives first =
  // -1 and count = 4, hence -20, 0, 20, 40, 60.
  const long long first = std::llround(range.low / range.step);
  for (long long i = 0; i <= count; ++i)
    values.push_back(static_cast<double>(first + i) * range.step);
  return values;
}

double add_title(ChartLayout& layout, const std::string& lead, std::string_view name, double top,
                 double pad, const TextStyle& style, const TextMeasure& measure) {
  const Box& area = layout.area;
  // Only the name is shortened; the lead keeps its full width.
  const double room = area.width - 2 * pad - measure.measure(lead, style).width;
  layout.title =
      make_text(lead + elided(displayable(name), room, Cut::Start, style, measure), style, measure);
  place(layout.title, area.x + area.width / 2, top, 0.5, 0);
  return layout.title.box.bottom();
}

double add_footnote(ChartLayout& layout, const std::string& text, double pad,
                    const TextStyle& style, const TextMeasure& measure) {
  const Box& area = layout.area;
  const double width = area.width - 2 * pad;
  // Each line is stacked under the last one in the list, so lines left from before would push the
  // new ones down.
  layout.footnotes.clear();
  for (const std::string& line : wrapped_words(text, width, style, measure)) {
    Text shown = make_text(elided(line, width, Cut::Start, style, measure), style, measure);
    place(shown, area.x + pad, layout.footnotes.empty() ? 0 : layout.footnotes.back().box.bottom(),
          0, 0);
    layout.footnotes.push_back(std::move(shown));
  }
  if (layout.footnotes.empty()) return area.bottom();
  const double height = layout.footnotes.back().box.bottom();
  // The lines were stacked from y = 0, and now that their height is known the block moves down as
  // one. With the area's bottom at 400, pad 10 and height 30, it runs from 360 to 390 and the
  // chart above ends at 356.
  for (Text& line : layout.footnotes)
    line.box.y += area.bottom() - pad - height;
  return layout.footnotes.front().box.y - 0.4 * pad;
}

double add_footnotes(ChartLayout& layout, const AnswerNotes& notes, double pad,
                     const TextStyle& style, const TextMeasure& measure) {
  if (notes.lines == 0) return layout.area.bottom();
  return add_footnote(layout, displayable(answer_notes_text(notes)), pad, style, measure);
}

PlotRows plot_rows(double top, double bottom, double pad, const Text& x_title,
                   const ChartStyle& style, const TextStyle& tick_style,
                   const TextMeasure& measure) {
  PlotRows rows;
  rows.tick_height = measure.measure("0", tick_style).height;
  // Half a label's height is kept free because the topmost vertical label is centred on its tick.
  rows.top = top + rows.tick_height / 2;
  // The horizontal axis's labels stand below the half of the lowest vertical label.
  rows.below = rows.tick_height * 0.5 + 0.2 * style.tick;
  // Counted upwards from the foot in the order add_horizontal_axis() fills it: pad, title, gap,
  // tick labels, gap. Both must be given the same bottom and pad, or title and labels drift apart.
  rows.bottom = bottom - pad - x_title.box.height - 0.4 * pad - rows.tick_height - rows.below;
  return rows;
}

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

std::vector<Tick> horizontal_ticks(Extent extent, double left, double right, double top,
                                   bool signed_plus, const TextStyle& style,
                                   const TextMeasure& measure, TickRange& range) {
  const double room = right - left;
  const double apart = style.size;
  // Starts from about one step per eight type sizes: 400 of room at size 10 tries 5. The floor of
  // 1 makes the loop run even where there is hardly any room.
  for (int target = std::max(1, static_cast<int>(room / (style.size * 8))); target >= 1; --target) {
    // Rewritten on each try, so the caller ends with the range that belongs to the ticks returned;
    // the scale and decimals have to follow it.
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
    // A single step is accepted even if its labels crowd, as there is nothing coarser to try.
    if (clear || target == 1) return ticks;
  }
  return {};
}

void add_grid_lines(ChartLayout& layout, double axis_width) {
  const Box& plot = layout.plot;
  layout.rules.push_back(
      {{plot.x, plot.bottom()}, {plot.right(), plot.bottom()}, axis_grey, axis_width});
  // The vertical axis's line must stay the last rule added here: the comparison chart pops it and
  // draws its zero line instead.
  layout.rules.push_back({{plot.x, plot.y}, {plot.x, plot.bottom()}, axis_grey, axis_width});
  for (const Tick& tick : layout.x_axis.ticks)
    layout.grid_lines.push_back(
        {{tick.position, plot.y}, {tick.position, plot.bottom()}, grid_grey, 1});
  for (const Tick& tick : layout.y_axis.ticks)
    layout.grid_lines.push_back(
        {{plot.x, tick.position}, {plot.right(), tick.position}, grid_grey, 1});
}

double add_vertical_axis(ChartLayout& layout, const TickRange& range, const Scale& y,
                         const PlotRows& rows, double right, double pad, const ChartStyle& style,
                         const TextStyle& tick_style, const TextMeasure& measure) {
  // Laid out against x = 0 because the plot's left edge depends on the widest label. The labels
  // are shifted into place once that is known; their heights do not change.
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

void add_horizontal_axis(ChartLayout& layout, const Extent& extent, double right,
                         const PlotRows& rows, double bottom, bool signed_plus, double pad,
                         const ChartStyle& style, const TextStyle& tick_style,
                         const TextMeasure& measure, TickRange& range) {
  // Taken from the plot that add_vertical_axis() set, whose right end should be the same `right`.
  const double left = layout.plot.x;
  layout.x_axis.ticks = horizontal_ticks(extent, left, right, rows.bottom + rows.below, signed_plus,
                                         tick_style, measure, range);
  layout.x_axis.low = range.low;
  layout.x_axis.high = range.high;
  place(layout.x_axis.title, left + layout.plot.width / 2, bottom - pad, 0.5, 1);
  add_grid_lines(layout, std::max(1.0, style.tick * 0.08));
}

}  // namespace acrewise::whatif::chart_parts
