/*
 * Adds tracts one at a time into the farm's running totals. Rents are quoted per acre, so they are
 * multiplied by the tract's acres before summing, which weights the farm's averages by acres.
 */
#include "whatif/analysis/farm.hpp"

#include <algorithm>

namespace acrewise::whatif {

bool FarmTotals::any_rent() const {
  return std::any_of(rents.begin(), rents.end(),
                     [](const std::optional<FarmRent>& rent) { return rent.has_value(); });
}

Rents tract_rents(const TractAnalysis& tract) {
  if (tract.negotiation) return tract.negotiation->rents;
  Rents rents;
  rents.fixed = tract.terms.asking_rent;
  return rents;
}

void add_tract(FarmTotals& farm, const TractAnalysis& tract) {
  const auto acres = static_cast<double>(tract.plan.total_acres);
  const dialogue::RentBidResult& r = tract.result;
  ++farm.tracts;
  farm.acres += acres;
  farm.gross_returns += r.gross_returns;
  farm.total_costs += r.total_costs;
  farm.max_rent_bid += r.max_rent_bid;
  // The sum stays empty until a tract with a cushion arrives, which keeps "no cushion" apart from
  // a sum of 0.
  if (tract.cushion) farm.cushion_bid = farm.cushion_bid.value_or(0) + tract.cushion->max_rent_bid;
  const Rents rents = tract_rents(tract);
  for (const Lease& lease : lease_table) {
    const std::optional<double> rent = lease.rent(rents);
    if (!rent) continue;
    std::optional<FarmRent>& sum = farm.rents[static_cast<std::size_t>(lease.kind)];
    if (!sum) sum = FarmRent{};
    const double total = *rent * acres;
    ++sum->tracts;
    sum->acres += acres;
    sum->total += total;
    // With a total bid of 10000 and a rent of 60 over 100 acres, the margin is 4000.
    sum->margin_total += r.max_rent_bid - total;
  }
}

}  // namespace acrewise::whatif
