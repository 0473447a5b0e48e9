#pragma once
// Text set to a width, for every layout of the pictures (the charts and the sheet): a
// text broken into lines between its words, and a line cut to fit with an ellipsis,
// each measured through TextMeasure and cut between characters only.

#include <string>
#include <string_view>
#include <vector>

#include "whatif/pictures/drawing.hpp"

namespace acrewise::whatif {

// The end of a text that elided() cuts away: its start where the end says most (a
// path), its end where the start does (a name, a list).
enum class Cut { Start, End };

// `text` as it is where it fits `width`; else as much of it as fits with an ellipsis
// where it was cut ("…quarter.txt", "CORN, OATS an…"); the ellipsis alone where no
// character fits beside it.
std::string elided(std::string_view text, double width, Cut cut, const TextStyle& style,
                   const TextMeasure& measure);

// `words` in lines no wider than `width`, broken at blanks: the text as it is where it
// fits; a word wider than the width stands alone on its line, for the caller to cut.
// No line for an empty text.
std::vector<std::string> wrapped_words(std::string_view words, double width, const TextStyle& style,
                                       const TextMeasure& measure);

}  // namespace acrewise::whatif
