#include "dialogue/rent_bid.hpp"

#include <cassert>
#include <cfloat>
#include <limits>

namespace acrewise::dialogue {
namespace {

// The figures depend on every float operation being rounded to float on its own.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must not be carried out in a wider type");

// One single-precision operation. The double overloads are deleted so that a double
// operand (a literal such as 100.0, a result figure) cannot turn the step into a
// double one by promotion.
float single_mul(float a, float b) {
  return a * b;
}
float single_div(float a, float b) {
  return a / b;
}
float single_add(float a, float b) {
  return a + b;
}
float single_mul(double, double) = delete;
float single_div(double, double) = delete;
float single_add(double, double) = delete;

// A single-precision value entering a double operation, widened exactly; a double
// handed to it by mistake would be narrowed first, so that is refused.
double wide(float value) {
  return value;
}
double wide(double) = delete;

// Labor hours per acre of a crop entry: Other crops, and a kind whose value is 0,
// take the Other crops value.
float crop_hours_per_acre(const FarmPlan& plan, CropKind kind) {
  float hours = 0;
  switch (kind) {
    case CropKind::Sunflowers:
    case CropKind::Flax:
    case CropKind::Soybeans:
    case CropKind::Wheat:
    case CropKind::Oats:
    case CropKind::Barley:
    case CropKind::Corn:
      hours = plan.labor_hours_per_acre[kind];
      break;
    case CropKind::Other:
    case CropKind::Fallow:  // never a crop's kind
      hours = 0;
      break;
  }
  return hours == 0 ? plan.labor_hours_per_acre[CropKind::Other] : hours;
}

}  // namespace

CropReturns crop_returns(const FarmPlan& plan, std::size_t index) {
  assert(index < static_cast<std::size_t>(plan.crop_count));
  const Crop& crop = plan.crops[index];
  return {
      wide(single_mul(single_mul(crop.yield_per_acre, crop.acres), crop.sale_price)),
      wide(single_mul(single_mul(crop.ascs_yield, crop.acres), plan.deficiency_rate[crop.kind])),
      wide(single_mul(single_mul(crop.ascs_yield, crop.diversion_acres),
                      plan.diversion_rate[crop.kind])),
      wide(single_mul(crop.payments, crop.acres)),
  };
}

void compute_rent_bid(const FarmPlan& plan, RentBidResult& result) {
  assert(plan.crop_count >= 0 && static_cast<std::size_t>(plan.crop_count) <= max_crops);
  const auto count = static_cast<std::size_t>(plan.crop_count);
  RentBidResult r{};

  for (std::size_t i = 0; i < count; ++i) {
    const CropReturns crop = crop_returns(plan, i);
    r.crop_sales_return += crop.sales;
    r.deficiency_payment += crop.deficiency_payment;
    r.diversion_payment += crop.diversion_payment;
    r.other_payments += crop.other_payments;
  }
  // Adding a zero other_payments leaves the dialogue's gross returns exactly as they were.
  r.gross_returns =
      ((r.crop_sales_return + r.deficiency_payment) + r.diversion_payment) + r.other_payments;

  for (std::size_t i = 0; i < count; ++i) {
    const Crop& crop = plan.crops[i];
    const float crop_cash_cost = single_mul(crop.cash_cost_per_acre, crop.acres);
    r.cash_costs += wide(crop_cash_cost);
  }
  r.hired_labor_cost = wide(single_mul(plan.hired_labor_hours, plan.hired_labor_wage));
  r.fallow_cost = wide(single_mul(plan.fallow_acres, plan.fallow_cost_per_acre));

  // Machinery costs and the operator's return carry no interest.
  const double operating_capital = (r.cash_costs + r.hired_labor_cost) + r.fallow_cost;
  r.operating_interest = (operating_capital * wide(single_div(plan.interest_rate, 100.0f))) / 2.0;
  r.total_cash_costs = operating_capital + r.operating_interest;

  r.added_machinery_cost =
      wide(single_mul(single_div(plan.machinery_fixed_cost_pct, 100.0f), plan.machinery_cost));

  // The hours are summed in single precision, each product rounded before the sum.
  float crop_labor_hours = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Crop& crop = plan.crops[i];
    const float hours_per_acre = crop_hours_per_acre(plan, crop.kind);
    crop_labor_hours = single_add(crop_labor_hours, single_mul(crop.acres, hours_per_acre));
  }
  const float fallow_labor_hours =
      single_mul(plan.fallow_acres, plan.labor_hours_per_acre[CropKind::Fallow]);
  // Hired labor hours are not part of the operator's return.
  r.operator_return =
      wide(single_mul(single_add(crop_labor_hours, fallow_labor_hours), plan.operator_labor_rate));

  r.total_costs = (r.total_cash_costs + r.added_machinery_cost) + r.operator_return;
  r.max_rent_bid = r.gross_returns - r.total_costs;
  // Question 1 accepts 0 acres; the bid per acre is then 0 rather than a division by 0.
  r.max_rent_bid_per_acre = plan.total_acres == 0 ? 0.0 : r.max_rent_bid / wide(plan.total_acres);

  result = r;
}

}  // namespace acrewise::dialogue
