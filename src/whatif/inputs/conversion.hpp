#pragma once
// What a conversion between the companion's inputs gives: the text of the other kind
// of file, or every reason why the input cannot be said in it.

#include <string>
#include <vector>

namespace acrewise::whatif::inputs {

struct Conversion {
  std::string text;                  // meaningful only when `reasons` is empty
  std::vector<std::string> reasons;  // one printable line each, no line end
};

}  // namespace acrewise::whatif::inputs
