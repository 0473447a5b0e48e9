#pragma once
// The answers of a plan that the rent-bid computation reads, listed once: two plans
// that agree in all of them have the same figures. The findings use it to tell an
// answer that reached the figures from one given after the last computation.

#include <array>

#include "dialogue/farm_plan.hpp"

namespace acrewise::whatif {

// The plan's own numbers, besides its crops.
inline constexpr std::array plan_figures{
    &dialogue::FarmPlan::total_acres,          &dialogue::FarmPlan::fallow_acres,
    &dialogue::FarmPlan::planted_acres,        &dialogue::FarmPlan::machinery_cost,
    &dialogue::FarmPlan::hired_labor_hours,    &dialogue::FarmPlan::hired_labor_wage,
    &dialogue::FarmPlan::interest_rate,        &dialogue::FarmPlan::operator_labor_rate,
    &dialogue::FarmPlan::fallow_cost_per_acre, &dialogue::FarmPlan::machinery_fixed_cost_pct,
};

// Its tables by crop kind.
inline constexpr std::array plan_tables{
    &dialogue::FarmPlan::labor_hours_per_acre,
    &dialogue::FarmPlan::deficiency_rate,
    &dialogue::FarmPlan::diversion_rate,
};

// The numbers of each crop in use (its kind counts too; its name only through the kind).
inline constexpr std::array crop_figures{
    &dialogue::Crop::acres,      &dialogue::Crop::yield_per_acre,
    &dialogue::Crop::sale_price, &dialogue::Crop::cash_cost_per_acre,
    &dialogue::Crop::ascs_yield, &dialogue::Crop::diversion_acres,
};

// Whether `a` and `b` agree in everything above, in the crop count and in each crop's
// kind.
bool same_computation_inputs(const dialogue::FarmPlan& a, const dialogue::FarmPlan& b);

}  // namespace acrewise::whatif
