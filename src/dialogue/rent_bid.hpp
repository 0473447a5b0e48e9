#pragma once
// The rent-bid computation: turns the farm plan into the figures of the analysis,
// from the return from sale of crop to the maximum cash rent bid per acre. It does no
// I/O; the dialogue holds the one result between computations and the analysis
// report reads it.

#include "dialogue/farm_plan.hpp"

namespace acrewise::dialogue {

// The figures of the most recent computation, in report order.
struct RentBidResult {
  double crop_sales_return = 0;
  double deficiency_payment = 0;
  double diversion_payment = 0;
  double other_payments = 0;  // 0 for every plan of the dialogue
  double gross_returns = 0;
  double cash_costs = 0;
  double hired_labor_cost = 0;
  double fallow_cost = 0;
  double operating_interest = 0;
  double total_cash_costs = 0;
  double added_machinery_cost = 0;
  double operator_return = 0;
  double total_costs = 0;
  double max_rent_bid = 0;
  double max_rent_bid_per_acre = 0;  // 0 when total_acres is 0
};

// One crop's part of the returns, each figure rounded as the computation rounds it, so
// that the crops' parts add up, in the plan's order, to the result's sums.
struct CropReturns {
  double sales = 0;
  double deficiency_payment = 0;
  double diversion_payment = 0;
  double other_payments = 0;

  // The crop's sales and every payment for it.
  double gross() const {
    return ((sales + deficiency_payment) + diversion_payment) + other_payments;
  }
};

// The returns of the crop at `index`. REQUIRES: index < plan.crop_count.
CropReturns crop_returns(const FarmPlan& plan, std::size_t index);

// Overwrites every figure of `result` from `plan`. The products of typed values are
// rounded to single precision in a fixed order and the sums are double, because the
// report's two decimals show exactly those roundings.
void compute_rent_bid(const FarmPlan& plan, RentBidResult& result);

}  // namespace acrewise::dialogue
