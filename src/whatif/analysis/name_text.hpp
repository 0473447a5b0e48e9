#pragma once
// File names as the outputs show them. A name is bytes: shown to a person (text
// output, standard error, the findings' lines, the pictures) it must not move the
// cursor, break a line or reach the fonts as bytes that are no text, and two names
// must stay apart wherever they are written as text (JSON too).

#include <string>
#include <string_view>

namespace acrewise::whatif {

// `name` with a backslash doubled, tab, line feed and carriage return as \t, \n, \r,
// and every other control character and every byte that is not part of valid UTF-8
// as \xHH ("\x1b", "\xff"); valid characters beyond ASCII are kept.
std::string shown_name(std::string_view name);

// For JSON, whose strings escape control characters themselves: `name` as it is when
// it is valid UTF-8 without a backslash, else with the backslashes doubled and the
// bytes that are no UTF-8 as \xHH, so that no two names give the same string.
std::string json_name(std::string_view name);

}  // namespace acrewise::whatif
