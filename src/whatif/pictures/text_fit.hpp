#pragma once
// Text set to a width in the pictures (the charts and the sheet): the text toolkit's
// wrapping and elision (analysis/text_fit.hpp), each text measured through TextMeasure.

#include <string>
#include <string_view>
#include <vector>

#include "whatif/analysis/text_fit.hpp"
#include "whatif/pictures/drawing.hpp"

namespace acrewise::whatif {

// elided() with the width of `text` in `style`.
std::string elided(std::string_view text, double width, Cut cut, const TextStyle& style,
                   const TextMeasure& measure);

// wrapped_words() with the width of each line in `style`.
std::vector<std::string> wrapped_words(std::string_view words, double width, const TextStyle& style,
                                       const TextMeasure& measure);

}  // namespace acrewise::whatif
