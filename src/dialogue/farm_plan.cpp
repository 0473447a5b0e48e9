/*
 * Keeps the farm plan's crop list and default assumptions. A crop's kind is derived from its name
 * once, when add_crop stores it, so later lookups by kind need no text.
 */
#include "dialogue/farm_plan.hpp"

#include "console/ascii.hpp"

namespace acrewise::dialogue {
namespace {

struct NamePrefix {
  char first;
  char second;
  CropKind kind;
};

// The letters must be capitals, because only the crop name is converted before the comparison.
constexpr std::array<NamePrefix, 7> name_prefixes{{
    {'S', 'U', CropKind::Sunflowers},
    {'F', 'L', CropKind::Flax},
    {'S', 'O', CropKind::Soybeans},
    {'W', 'H', CropKind::Wheat},
    {'O', 'A', CropKind::Oats},
    {'B', 'A', CropKind::Barley},
    {'C', 'O', CropKind::Corn},
}};

}  // namespace

CropKind crop_kind_from_name(const CropName& name) {
  const char first = ascii::to_upper(name[0]);
  const char second = ascii::to_upper(name[1]);
  for (const NamePrefix& prefix : name_prefixes) {
    if (first == prefix.first && second == prefix.second) return prefix.kind;
  }
  return CropKind::Other;
}

void FarmPlan::set_defaults() {
  fallow_cost_per_acre = 10.0f;
  machinery_fixed_cost_pct = 18.0f;
  operator_labor_rate = 15.0f;
  // In CropKind order: Wheat has code 4, so its 1.83 is the fourth value.
  labor_hours_per_acre.values = {2.41f, 1.46f, 2.13f, 1.83f, 2.00f, 2.07f, 2.68f, 2.00f, 0.90f};
  deficiency_rate.values = {0.0f, 0.0f, 0.0f, 2.10f, 0.66f, 1.11f, 1.21f, 0.0f, 0.0f};
  // Covers all positions, not just those in use, because begin_crop_list and add_crop leave these
  // answers standing.
  for (Crop& crop : crops) {
    crop.ascs_yield = 0;
    crop.diversion_acres = 0;
  }
}

void FarmPlan::begin_crop_list() {
  // Old entries stay in the array until add_crop overwrites them.
  crop_count = 0;
  planted_acres = 0;
}

void FarmPlan::add_crop(float acres, float yield_per_acre, float sale_price,
                        float cash_cost_per_acre, const CropName& name) {
  assert(crop_count >= 0 && static_cast<std::size_t>(crop_count) < max_crops);
  Crop& crop = crops[static_cast<std::size_t>(crop_count)];
  ++crop_count;
  crop.acres = acres;
  crop.yield_per_acre = yield_per_acre;
  crop.sale_price = sale_price;
  crop.cash_cost_per_acre = cash_cost_per_acre;
  crop.name = name;
  crop.kind = crop_kind_from_name(name);
  // float + float: the running sum is single precision, like the acres themselves.
  planted_acres = planted_acres + acres;
}

}  // namespace acrewise::dialogue
