/*
 * Checks the list of computation inputs against the computation itself. Each number of a worked
 * plan is changed alone, the rent bid is computed again, and where any figure moved the two plans
 * must compare as different. A second test covers the other direction, with edits that must leave
 * the plans equal.
 */
#include "whatif/analysis/computation_inputs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/rent_bid.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::FarmPlan;

// One named edit of a plan; the name appears in the trace when its check fails.
struct Change {
  std::string name;
  std::function<void(FarmPlan&)> apply;
};

// Every number of a plan, each made different, whether the computation reads it or not.
std::vector<Change> every_number() {
  std::vector<Change> changes;
  // The stored function outlives this call, so it captures the member pointer by value; only the
  // push into `changes` goes by reference.
  const auto plan_float = [&](std::string name, float FarmPlan::*field) {
    changes.push_back({std::move(name), [field](FarmPlan& p) { p.*field += 7; }});
  };
  plan_float("total_acres", &FarmPlan::total_acres);
  plan_float("fallow_acres", &FarmPlan::fallow_acres);
  plan_float("planted_acres", &FarmPlan::planted_acres);
  plan_float("machinery_cost", &FarmPlan::machinery_cost);
  plan_float("hired_labor_hours", &FarmPlan::hired_labor_hours);
  plan_float("hired_labor_wage", &FarmPlan::hired_labor_wage);
  plan_float("interest_rate", &FarmPlan::interest_rate);
  plan_float("operator_labor_rate", &FarmPlan::operator_labor_rate);
  plan_float("fallow_cost_per_acre", &FarmPlan::fallow_cost_per_acre);
  plan_float("machinery_fixed_cost_pct", &FarmPlan::machinery_fixed_cost_pct);
  for (std::size_t k = 0; k < dialogue::crop_kind_count; ++k) {
    const std::string kind = std::to_string(k);
    changes.push_back({"labor_hours_per_acre " + kind,
                       [k](FarmPlan& p) { p.labor_hours_per_acre.values[k] += 7; }});
    changes.push_back(
        {"deficiency_rate " + kind, [k](FarmPlan& p) { p.deficiency_rate.values[k] += 7; }});
    changes.push_back(
        {"diversion_rate " + kind, [k](FarmPlan& p) { p.diversion_rate.values[k] += 7; }});
  }
  const auto crop_float = [&](std::string name, float dialogue::Crop::*field) {
    // Only the first crop is edited, which is enough because the comparison treats the crops in
    // use alike.
    changes.push_back({"first crop's " + name, [field](FarmPlan& p) { p.crops[0].*field += 7; }});
  };
  crop_float("acres", &dialogue::Crop::acres);
  crop_float("yield_per_acre", &dialogue::Crop::yield_per_acre);
  crop_float("sale_price", &dialogue::Crop::sale_price);
  crop_float("cash_cost_per_acre", &dialogue::Crop::cash_cost_per_acre);
  crop_float("ascs_yield", &dialogue::Crop::ascs_yield);
  crop_float("diversion_acres", &dialogue::Crop::diversion_acres);
  // Corn turns into wheat and any other kind into corn, so the kind differs whatever the plan
  // began with.
  changes.push_back({"first crop's kind", [](FarmPlan& p) {
                       p.crops[0].kind = p.crops[0].kind == dialogue::CropKind::Corn
                                             ? dialogue::CropKind::Wheat
                                             : dialogue::CropKind::Corn;
                     }});
  changes.push_back({"one crop fewer", [](FarmPlan& p) { --p.crop_count; }});
  return changes;
}

// Comparing bytes covers every field of the result without naming them. It is stricter than ==,
// since 0 and -0 count as different.
bool same_figures(const dialogue::RentBidResult& a, const dialogue::RentBidResult& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A number left out of the list would let an answer that changed the figures pass for
// one that did not.
TEST(ComputationInputs, EveryNumberThatMovesTheFiguresIsListed) {
  const FarmPlan base = test_support::worked_plan();
  // One of the edits takes a crop away, and with two or more the plan still has one left.
  ASSERT_GE(base.crop_count, 2);
  dialogue::RentBidResult base_result;
  dialogue::compute_rent_bid(base, base_result);
  int moved = 0;
  for (const Change& change : every_number()) {
    SCOPED_TRACE(change.name);
    FarmPlan changed = base;
    change.apply(changed);
    dialogue::RentBidResult result;
    dialogue::compute_rent_bid(changed, result);
    // The check runs one way only: a listed number that happens not to move this plan's figures is
    // passed over, not reported.
    if (same_figures(result, base_result)) continue;
    ++moved;
    // Both orders are tried, as the answer must not depend on which plan comes first.
    EXPECT_FALSE(same_computation_inputs(base, changed));
    EXPECT_FALSE(same_computation_inputs(changed, base));
  }
  // Without this the test would pass even if every edit had been skipped above.
  EXPECT_GT(moved, 20);  // the worked plan's figures do move with its answers
}

TEST(ComputationInputs, WhatTheComputationDoesNotReadLeavesThePlansTheSame) {
  const FarmPlan base = test_support::worked_plan();
  EXPECT_TRUE(same_computation_inputs(base, base));
  FarmPlan renamed = base;
  renamed.crops[0].name = test_support::crop_name("ANOTHER NAME");
  EXPECT_TRUE(same_computation_inputs(base, renamed));
  // The index crop_count is the first slot after the crops in use, where the comparison's loop has
  // already stopped.
  FarmPlan past_the_list = base;
  past_the_list.crops[static_cast<std::size_t>(base.crop_count)].acres = 123;
  EXPECT_TRUE(same_computation_inputs(base, past_the_list));
}

}  // namespace
}  // namespace acrewise::whatif
