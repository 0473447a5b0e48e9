/*
 * Works out crop insurance for one case of prices and yields and feeds it into the rent bid. The
 * constructor fixes each policy's terms from the season's plan; compute then runs the plain
 * rent-bid computation, sums the policies over their acres and adds the net to the result.
 * Separately, crop_insurance solves the same indemnity formulas for the price or the yield at
 * which payment begins, so a change to one set of formulas must be carried into the other.
 */
#include "whatif/analysis/insurance.hpp"

#include <algorithm>

namespace acrewise::whatif {

using dialogue::FarmPlan;
using dialogue::RentBidResult;

Indemnity indemnity_of(const InsuredCrop& policy, double price, double yield) {
  const double a = policy.aph_yield;
  const double c = policy.coverage / 100;
  const double pp = policy.projected_price;
  const double harvest = std::min(price, 2 * pp);
  Indemnity paid;
  switch (policy.plan) {
    case InsurancePlan::RevenueProtection:
      // For a = 150, c = 0.8, pp = 4, a price of 5 and a yield of 100, the guarantee is 600, the
      // revenue 500 and the indemnity 100.
      paid.guarantee = a * c * std::max(pp, harvest);
      paid.revenue_to_count = yield * harvest;
      paid.indemnity = std::max(0.0, paid.guarantee - paid.revenue_to_count);
      break;
    case InsurancePlan::HarvestPriceExclusion:
      paid.guarantee = a * c * pp;
      paid.revenue_to_count = yield * harvest;
      paid.indemnity = std::max(0.0, paid.guarantee - paid.revenue_to_count);
      break;
    case InsurancePlan::YieldProtection:
      paid.guarantee = a * c * pp;
      paid.revenue_to_count = yield * pp;
      // The harvest price plays no part here: the same policy pays (120 - 100) x 4 = 80 at any
      // price.
      paid.indemnity = std::max(0.0, a * c - yield) * pp;
      break;
  }
  return paid;
}

// Needs a result that compute_rent_bid has just filled: the net is added to the gross returns
// already there, so a second call would count it twice.
void add_insurance(const InsuranceLine& line, float total_acres, RentBidResult& result) {
  result.insurance = line.net;
  result.insurance_premium = line.premium;
  result.gross_returns += line.net;
  result.max_rent_bid = result.gross_returns - result.total_costs;
  result.max_rent_bid_per_acre =
      total_acres == 0 ? 0.0 : result.max_rent_bid / static_cast<double>(total_acres);
}

Insurance::Insurance(const FarmPlan& plan, std::span<const CropTerms> crops) {
  // The terms and the crops may differ in number; only crops that have both are considered.
  const auto count = std::min(crops.size(), static_cast<std::size_t>(plan.crop_count));
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<InsuranceTerms>& terms = crops[i].insurance;
    if (!terms) continue;
    const dialogue::Crop& crop = plan.crops[i];
    // Stores the crop's index, since uninsured crops are skipped and a policy's place in the list
    // is not its crop's. The yield and price taken over here stay fixed when a later case changes
    // the crop.
    policies_.push_back({i, terms->plan, terms->coverage,
                         terms->aph_yield.value_or(static_cast<double>(crop.yield_per_acre)),
                         terms->projected_price.value_or(static_cast<double>(crop.sale_price)),
                         terms->premium});
  }
}

InsuranceLine Insurance::line(const FarmPlan& changed) const {
  InsuranceLine line;
  for (const InsuredCrop& policy : policies_) {
    const dialogue::Crop& crop = changed.crops[policy.crop];
    const double paid = indemnity_of(policy, static_cast<double>(crop.sale_price),
                                     static_cast<double>(crop.yield_per_acre))
                            .indemnity;
    const auto acres = static_cast<double>(crop.acres);
    line.indemnity += paid * acres;
    line.premium += policy.premium * acres;
    // Negative when the premium is more than the indemnity, and then it lowers the gross returns.
    line.net += (paid - policy.premium) * acres;
  }
  return line;
}

void Insurance::compute(const FarmPlan& changed, RentBidResult& result, InsuranceLine* line) const {
  dialogue::compute_rent_bid(changed, result);
  // With no policies the result stays as computed and `line` is not written.
  if (policies_.empty()) return;
  const InsuranceLine drawn = this->line(changed);
  add_insurance(drawn, changed.total_acres, result);
  if (line != nullptr) *line = drawn;
}

namespace {

using Kind = PaysBelow::Kind;

// The harvest price below which the policy pays at yield y.
PaysBelow price_below(const InsuredCrop& policy, double y) {
  const double ac = policy.aph_yield * (policy.coverage / 100);
  const double pp = policy.projected_price;
  const double floor = ac * pp;  // the guarantee at any price up to pp
  // A guarantee of 0 can never exceed the revenue, so nothing is paid.
  if (ac <= 0 || pp <= 0) return {Kind::Never};
  switch (policy.plan) {
    case InsurancePlan::RevenueProtection:
      // Above pp the guarantee moves with the price: a yield below a c pays at every price.
      if (y < ac) return {Kind::Always};
      // Here y is at least a c, so the division is sound and the answer is at most pp, where the
      // guarantee is still the floor. With a c = 120, pp = 4 and y = 150 it is 480 / 150 = 3.2.
      return {Kind::Below, floor / y};
    case InsurancePlan::HarvestPriceExclusion:
      // The price counted stops at 2 pp.
      if (y <= 0 || floor / y > 2 * pp) return {Kind::Always};
      // With the same policy, y = 100 gives 4.8. At y = 50 the answer would be 9.6, above the cap
      // of 8, so that case was taken as Always.
      return {Kind::Below, floor / y};
    case InsurancePlan::YieldProtection:
      return {y < ac ? Kind::Always : Kind::Never};
  }
  return {Kind::Never};
}

// The yield below which the policy pays at harvest price p.
PaysBelow yield_below(const InsuredCrop& policy, double p) {
  const double ac = policy.aph_yield * (policy.coverage / 100);
  const double pp = policy.projected_price;
  if (ac <= 0 || pp <= 0) return {Kind::Never};
  if (policy.plan == InsurancePlan::YieldProtection) return {Kind::Below, ac};
  const double harvest = std::min(p, 2 * pp);
  // At a price of 0 no yield brings any revenue to count, and the division below would fail.
  if (harvest <= 0) return {Kind::Always};
  const double guarantee =
      policy.plan == InsurancePlan::RevenueProtection ? ac * std::max(pp, harvest) : ac * pp;
  // With a c = 120 and pp = 4, a price of 5 gives 120 under revenue protection but 480 / 5 = 96
  // with the harvest price excluded.
  return {Kind::Below, guarantee / harvest};
}

}  // namespace

CropInsurance crop_insurance(const InsuredCrop& policy, const dialogue::Crop& crop) {
  const auto price = static_cast<double>(crop.sale_price);
  const auto yield = static_cast<double>(crop.yield_per_acre);
  // Each threshold is given the figure that stays fixed: the price threshold takes the yield, and
  // the yield threshold the price.
  return {policy, indemnity_of(policy, price, yield), price_below(policy, yield),
          yield_below(policy, price)};
}

}  // namespace acrewise::whatif
