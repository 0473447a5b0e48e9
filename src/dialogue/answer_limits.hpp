#pragma once
// What the dialogue's questions accept: the inclusive limits of every number they pass
// to the reader, the width of a typed crop name, how questions 10 and 11 number the
// crop kinds, and how question 6 stores a fraction. The question rows take them from
// here, and so do the tools that write answer files, so that both hold the same limits.

#include <array>
#include <cmath>
#include <cstddef>

#include "dialogue/farm_plan.hpp"

namespace acrewise::dialogue::answer_limits {

template <std::size_t Count>
struct Range {
  std::array<float, Count> lower;
  std::array<float, Count> upper;
};

inline constexpr Range<1> total_acres{{0}, {10000}};
inline constexpr Range<1> fallow_acres{{0}, {10000}};
// Acres, yield per acre, price, cash costs per acre; then the name.
inline constexpr Range<4> crop_line{{1, 0, 0, 1}, {10000, 10000, 999, 1000}};
inline constexpr std::size_t crop_name_typed = 20;
inline constexpr Range<1> wheat_program{{0}, {200}};
// Program yield, paid diversion acres.
inline constexpr Range<2> feed_grain_program{{0, 0}, {200, 10000}};
inline constexpr Range<1> machinery_amount{{0}, {100000}};
// Hours, wage.
inline constexpr Range<2> hired_labor{{0, 0}, {9000, 20}};
inline constexpr Range<1> interest_rate{{0}, {25}};
inline constexpr Range<1> change_menu{{1}, {11}};
inline constexpr Range<1> operator_labor_rate{{0}, {100}};
inline constexpr Range<1> fallow_cost{{1}, {30}};
inline constexpr Range<1> machinery_fixed_cost{{2}, {50}};
// The kind's number in the question, then the value.
inline constexpr Range<2> labor_hours{{1, 0.01f}, {9, 20}};
inline constexpr Range<2> deficiency_rate{{1, 0.01f}, {4, 20}};

// Questions 10 and 11 number the crop kinds their own way: kind k is number k+1.
inline constexpr std::array<CropKind, 9> labor_hours_kinds{
    CropKind::Wheat,    CropKind::Barley, CropKind::Oats,  CropKind::Flax,  CropKind::Sunflowers,
    CropKind::Soybeans, CropKind::Corn,   CropKind::Other, CropKind::Fallow};
inline constexpr std::array<CropKind, 4> deficiency_kinds{CropKind::Wheat, CropKind::Barley,
                                                          CropKind::Oats, CropKind::Corn};

// The kind that a number accepted by question 10 or 11 picks: truncated toward zero,
// the limits keep it within the table.
inline std::size_t kind_number_index(float number) {
  return static_cast<std::size_t>(std::trunc(number)) - 1;
}

// Question 6 takes an answer below 1 as a fraction: 0.105 is 10.5 percent.
inline float stored_interest_rate(float typed) {
  return typed < 1 ? typed * 100.0f : typed;
}

}  // namespace acrewise::dialogue::answer_limits
