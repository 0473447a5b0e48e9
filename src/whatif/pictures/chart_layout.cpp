// What the charts' layouts have in common (declared in chart_layout.hpp): the round
// ticks, the type sizes, text set to a width, and every text of a layout listed.
#include "whatif/pictures/chart_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "whatif/analysis/name_text.hpp"
#include "whatif/pictures/chart_parts.hpp"

namespace acrewise::whatif {
namespace {

using chart_parts::make_text;
using chart_parts::place;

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