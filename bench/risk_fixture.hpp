#pragma once
// The tract that the risk figures are measured on: the worked example's two crops
// (wheat and barley on 160 acres) under three leases (a fixed rent, a base plus bonus
// lease and a 50/50 crop share), prices and yields both drawn.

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

}  // namespace acrewise::bench
