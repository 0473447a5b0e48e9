// builds
#include <array>

#include "console/console.hpp"

namespace acrewise::console {

constexpr auto fmt_row = format_text<"(1X,'Crop',T10,A10,T25,F8.2,2X,I2)">;
// A20 matches the 20 characters of answer.
constexpr auto fmt_answer = format_text<"(A20)">;

ReadOutcome write_and_read(Console& console, float acres, std::array<char, 20>& answer) {
  // The three values feed A10, F8.2 and I2 in that order; the literal and the position edits take
  // none.
  write_format(console, fmt_row, std::string_view("Wheat"), acres, std::int16_t{3});
  return read_format(console, fmt_answer, answer);
}

}  // namespace acrewise::console
