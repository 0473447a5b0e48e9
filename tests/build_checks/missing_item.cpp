// fails: a data element of the text gets no item
#include "console/console.hpp"

namespace acrewise::console {

constexpr auto fmt_pair = format_text<"(1X,F8.2,2X,I2)">;

void write_pair(Console& console, float value) {
  write_format(console, fmt_pair, value);
}

}  // namespace acrewise::console
