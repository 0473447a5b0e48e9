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

// Takes the plan as const and returns a new result, so one plan can be computed many times.
inline dialogue::RentBidResult computed(const dialogue::FarmPlan& plan) {
  dialogue::RentBidResult result;
  dialogue::compute_rent_bid(plan, result);
  return result;
}

// Both ends are included: -30 to 30 by 10 gives seven values. The step must be above zero, or the
// loop would not end; a start beyond the end gives an empty list.
inline std::vector<double> steps(double from, double to, double step) {
  std::vector<double> values;
  // Each value is multiplied out from the start, so rounding errors don't add up. The small
  // allowance keeps the last one: 3 * 0.1 comes out slightly above 0.3 in doubles.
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

// A corn and soybean tract with the lease worked crop by crop and input by input, every
// figure worked by hand (nothing else paid or costing, no labor rate): 200 acres, corn
// 100 acres of 200 bu at $4.50 (sales 90,000, 900 an acre of corn), soybeans 100 acres of
// 60 bu at $11.00 (66,000, 660 an acre); gross returns 156,000, R = 780. Cash costs are
// the inputs' sums: corn 480, soybeans 250 an acre, 73,000 in all; the bid 83,000, 415
// an acre.
//   share of gross: corn 35% (its own), soybeans 40% (the landowner's):
//     (31,500 + 26,400) / 200 = 289.50, margin 125.50;
//   crop share 50%, the owner paying half the seed, fertilizer, chemicals, insurance and
//     drying and none of the rest: corn 192.50 and soybeans 92.50 an acre of the crop,
//     28,500; (78,000 - 28,500) / 200 = 247.50, margin 167.50;
//   flexible: base 200 + 30% of each crop's revenue above its trigger, corn 800 (its own),
//     soybeans 700 (the lease's): corn 100 above, soybeans below, so
//     200 + (100/200) x 30% x 100 = 215 (the bonus), margin 200.
inline constexpr std::string_view corn_and_soybeans_tract = R"([tract]
name = "Corn and soybeans 200"
acres = 200

[[crops]]
name = "Corn"
kind = "corn"
acres = 100
yield = 200
price = 4.50
costs = { seed = 110, fertilizer = 160, chemicals = 60, insurance = 25, drying = 30, fuel = 40, repairs = 35, other = 20 }
share_of_gross = 35
flexible_trigger = 800

[[crops]]
name = "Soybeans"
kind = "soybeans"
acres = 100
yield = 60
price = 11.00
costs = { seed = 70, fertilizer = 50, chemicals = 45, insurance = 20, fuel = 25, repairs = 25, other = 15 }

[assumptions]
operator_labor_rate = 0

[lease.flexible]
base = 200
trigger = 700
bonus = 30
per_crop = true

[lease.crop_share]
owner_share = 50
owner_cost_share = 0
cost_shares = { seed = 50, fertilizer = 50, chemicals = 50, insurance = 50, drying = 50 }

[landowner]
share_of_gross = 40
)";

// Twenty crops of every kind with long names, and assumptions changed: the fullest plan.
inline dialogue::FarmPlan twenty_crops() {
  dialogue::FarmPlan plan;
  plan.set_defaults();
  plan.total_acres = 9000;
  plan.fallow_acres = 400;
  plan.begin_crop_list();
  // The order matters, since the settings after the loop pick crops by index. The longest name has
  // 66 characters and fits a crop name uncut.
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
    // Every crop gets its own numbers: crop 3 has 403 acres, a yield of 33, a price of 3.25 and a
    // cost of 43. The acres add up to 8190, which with 400 fallow stays within the 9000 total.
    plan.add_crop(400 + f, 30 + f, 2.5f + 0.25f * f, 40 + f, crop_name(names[i]));
  }
  plan.crops[0].ascs_yield = 33;
  plan.crops[3].ascs_yield = 105;
  // Stays below the 403 acres of this crop.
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
