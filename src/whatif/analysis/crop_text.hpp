#pragma once
// The name of a crop kind as the what-if texts write it ("wheat", "other crops"), and
// as tract files and the JSON spell it ("wheat", "other").

#include <string_view>

#include "dialogue/farm_plan.hpp"

namespace acrewise::whatif {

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
