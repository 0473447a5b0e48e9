/*
 * Measures, places and spaces the texts and ticks of a chart. Texts start with their box at the
 * page's origin, and a later place() moves it using the measured size. The title's bottom and the
 * footnotes' top can then bound the rows that plot_rows() divides up.
 */
#include "whatif/pictures/chart_parts.hpp"

#include <cmath>
#include <utility>

namespace acrewise::whatif::chart_parts {

Text make_text(std::string text, const TextStyle& style, const TextMeasure& measure,
               Colour colour) {
  const TextSize size = measure.measure(text, style);
  // The size is taken before the move, which may leave `text` empty.
  return {std::move(text), style, {0, 0, size.width, size.height}, colour, false};
}

void place(Text& text, double x, double y, double along, double down) {
  text.box.x = x - along * text.box.width;
  text.box.y = y - down * text.box.height;
}

Text make_upright(std::string text, const TextStyle& style, const TextMeasure& measure) {
  Text upright = make_text(std::move(text), style, measure);
  std::swap(upright.box.width, upright.box.height);
  upright.upright = true;
  return upright;
}

int decimals_for(double step) {
  double scaled = step;
  for (int decimals = 0; decimals < 10; ++decimals, scaled *= 10) {
    // The tolerance grows with the scaled step, absorbing the rounding of repeated multiplication:
    // 0.25 goes to 2.5, then 25, giving 2. The step must be positive.
    if (std::abs(scaled - std::round(scaled)) <= 1e-9 * scaled) return decimals;
  }
  return 10;
}

std::vector<double> tick_values(const TickRange& range) {
  std::vector<double> values;
  const long long count = std::llround((range.high - range.low) / range.step);
  // Counting in whole steps keeps errors from adding up and makes zero exact: -30 to 30 by 10
  // gives first -3 and count 6, so seven ticks. Both ends must be multiples of the step.
  const long long first = std::llround(range.low / range.step);
  for (long long i = 0; i <= count; ++i)
    values.push_back(static_cast<double>(first + i) * range.step);
  return values;
}

double add_title(ChartLayout& layout, const std::string& lead, std::string_view name, double top,
                 double pad, const TextStyle& style, const TextMeasure& measure) {
  const Box& area = layout.area;
  const double room = area.width - 2 * pad - measure.measure(lead, style).width;
  layout.title =
      make_text(lead + elided_start(displayable(name), room, style, measure), style, measure);
  place(layout.title, area.x + area.width / 2, top, 0.5, 0);
  return layout.title.box.bottom();
}

double add_footnotes(ChartLayout& layout, const AnswerNotes& notes, double pad,
                     const TextStyle& style, const TextMeasure& measure) {
  layout.footnotes = answer_footnote(notes, layout.area, pad, style, measure);
  return layout.footnotes.empty() ? layout.area.bottom()
                                  : layout.footnotes.front().box.y - 0.4 * pad;
}

PlotRows plot_rows(double top, double bottom, double pad, const Text& x_title,
                   const ChartStyle& style, const TextStyle& tick_style,
                   const TextMeasure& measure) {
  PlotRows rows;
  rows.tick_height = measure.measure("0", tick_style).height;
  // Half a label's height is kept free for a label centred on the plot's top edge.
  rows.top = top + rows.tick_height / 2;
  // The horizontal axis's labels stand below the half of the lowest vertical label.
  rows.below = rows.tick_height * 0.5 + 0.2 * style.tick;
  // Stacked upwards from `bottom`: with bottom 700, pad 10, title 14, tick height 12 and below 8,
  // the plot ends at 652, its labels fill 660 to 672 and the title 676 to 690.
  rows.bottom = bottom - pad - x_title.box.height - 0.4 * pad - rows.tick_height - rows.below;
  return rows;
}

}  // namespace acrewise::whatif::chart_parts
