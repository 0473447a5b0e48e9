#include "whatif/analysis/crop_text.hpp"

namespace acrewise::whatif {

std::string trimmed_crop_name(const dialogue::Crop& crop) {
  const std::string_view name = crop.whole_name();
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(name.substr(0, end + 1));
}

}  // namespace acrewise::whatif
