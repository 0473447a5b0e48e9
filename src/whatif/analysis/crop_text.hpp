#pragma once
// A crop as the what-if texts name it: its name without the blanks after it, and the
// name of its kind as the texts write it ("wheat", "other crops") and as tract files
// and the JSON spell it ("wheat", "other").

#include <optional>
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

// The unit a kind's yield and price are usually given in: pounds for sunflowers,
// bushels for the rest (and for other crops, as the dialogue's texts say).
constexpr std::string_view usual_unit(dialogue::CropKind kind) {
  return kind == dialogue::CropKind::Sunflowers ? "lb" : "bu";
}

// The kind that a word of `name` names, if one does: a word beginning SUNFLOWER, FLAX,
// SOY, WHEAT, DURUM (a wheat that people name by itself), OAT, BARLEY or CORN, in any
// case ("IRR CORN" names corn, "CORNER" too). The dialogue reads only the first two
// letters; this is what a reader of the name takes it for.
std::optional<dialogue::CropKind> named_kind(std::string_view name);

}  // namespace acrewise::whatif
