#pragma once
// A crop as the what-if texts name it: its name without the blanks after it, and the
// name of its kind as the texts write it ("wheat", "other crops") and as tract files
// and the JSON spell it ("wheat", "other").

#include <string>
#include <string_view>

#include "dialogue/farm_plan.hpp"

namespace acrewise::whatif {

// A crop's name without the blanks after it, as bytes.
std::string trimmed_crop_name(const dialogue::Crop& crop);

constexpr std::string_view crop_kind_text(dialogue::CropKind kind) {
  using dialogue::CropKind;
  switch (kind) {
    case CropKind::Sunflowers:
      return "sunflowers";
    case CropKind::Flax:
      return "flax";
    case CropKind::Soybeans:
      return "soybeans";
    case CropKind::Wheat:
      return "wheat";
    case CropKind::Oats:
      return "oats";
    case CropKind::Barley:
      return "barley";
    case CropKind::Corn:
      return "corn";
    case CropKind::Other:
      return "other crops";
    case CropKind::Fallow:
      return "summerfallow";
  }
  return "";
}

constexpr std::string_view crop_kind_key(dialogue::CropKind kind) {
  return kind == dialogue::CropKind::Other    ? "other"
         : kind == dialogue::CropKind::Fallow ? "fallow"
                                              : crop_kind_text(kind);
}

}  // namespace acrewise::whatif
