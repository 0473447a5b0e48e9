#pragma once
// Editing of one data item into its field: F for reals, I for integers, A for texts.
// Each writes exactly `width` characters; a number that does not fit fills its field
// with asterisks.

#include <cstdint>
#include <string_view>

namespace acrewise::console {

// Fw.d. A single-precision item keeps at most 7 significant digits, a double 16;
// the digits are rounded half up at the last decimal shown, and a value below 1
// has no digit before the point.
void edit_real(double value, bool single_item, unsigned width, unsigned decimals, char* field);

// Iw.
void edit_integer(std::int16_t value, unsigned width, char* field);

// Aw: a shorter text after blanks, a longer one cut to its first `width` characters.
void edit_text(std::string_view text, unsigned width, char* field);

}  // namespace acrewise::console
