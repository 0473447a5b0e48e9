#pragma once
// Crop insurance: what a policy pays per acre of a crop at a harvest price and a
// yield, the net of a tract's policies as a line of its gross returns, and where each
// starts to pay. The APH yield and the projected price are set before the season, so
// they are the same in every grid cell and every draw; the harvest price and the yield
// are the case's, single-precision figures of the plan, worked in double. No I/O.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"
#include "whatif/analysis/leases.hpp"

namespace acrewise::whatif {

// One crop's policy as its season has it: the terms with the crop's yield and price in
// place of an APH yield or a projected price not given.
struct InsuredCrop {
  std::size_t crop = 0;  // its index in the plan
  InsurancePlan plan = InsurancePlan::RevenueProtection;
  double coverage = 0;  // percent, as the terms give it
  double aph_yield = 0;
  double projected_price = 0;
  double premium = 0;  // dollars an acre
};

// What a policy pays per acre at harvest price P and yield y, with a the APH yield, c
// the coverage over 100, pp the projected price and P capped at 2 pp:
//   RP:     guarantee a c max(pp, P), revenue to count y P;
//   RP-HPE: guarantee a c pp, revenue to count y P;
//   YP:     guarantee a c pp, revenue to count y pp, indemnity max(0, a c - y) pp;
// otherwise the indemnity is max(0, guarantee - revenue to count).
struct Indemnity {
  double guarantee = 0;
  double revenue_to_count = 0;
  double indemnity = 0;
};
Indemnity indemnity_of(const InsuredCrop& policy, double price, double yield);

// The policies of one case, in dollars of the tract: the sum over the insured crops of
// the indemnity times the acres, of the premium times the acres, and of their
// difference, (indemnity - premium) x acres, the line of the gross returns.
struct InsuranceLine {
  double indemnity = 0;
  double premium = 0;
  double net = 0;
};

// The line in `result`: the net added to the gross returns after the other payments,
// and the bid and the bid per acre worked from them as the computation works them.
void add_insurance(const InsuranceLine& line, float total_acres, dialogue::RentBidResult& result);

// The policies of a plan's crops under their terms (crops[i] for the plan's crop i).
// Allocates when made, never after.
class Insurance {
 public:
  Insurance(const dialogue::FarmPlan& plan, std::span<const CropTerms> crops);

  bool empty() const { return policies_.empty(); }
  std::span<const InsuredCrop> policies() const { return policies_; }

  // The line of a case: `changed` is the plan with that case's prices and yields (the
  // acres are the plan's own).
  InsuranceLine line(const dialogue::FarmPlan& changed) const;

  // compute_rent_bid of the case, with the line added where any crop is insured; the
  // line into `line` where given.
  void compute(const dialogue::FarmPlan& changed, dialogue::RentBidResult& result,
               InsuranceLine* line = nullptr) const;

 private:
  std::vector<InsuredCrop> policies_;
};

// Where a policy begins to pay as one figure moves and the other stays at the base:
// below a figure, at every one, or at none.
struct PaysBelow {
  enum class Kind : std::uint8_t { Below, Always, Never };
  Kind kind = Kind::Never;
  double figure = 0;  // with Below: it pays when the case's figure is below this
};

// A policy at the plan as it is: its guarantee and indemnity per acre at the crop's own
// price and yield, and the harvest price below which it pays at that yield and the
// yield below which it pays at that price.
struct CropInsurance {
  InsuredCrop policy;
  Indemnity at_base;
  PaysBelow price;
  PaysBelow yield;
};

CropInsurance crop_insurance(const InsuredCrop& policy, const dialogue::Crop& crop);

}  // namespace acrewise::whatif
