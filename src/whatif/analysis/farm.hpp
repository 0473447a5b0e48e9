#pragma once
// The farm as a whole: the tracts an operator rents taken together, as a lender lends to
// them. Its figures are sums over the tracts' analyses, kept as running totals while
// the tracts are analysed one after another, so that a farm of any number of tracts
// holds no more than one: the acres, the returns, the costs and the bid, and each lease's
// rent and the tenant's margin in dollars over the tracts that have that lease.

#include <array>
#include <cstddef>
#include <optional>

#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/lease_kinds.hpp"

namespace acrewise::whatif {

// One lease over the tracts that have it: its rent and the tenant's margin (the tract's
// total bid less the rent over its acres), each summed in dollars.
struct FarmRent {
  std::size_t tracts = 0;
  double acres = 0;
  double total = 0;
  double margin_total = 0;

  // The rent per acre of the tracts that have it; 0 over 0 acres.
  double per_acre() const { return acres == 0 ? 0 : total / acres; }
  double margin_per_acre() const { return acres == 0 ? 0 : margin_total / acres; }
};

struct FarmTotals {
  std::size_t tracts = 0;
  double acres = 0;
  double gross_returns = 0;
  double total_costs = 0;
  double max_rent_bid = 0;
  // The cushioned bids summed, where the tracts have a cushion.
  std::optional<double> cushion_bid;
  // Each lease kind's, where some tract has it, in LeaseKind order.
  std::array<std::optional<FarmRent>, lease_kind_count> rents{};

  // The total bid over the farm's acres; 0 over 0 acres.
  double max_rent_bid_per_acre() const { return acres == 0 ? 0 : max_rent_bid / acres; }
  std::optional<double> cushion_bid_per_acre() const {
    if (!cushion_bid) return std::nullopt;
    return acres == 0 ? 0 : *cushion_bid / acres;
  }
  const std::optional<FarmRent>& rent(LeaseKind kind) const {
    return rents[static_cast<std::size_t>(kind)];
  }
  bool any_rent() const;
};

// The rents of a tract as the farm counts them: the negotiation's at the plan as it is,
// or without one the asking rent alone.
Rents tract_rents(const TractAnalysis& tract);

// Adds one tract's figures to the farm's.
void add_tract(FarmTotals& farm, const TractAnalysis& tract);

}  // namespace acrewise::whatif
