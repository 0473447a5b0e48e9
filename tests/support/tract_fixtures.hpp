#pragma once
// Tracts for the companion's tests: plans built through the farm plan's own interface,
// analysed as the what-if command analyses them, and a tract file with every term.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"
#include "tests/support/test_support.hpp"
#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/what_if.hpp"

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
  what_if.leases.asking_rent = rent;
  what_if.cushion_percent = cushion;
  return analyse_tract(std::move(file), plan, computed(plan), what_if);
}

// A tract file with every lease and landowner term, and one crop so that every figure
// can be worked by hand: 160 acres of corn, 200 bu at
// $4.50 and $500 of cash costs an acre, $10 an acre of payments, nothing else that
// costs (no labor rate, interest, machinery or fallow). Crop sales 144000, gross returns
// 145600, cash costs 80000: the bid 65600, 410 per acre; R = 144000 / 160 = 900 (the
// payments not counted).
//   fixed 380, margin 30, inside the band (340 <= 380 <= 410);
//   flexible 250 + 30% x (900 - 800) = 280 (the bonus), margin 130;
//   share of gross 35% x 900 = 315, margin 95;
//   crop share (50% x 145600 - 50% x 80000) x 95% / 160 = 32800 x 0.95 / 160 = 194.75,
//     margin 215.25;
//   the floor 12000 x 2.5% + 30 + 10 = 340, the band 70;
//   returns on the land value: 410 / 12000 = 3.416667%, (410 - 40) / 12000 = 3.083333%.
// Break-even against 380: 144000 f + 1600 - 80000 >= 60800, f >= 0.966667, so -3.3%
//   (-3.4% gives 139104 < 139200); the least price 4.5 - 30 / 200 = 4.35 (where the bid
//   is 380 exactly), the least yield 200 - 30 / 4.5 = 193.333, so 193.34.
inline constexpr std::string_view every_term_tract = R"([tract]
name = "Home 160"
acres = 160

[[crops]]
name = "CORN"
acres = 160
yield = 200
price = 4.50
cash_costs = 500
payments = 10

[assumptions]
operator_labor_rate = 0

[lease]
asking_rent = 380

[lease.flexible]
base = 250
trigger = 800
bonus = 30
max = 400

[lease.crop_share]
owner_share = 50
risk_discount = 5

[landowner]
land_value = 12000
return_rate = 2.5
property_tax = 30
other_costs = 10
share_of_gross = 35
)";

// Twenty crops of every kind with long names, and assumptions changed: the fullest plan.
inline dialogue::FarmPlan twenty_crops() {
  dialogue::FarmPlan plan;
  plan.set_defaults();
  plan.total_acres = 9000;
  plan.fallow_acres = 400;
  plan.begin_crop_list();
  const char* names[] = {"WHEAT HARD RED WINTER",
                         "BARLEY",
                         "OATS",
                         "CORN FOR GRAIN AND SILAGE ON THE IRRIGATED LAND NORTH OF THE RIVER",
                         "SUNFLOWERS",
                         "FLAX",
                         "SOYBEANS",
                         "DURUM",
                         "CANOLA",
                         "PEAS",
                         "LENTILS",
                         "MILLET",
                         "RYE",
                         "SORGHUM",
                         "CORN 2",
                         "WHEAT 2",
                         "OATS 2",
                         "BARLEY 2",
                         "ALFALFA",
                         "HAY"};
  for (int i = 0; i < 20; ++i) {
    const auto f = static_cast<float>(i);
    plan.add_crop(400 + f, 30 + f, 2.5f + 0.25f * f, 40 + f, crop_name(names[i]));
  }
  plan.crops[0].ascs_yield = 33;
  plan.crops[3].ascs_yield = 105;
  plan.crops[3].diversion_acres = 250;
  plan.machinery_cost = 85000;
  plan.hired_labor_hours = 1200;
  plan.hired_labor_wage = 9.5f;
  plan.interest_rate = 9.75f;
  plan.operator_labor_rate = 20;
  plan.labor_hours_per_acre[dialogue::CropKind::Corn] = 3.1f;
  plan.deficiency_rate[dialogue::CropKind::Corn] = 1.5f;
  return plan;
}

}  // namespace acrewise::whatif::fixtures
