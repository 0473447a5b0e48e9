#pragma once
// Tracts for the tests of the pictures: plans built through the farm plan's own
// interface, analysed as the what-if command analyses them.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"
#include "tests/support/test_support.hpp"
#include "whatif/analysis.hpp"
#include "whatif/what_if.hpp"

namespace acrewise::whatif::fixtures {

using test_support::crop_name;

using test_support::worked_plan;

inline dialogue::RentBidResult computed(const dialogue::FarmPlan& plan) {
  dialogue::RentBidResult result;
  dialogue::compute_rent_bid(plan, result);
  return result;
}

inline std::vector<double> steps(double from, double to, double step) {
  std::vector<double> values;
  for (long k = 0; from + static_cast<double>(k) * step <= to + 1e-9; ++k)
    values.push_back(from + static_cast<double>(k) * step);
  return values;
}

// The analysis that the command makes of `plan` (as computed by RUN) with these changes.
inline TractAnalysis analysed(std::string file, const dialogue::FarmPlan& plan,
                              std::vector<double> prices = steps(-30, 30, 10),
                              std::vector<double> yields = steps(-30, 30, 10),
                              std::optional<double> rent = std::nullopt,
                              std::optional<double> cushion = std::nullopt) {
  WhatIf what_if;
  what_if.price_changes = std::move(prices);
  what_if.yield_changes = std::move(yields);
  what_if.asking_rent = rent;
  what_if.cushion_percent = cushion;
  return analyse_tract(std::move(file), plan, computed(plan), what_if);
}

}  // namespace acrewise::whatif::fixtures
