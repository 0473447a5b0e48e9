#pragma once
// The lease summary that both parties sign, as plain data: the lease they agree on, its
// rent at the plan as it is and at a few outcomes of every crop's price and yield, and
// for a crop share who pays which input. Every figure comes from the rent-bid
// computation of the changed plan, as the grid's do; the page that states it only lays
// these out.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"
#include "whatif/analysis/lease_kinds.hpp"
#include "whatif/analysis/leases.hpp"

namespace acrewise::whatif {

// The changes in percent of the summary's table, for the prices (rows) and the yields
// (columns) alike.
inline constexpr std::array<double, 5> summary_changes{-20, -10, 0, 10, 20};
inline constexpr std::size_t summary_cells = summary_changes.size() * summary_changes.size();

// One line of a crop share's costs: a named input summed over the crops that have it, or
// a crop's cash costs given as one figure (`crop` then names it), or every crop's cash
// costs where the lease names no input. Dollars over the tract.
struct InputShare {
  std::string input;  // "seed"; empty for cash costs as one figure
  std::string crop;   // the crop whose cash costs these are; empty for an input or all
  double cost = 0;
  double owner_percent = 0;
  double owner = 0;
  double tenant = 0;
};

// A crop at the plan as it is, for a lease worked crop by crop: its revenue per acre of
// the crop on the lease's basis.
struct CropRevenue {
  std::string name;
  double acres = 0;
  double revenue_per_acre = 0;
};

struct LeaseSummary {
  LeaseKind lease = LeaseKind::Fixed;
  bool named = false;  // [lease] agreed names it, rather than the default choice
  double acres = 0;
  double rent_per_acre = 0;  // at the plan as it is
  double revenue_per_acre = 0;
  std::optional<FlexibleBinds> binds;  // a flexible lease's, at the plan
  std::vector<CropRevenue> crops;      // each crop of the plan
  // The rent per acre and for the tract at each price change (row) and yield change
  // (column) of summary_changes, every crop changed: [p * 5 + y].
  std::array<double, summary_cells> per_acre{};
  std::array<double, summary_cells> tract{};
  // A crop share's: the owner's part of the gross returns, and the costs line by line.
  double gross_returns = 0;
  double owner_returns = 0;
  double owner_costs = 0;  // the owner's lines of `inputs`, summed as the rent sums them
  std::vector<InputShare> inputs;

  double at(std::size_t price, std::size_t yield) const {
    return per_acre[price * summary_changes.size() + yield];
  }
  double tract_at(std::size_t price, std::size_t yield) const {
    return tract[price * summary_changes.size() + yield];
  }
};

// The summary of the lease agreed on (agreed_lease); none where the terms give no lease.
// REQUIRES: term_problems found nothing in `terms`.
std::optional<LeaseSummary> summarise_lease(const dialogue::FarmPlan& plan,
                                            const dialogue::RentBidResult& result,
                                            const LeaseTerms& terms);

}  // namespace acrewise::whatif
