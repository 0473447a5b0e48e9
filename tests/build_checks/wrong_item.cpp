// fails: F takes a real item
#include "console/console.hpp"

namespace acrewise::console {

constexpr auto fmt_total = format_text<"(1X,'Total',F8.2)">;

void write_total(Console& console, std::int16_t total) {
  write_format(console, fmt_total, total);
}

}  // namespace acrewise::console
