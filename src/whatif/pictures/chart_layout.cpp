// What the charts' layouts have in common (declared in chart_layout.hpp): the round
// ticks, the type sizes, names as the fonts take them, and every text of a layout
// listed.
#include "whatif/pictures/chart_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "whatif/analysis/name_text.hpp"

namespace acrewise::whatif {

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