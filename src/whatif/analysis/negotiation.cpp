#include "whatif/analysis/negotiation.hpp"

#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/changed_plan.hpp"
#include "whatif/analysis/insurance.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::FarmPlan;
using dialogue::RentBidResult;

// The crop's figure as the changed plan holds it at a change of `change` percent.
std::optional<double> changed_figure(float figure, std::optional<double> change) {
  if (!change) return std::nullopt;
  return static_cast<double>(figure * change_factor(*change));
}

BreakEvenRent break_even_of(const FarmPlan& plan, const Insurance& insurance, LeaseKind lease,
                            double rent) {
  BreakEvenRent found{lease, rent, {}};
  ChangedPlan changed(plan, {}, insurance.empty() ? nullptr : &insurance);
  for (std::size_t i = 0; i < static_cast<std::size_t>(plan.crop_count); ++i) {
    changed.choose_only(i);
    const dialogue::Crop& crop = plan.crops[i];
    found.crops.push_back(
        {i, changed_figure(crop.sale_price, break_even_change(changed, rent, true)),
         changed_figure(crop.yield_per_acre, break_even_change(changed, rent, false))});
  }
  return found;
}

// The rent that a flexible lease pays at the least: its base, or the share form's min.
std::optional<double> flexible_base(const FlexibleLease& lease) {
  switch (flexible_form(lease)) {
    case FlexibleForm::BasePlusBonus:
      return lease.base;
    case FlexibleForm::Share:
      return lease.min;
  }
  return std::nullopt;
}

}  // namespace

Negotiation negotiate(const FarmPlan& plan, const RentBidResult& result, const LeaseTerms& terms) {
  Negotiation n;
  n.bid_per_acre = result.max_rent_bid_per_acre;
  n.rents = rents_of(terms, plan, result);
  n.revenue_per_acre = n.rents.revenue_per_acre;
  n.floor_per_acre = owner_floor(terms);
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
    if (!rent) continue;
    RentMethod method{lease.kind, *rent, n.bid_per_acre - *rent, std::nullopt};
    if (n.floor_per_acre)
      method.inside_band = *n.floor_per_acre <= *rent && *rent <= n.bid_per_acre;
    n.methods.push_back(method);
  }
  const Insurance insurance(plan, terms.crops);
  if (terms.asking_rent)
    n.break_even.push_back(break_even_of(plan, insurance, LeaseKind::Fixed, *terms.asking_rent));
  if (terms.flexible)
    if (const std::optional<double> base = flexible_base(*terms.flexible))
      n.break_even.push_back(break_even_of(plan, insurance, LeaseKind::Flexible, *base));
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
  ChangedPlan changed(plan, crops);
  RentBidResult result;
  for (const GridCell& at : grid.cells) {
    const FarmPlan& cell = changed.with(at.price_change, at.yield_change);
    dialogue::compute_rent_bid(cell, result);
    if (!insurance.empty()) add_insurance(insurance.line(cell), plan.total_acres, result);
    cells.push_back(rent_cell(at.price_change, at.yield_change, cell, result, terms));
  }
  return cells;
}

}  // namespace acrewise::whatif
