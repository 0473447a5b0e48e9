/*
 * Compares two plans answer by answer, through the member pointers listed in the header, and stops
 * at the first difference.
 */
#include "whatif/analysis/computation_inputs.hpp"

#include <cstddef>

namespace acrewise::whatif {

bool same_computation_inputs(const dialogue::FarmPlan& a, const dialogue::FarmPlan& b) {
  // The counts must agree first, since the crop loop below indexes both plans by a's count alone.
  if (a.crop_count != b.crop_count) return false;
  for (const auto figure : plan_figures) {
    if (a.*figure != b.*figure) return false;
  }
  for (const auto table : plan_tables) {
    if ((a.*table).values != (b.*table).values) return false;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.crop_count); ++i) {
    const dialogue::Crop& x = a.crops[i];
    const dialogue::Crop& y = b.crops[i];
    if (x.kind != y.kind) return false;
    for (const auto figure : crop_figures) {
      if (x.*figure != y.*figure) return false;
    }
  }
  return true;
}

}  // namespace acrewise::whatif
