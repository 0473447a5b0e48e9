#pragma once
// What the readers of option texts (the changes, the lease and landowner terms) share:
// the blanks around an item dropped, and an item quoted as their messages show it.

#include <string>
#include <string_view>

namespace acrewise::whatif {

// `text` without the blanks and tabs at either end.
std::string_view trim(std::string_view text);

// `text` between single quotes.
std::string quoted(std::string_view text);

}  // namespace acrewise::whatif
