/*
 * Joins the text toolkit's elision and wrapping to the pictures' fonts by handing them a width
 * function.
 */
#include "whatif/pictures/text_fit.hpp"

namespace acrewise::whatif {
namespace {

// The function returned refers to `style` and `measure` without copying them, so it must not
// outlive either.
WidthOf measured(const TextStyle& style, const TextMeasure& measure) {
  return [&](std::string_view text) { return measure.measure(text, style).width; };
}

}  // namespace

std::string elided(std::string_view text, double width, Cut cut, const TextStyle& style,
                   const TextMeasure& measure) {
  return elided(text, width, cut, measured(style, measure));
}

std::vector<std::string> wrapped_words(std::string_view words, double width, const TextStyle& style,
                                       const TextMeasure& measure) {
  return wrapped_words(words, width, measured(style, measure));
}

}  // namespace acrewise::whatif
