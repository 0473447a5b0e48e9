#pragma once
// The farm plan: the one record of the run holding every answer about the tract
// (questions 1 to 6) and every assumption the computation uses (questions 7 to 11).
// The questions write it; the computation and the listings only read it. Every real
// is single precision because the typed answers are.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace acrewise::dialogue {

// The kinds the computation tells apart; the codes index the KindTable values.
// Fallow is never a crop's kind: it indexes the labor hours of summerfallow.
enum class CropKind : std::int32_t {
  Sunflowers = 1,
  Flax,
  Soybeans,
  Wheat,
  Oats,
  Barley,
  Corn,
  Other,
  Fallow
};

inline constexpr std::size_t crop_kind_count = 9;
inline constexpr std::size_t max_crops = 20;
inline constexpr std::size_t crop_name_length = 80;

using CropName = std::array<char, crop_name_length>;

// Nine values indexed by CropKind; values[0] belongs to Sunflowers (code 1).
struct KindTable {
  std::array<float, crop_kind_count> values{};

  float& operator[](CropKind kind) { return values[index(kind)]; }
  float operator[](CropKind kind) const { return values[index(kind)]; }

 private:
  static std::size_t index(CropKind kind) {
    const auto code = static_cast<std::int32_t>(kind);
    assert(code >= 1 && code <= static_cast<std::int32_t>(crop_kind_count));
    return static_cast<std::size_t>(code - 1);
  }
};

struct Crop {
  float acres = 0;
  float yield_per_acre = 0;
  float sale_price = 0;
  float cash_cost_per_acre = 0;
  CropName name{};
  CropKind kind = CropKind::Other;
  // The farm program answers belong to the position, not to the crop entered there.
  float ascs_yield = 0;
  float diversion_acres = 0;
  // Dollars per planted acre of any other payment expected for the crop; tract files
  // give it, the dialogue never asks it and leaves it 0.
  float payments = 0;

  // The whole 80-character name, as the screen texts take it (A8, A10 show its start).
  std::string_view whole_name() const { return {name.data(), name.size()}; }
};

struct FarmPlan {
  float total_acres = 0;
  float fallow_acres = 0;
  std::int16_t crop_count = 0;  // entries 0 .. crop_count-1 of `crops` are in use
  float planted_acres = 0;
  std::array<Crop, max_crops> crops{};
  float machinery_cost = 0;
  float hired_labor_hours = 0;
  float hired_labor_wage = 0;
  float interest_rate = 0;  // percent

  float operator_labor_rate = 0;
  float fallow_cost_per_acre = 0;
  float machinery_fixed_cost_pct = 0;
  KindTable labor_hours_per_acre{};
  KindTable deficiency_rate{};
  // Fixed for the whole run; nothing writes it.
  KindTable diversion_rate{{0.0f, 0.0f, 0.0f, 0.0f, 0.80f, 1.60f, 2.00f, 0.0f, 0.0f}};

  // The assumptions back to their defaults and every position's farm program answers
  // cleared; the other answers and diversion_rate are left as they are.
  void set_defaults();
  // An empty crop list; the positions keep their farm program answers.
  void begin_crop_list();
  // Stores the crop at the next position and adds its acres to planted_acres.
  // REQUIRES: crop_count < max_crops (the dialogue refuses a further line).
  void add_crop(float acres, float yield_per_acre, float sale_price, float cash_cost_per_acre,
                const CropName& name);
};

// The kind named by the first two characters of a stored crop name, each compared
// without regard to case: SU FL SO WH OA BA CO, anything else Other.
CropKind crop_kind_from_name(const CropName& name);

}  // namespace acrewise::dialogue
