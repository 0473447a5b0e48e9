#pragma once
// What the tests of the charts' layouts share: the fonts, the check that every text is
// readable (inside the picture, clear of the others), a label found by its start, and
// whether a line passes through a box.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "whatif/paint/chart_paint.hpp"
#include "whatif/pictures/chart_layout.hpp"

namespace acrewise::whatif::testing {

// The fonts the pictures use, made once for all the tests.
inline const FontSet& fonts() {
  static const FontSet set;
  return set;
}

// Every text inside the picture and clear of every other; the labels over the plot
// inside it, with their white grounds clear of each other too.
inline void expect_readable(const ChartLayout& layout, const std::string& name,
                            bool labels_in_plot = true) {
  const std::vector<const Text*> texts = chart_texts(layout);
  for (const Text* text : texts)
    EXPECT_TRUE(layout.area.contains(text->box)) << name << ": \"" << text->text << "\" outside";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(texts[i]->box.overlaps(texts[j]->box))
          << name << ": \"" << texts[i]->text << "\" over \"" << texts[j]->text << "\"";
    }
  }
  // Up the side, a label's height at least between one label and the next.
  for (std::size_t i = 1; i < layout.y_axis.ticks.size(); ++i) {
    const Box& lower = layout.y_axis.ticks[i - 1].label.box;
    const Box& upper = layout.y_axis.ticks[i].label.box;
    EXPECT_GE(lower.y - upper.bottom(), upper.height)
        << name << ": ticks " << layout.y_axis.ticks[i - 1].label.text << " and "
        << layout.y_axis.ticks[i].label.text << " crowd";
  }
  for (std::size_t i = 0; i < layout.labels.size() && labels_in_plot; ++i) {
    const Text& label = layout.labels[i];
    const double m = label.style.size * backing_margin;
    const Box ground{label.box.x - m, label.box.y - m, label.box.width + 2 * m,
                     label.box.height + 2 * m};
    EXPECT_TRUE(layout.plot.contains(ground)) << name << ": \"" << label.text << "\" off the plot";
    for (std::size_t j = i + 1; j < layout.labels.size(); ++j) {
      const Text& other = layout.labels[j];
      const double n = other.style.size * backing_margin;
      EXPECT_FALSE(ground.overlaps(
          {other.box.x - n, other.box.y - n, other.box.width + 2 * n, other.box.height + 2 * n}))
          << name << ": \"" << label.text << "\" over \"" << other.text << "\"";
    }
  }
}

// The first label whose text begins with `start`, if any.
inline const Text* label_starting(const ChartLayout& layout, std::string_view start) {
  for (const Text& label : layout.labels) {
    if (label.text.starts_with(start)) return &label;
  }
  return nullptr;
}

// Whether the segment a-b passes through the box: an end inside it, or a crossing of
// one of its sides.
inline bool touches(const Box& box, Point a, Point b) {
  const auto inside = [&](Point p) {
    return p.x >= box.x && p.x <= box.right() && p.y >= box.y && p.y <= box.bottom();
  };
  if (inside(a) || inside(b)) return true;
  const auto side = [](Point p, Point q, Point r) {
    const double cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    return (cross > 0) - (cross < 0);
  };
  const auto crosses = [&](Point p, Point q) {
    return side(a, b, p) * side(a, b, q) <= 0 && side(p, q, a) * side(p, q, b) <= 0;
  };
  const Point corners[] = {
      {box.x, box.y}, {box.right(), box.y}, {box.right(), box.bottom()}, {box.x, box.bottom()}};
  for (int i = 0; i < 4; ++i) {
    if (crosses(corners[i], corners[(i + 1) % 4])) return true;
  }
  return false;
}

}  // namespace acrewise::whatif::testing
