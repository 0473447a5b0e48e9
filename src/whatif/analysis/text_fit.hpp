#pragma once
// Text set to a width, for every output a person reads: a text broken into lines
// between its words, and a text cut to fit with an ellipsis, cut between characters
// only. The width of a text is the caller's: a font's measure for the pictures, its
// characters for the text output.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace acrewise::whatif {

// How wide a text is, in the caller's unit.
using WidthOf = std::function<double(std::string_view)>;

// The end of a text that elided() cuts away: its start where the end says most (a
// path), its end where the start does (a name, a list).
enum class Cut { Start, End };

// `text` as it is where it fits `width`; else as much of it as fits with an ellipsis
// where it was cut ("…quarter.txt", "CORN, OATS an…"); the ellipsis alone where no
// character fits beside it.
std::string elided(std::string_view text, double width, Cut cut, const WidthOf& width_of);

// `words` in lines no wider than `width`, broken at blanks: the text as it is where it
// fits; a word wider than the width stands alone on its line, for the caller to cut.
// No line for an empty text.
std::vector<std::string> wrapped_words(std::string_view words, double width,
                                       const WidthOf& width_of);

// The characters of `text`, a byte that is no UTF-8 counting as one: the columns it
// takes on a terminal, as the text output counts them.
std::size_t character_count(std::string_view text);

}  // namespace acrewise::whatif
