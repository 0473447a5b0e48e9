#pragma once
// Tracts for the tests of the pictures: plans built through the farm plan's own
// interface and analysed the way the what-if command does (each change a factor
// single(1 + p/100) on every crop's price or yield, the product single; the break-even
// change the smallest multiple of 0.1 percent that reaches the rent).

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"
#include "whatif/analysis.hpp"

namespace acrewise::whatif::fixtures {

inline dialogue::CropName crop_name(std::string_view text) {
  dialogue::CropName name;
  name.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
  return name;
}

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

inline dialogue::RentBidResult changed(dialogue::FarmPlan plan, double price, double yield) {
  const float price_factor = static_cast<float>(1 + price / 100);
  const float yield_factor = static_cast<float>(1 + yield / 100);
  for (std::int16_t i = 0; i < plan.crop_count; ++i) {
    dialogue::Crop& crop = plan.crops[static_cast<std::size_t>(i)];
    crop.sale_price = crop.sale_price * price_factor;
    crop.yield_per_acre = crop.yield_per_acre * yield_factor;
  }
  return computed(plan);
}

inline std::vector<double> steps(double from, double to, double step) {
  std::vector<double> values;
  for (long k = 0; from + static_cast<double>(k) * step <= to + 1e-9; ++k)
    values.push_back(from + static_cast<double>(k) * step);
  return values;
}

inline std::optional<double> break_even(const dialogue::FarmPlan& plan, double rent, bool price) {
  for (long tenths = -1000; tenths <= 10000; ++tenths) {
    const double change = static_cast<double>(tenths) / 10;
    if (changed(plan, price ? change : 0, price ? 0 : change).max_rent_bid_per_acre >= rent)
      return change;
  }
  return std::nullopt;
}

inline TractAnalysis analysed(std::string file, const dialogue::FarmPlan& plan,
                              std::vector<double> prices = steps(-30, 30, 10),
                              std::vector<double> yields = steps(-30, 30, 10),
                              std::optional<double> rent = std::nullopt,
                              std::optional<double> cushion = std::nullopt) {
  TractAnalysis tract;
  tract.file = std::move(file);
  tract.plan = plan;
  tract.result = computed(plan);
  tract.grid.price_changes = std::move(prices);
  tract.grid.yield_changes = std::move(yields);
  for (double p : tract.grid.price_changes) {
    for (double y : tract.grid.yield_changes) {
      const dialogue::RentBidResult cell = changed(plan, p, y);
      tract.grid.cells.push_back({p, y, cell.max_rent_bid, cell.max_rent_bid_per_acre});
    }
  }
  if (rent) {
    AskingRent asking;
    asking.rent_per_acre = *rent;
    asking.margin_per_acre = tract.result.max_rent_bid_per_acre - *rent;
    asking.price_change = break_even(plan, *rent, true);
    asking.yield_change = break_even(plan, *rent, false);
    tract.asking_rent = asking;
  }
  if (cushion) {
    const double total = tract.result.max_rent_bid - *cushion / 100 * tract.result.gross_returns;
    tract.cushion = Cushion{
        *cushion, total, plan.total_acres == 0 ? 0 : total / static_cast<double>(plan.total_acres)};
  }
  return tract;
}

}  // namespace acrewise::whatif::fixtures
