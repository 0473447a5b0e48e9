// fails: a literal is not closed
#include "console/console.hpp"

namespace acrewise::console {

constexpr auto fmt_unclosed = format_text<"(1X,'Total,F8.2)">;

void write_total(Console& console, float total) {
  write_format(console, fmt_unclosed, total);
}

}  // namespace acrewise::console
