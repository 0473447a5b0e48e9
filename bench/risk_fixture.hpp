#pragma once
// The tract that the risk figures are measured on: the worked example's two crops
// (wheat and barley on 160 acres) under three leases (a fixed rent, a base plus bonus
// lease and a 50/50 crop share), prices and yields both drawn; and the same under four
// (a share of the gross returns added), with both crops insured or not.

#include <cstdint>

#include "tests/support/test_support.hpp"
#include "whatif/analysis/leases.hpp"

namespace acrewise::bench {

inline whatif::LeaseTerms three_leases(std::uint64_t draws) {
  whatif::LeaseTerms terms;
  terms.asking_rent = 80;
  whatif::FlexibleLease flexible;
  flexible.base = 60;
  flexible.trigger = 90;
  flexible.bonus = 40;
  terms.flexible = flexible;
  terms.crop_share = whatif::CropShareLease{50, std::nullopt, 0, {}};
  terms.risk = whatif::RiskTerms{20, 12, -0.3, draws, 1};
  return terms;
}

// The four leases, and with `insured` RP at 75% on the wheat (a premium of $8 an acre)
// and RP-HPE at 70% on the barley ($5), at their own yields and prices.
inline whatif::LeaseTerms four_leases(std::uint64_t draws, bool insured) {
  whatif::LeaseTerms terms = three_leases(draws);
  terms.share_of_gross = 30;
  if (insured)
    terms.crops = {whatif::CropTerms{
                       .insurance = whatif::InsuranceTerms{whatif::InsurancePlan::RevenueProtection,
                                                           75, std::nullopt, std::nullopt, 8}},
                   whatif::CropTerms{.insurance = whatif::InsuranceTerms{
                                         whatif::InsurancePlan::HarvestPriceExclusion, 70,
                                         std::nullopt, std::nullopt, 5}}};
  return terms;
}

}  // namespace acrewise::bench
