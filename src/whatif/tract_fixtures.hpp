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

// examples/worked.txt: 160 acres, wheat and barley in the farm programs, machinery and
// hired labor; its bid is $13798.00, $86.24 per acre.
inline dialogue::FarmPlan worked_plan() {
  dialogue::FarmPlan plan;
  plan.set_defaults();
  plan.total_acres = 160;
  plan.fallow_acres = 10;
  plan.begin_crop_list();
  plan.add_crop(100, 30, 3.50f, 40, crop_name("WHEAT"));
  plan.add_crop(50, 50, 2.00f, 35, crop_name("BARLEY"));
  plan.crops[0].ascs_yield = 32;
  plan.crops[1].ascs_yield = 45;
  plan.crops[1].diversion_acres = 10;
  plan.machinery_cost = 5000;
  plan.hired_labor_hours = 20;
  plan.hired_labor_wage = 5;
  plan.interest_rate = 12;
  return plan;
}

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
