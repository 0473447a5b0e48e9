#pragma once
// The plain pieces that the layouts of the chart and the sheet are made of: places
// and boxes in drawing units (pixels of a PNG, points of an SVG or a PDF), colours,
// and text already measured and placed. A layout is made of these alone, so a test
// reads it and the paint step draws it without deciding anything.

#include <string>
#include <string_view>

#include "whatif/analysis/colour.hpp"

namespace acrewise::whatif {

struct Point {
  double x = 0;
  double y = 0;
};

// y grows downwards, as on the page.
struct Box {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool overlaps(const Box& other) const {
    return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
  }
  bool contains(const Box& other) const {
    return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
  }
};

inline constexpr Colour black{0, 0, 0};
inline constexpr Colour white{1, 1, 1};

struct TextStyle {
  double size = 10;  // the font's size in drawing units
  bool bold = false;
};

struct TextSize {
  double width = 0;
  double height = 0;
};

// How wide and high a line of text is set in a style; the paint step's fonts answer
// it, so that what a layout reserves is what gets drawn.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual TextSize measure(std::string_view text, const TextStyle& style) const = 0;
};

// A label that lies over the plot's lines gets a white ground this far around its
// box, in parts of its font size; the layout keeps those grounds apart.
inline constexpr double backing_margin = 0.2;

// One line of text in its box. An upright text reads up the page: its box is the
// turned one, and the text's own width runs along the box's height.
struct Text {
  std::string text;
  TextStyle style;
  Box box;
  Colour colour = black;
  bool upright = false;
};

}  // namespace acrewise::whatif
