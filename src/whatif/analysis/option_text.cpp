#include "whatif/analysis/option_text.hpp"

namespace acrewise::whatif {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

std::string quoted(std::string_view text) {
  // Appended in turn: g++ 12 at -O3 takes "'" + std::string for an overlapping copy
  // (-Wrestrict) and stops the Release build.
  std::string result = "'";
  result += text;
  result += '\'';
  return result;
}

}  // namespace acrewise::whatif
