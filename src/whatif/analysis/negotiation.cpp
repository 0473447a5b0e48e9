/*
 * Sets the tenant's bid per acre against the rents the lease terms give and the owner's floor.
 * negotiate works the rents at the plan as it is, then searches for the price and yield changes at
 * which the bid still covers each of them. grid_rents recomputes the bid for every grid cell and
 * hands it to rent_cell for the margins. Insurance, where the terms bring any, counts in the bids
 * of both.
 */
#include "whatif/analysis/negotiation.hpp"

#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/changed_plan.hpp"
#include "whatif/analysis/insurance.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::FarmPlan;
using dialogue::RentBidResult;

// The break-even of one rent: `rent_at` gives the rent at a computation's figures.
template <class RentAt>
BreakEven break_even_of(const FarmPlan& plan, std::span<const std::string> crops,
                        const Insurance& insurance, std::optional<LeaseKind> lease, double rent,
                        RentAt rent_at) {
  BreakEven found{lease, rent, {}, {}, {}, {}, {}};
  // The rent is worked again from each trial result, because a flexible or share rent moves along
  // with the bid it is compared to.
  const auto covers = [&](const RentBidResult& result) {
    return result.max_rent_bid_per_acre >= rent_at(result);
  };
  ChangedPlan changed(plan, crops, insurance.empty() ? nullptr : &insurance);
  for (const bool price : {true, false}) {
    const std::optional<double> change = first_covering_change(changed, price, covers);
    // With no covering change in range, both the change and the rent at it stay absent.
    if (!change) continue;
    const double at = rent_at(changed.result(price ? *change : 0, price ? 0 : *change));
    (price ? found.price_change : found.yield_change) = change;
    (price ? found.rent_at_price_change : found.rent_at_yield_change) = at;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(plan.crop_count); ++i)
    found.crops.push_back({i, least_covering_figure(changed, plan, i, true, covers),
                           least_covering_figure(changed, plan, i, false, covers)});
  return found;
}

}  // namespace

Negotiation negotiate(const FarmPlan& plan, const RentBidResult& result, const LeaseTerms& terms,
                      std::span<const std::string> crops) {
  Negotiation n;
  n.bid_per_acre = result.max_rent_bid_per_acre;
  n.rents = rents_of(terms, plan, result);
  n.revenue_per_acre = n.rents.revenue_per_acre;
  n.floor_per_acre = owner_floor(terms);
  // A bid of 86.24 over a floor of 75 leaves a band of 11.24; a floor above the bid makes it
  // negative.
  if (n.floor_per_acre) n.band_per_acre = n.bid_per_acre - *n.floor_per_acre;
  if (terms.land_value) {
    const double value = *terms.land_value;
    n.gross_return_on_value_pct = n.bid_per_acre / value * 100;
    n.net_return_on_value_pct =
        (n.bid_per_acre - terms.property_tax.value_or(0) - terms.other_costs.value_or(0)) / value *
        100;
  }
  for (const Lease& lease : lease_table) {
    const std::optional<double> rent = lease.rent(n.rents);
    // A lease without a rent under these terms gets no row, and so no break-even below.
    if (!rent) continue;
    RentMethod method{lease.kind, *rent, n.bid_per_acre - *rent, std::nullopt};
    if (n.floor_per_acre)
      method.inside_band = *n.floor_per_acre <= *rent && *rent <= n.bid_per_acre;
    n.methods.push_back(method);
  }
  const Insurance insurance(plan, terms.crops);
  for (const RentMethod& method : n.methods) {
    const Lease& given = lease(method.lease);
    n.break_even.push_back(break_even_of(plan, crops, insurance, method.lease, method.rent,
                                         [&](const RentBidResult& at) {
                                           // The rent at the changed figures; a crop-by-crop rent
                                           // is worked from the plan's own crops, which the changes
                                           // leave as they are here.
                                           return *given.rent(rents_of(terms, plan, at));
                                         }));
  }
  if (n.floor_per_acre) {
    const double floor = *n.floor_per_acre;
    // The floor does not depend on prices or yields, so the same figure is returned for every
    // trial.
    n.break_even.push_back(break_even_of(plan, crops, insurance, std::nullopt, floor,
                                         [&](const RentBidResult&) { return floor; }));
  }
  return n;
}

RentCell rent_cell(double price_change, double yield_change, const FarmPlan& plan,
                   const RentBidResult& result, const LeaseTerms& terms) {
  RentCell cell{
      price_change, yield_change, result.max_rent_bid_per_acre, rents_of(terms, plan, result), {}};
  for (const Lease& lease : lease_table)
    if (const std::optional<double> rent = lease.rent(cell.rents))
      cell.margins[static_cast<std::size_t>(lease.kind)] = cell.bid_per_acre - *rent;
  return cell;
}

std::vector<RentCell> grid_rents(const FarmPlan& plan, std::span<const std::string> crops,
                                 const Grid& grid, const LeaseTerms& terms) {
  std::vector<RentCell> cells;
  cells.reserve(grid.cells.size());
  const Insurance insurance(plan, terms.crops);
  // Built without the insurance, which the loop adds itself to each cell's computed result.
  ChangedPlan changed(plan, crops);
  RentBidResult result;
  for (const GridCell& at : grid.cells) {
    const FarmPlan& cell = changed.with(at.price_change, at.yield_change);
    dialogue::compute_rent_bid(cell, result);
    // Has to come after the computation that fills `result` and before rent_cell reads the bid
    // from it. The line is worked from the cell's changed plan, not the base plan.
    if (!insurance.empty()) add_insurance(insurance.line(cell), plan.total_acres, result);
    cells.push_back(rent_cell(at.price_change, at.yield_change, cell, result, terms));
  }
  return cells;
}

}  // namespace acrewise::whatif
