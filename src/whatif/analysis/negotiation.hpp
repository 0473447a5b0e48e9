#pragma once
// Both sides of the rent at one tract: the tenant's bid per acre against the owner's
// floor and every rent the lease terms give, at the plan as it is, at every cell of
// the price and yield grid, and the break-even price and yield of each crop. Plain
// computation over the rent-bid computation's figures; no I/O, no output format.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"
#include "whatif/analysis/lease_kinds.hpp"
#include "whatif/analysis/leases.hpp"

namespace acrewise::whatif {

struct Grid;  // analysis.hpp, which holds a Negotiation

// One line of the rent methods table. The band is floor <= rent <= bid, both ends
// included: a rent there covers the owner's costs and leaves the tenant a margin of at
// least 0. inside_band is absent without a floor.
struct RentMethod {
  LeaseKind lease = LeaseKind::Fixed;
  double rent = 0;
  double margin = 0;  // bid - rent
  std::optional<bool> inside_band;
};

// The least price (dollars per unit, to the cent) and yield (units per acre, to 0.01
// unit) of one crop at which the bid per acre covers a rent worked at that price or
// yield, the other crops unchanged; from 0 to 11 times the crop's figure. None when no
// value in that range covers it.
struct CropBreakEven {
  std::size_t crop = 0;  // index in the plan
  std::optional<double> price;
  std::optional<double> yield;
};

// Where the bid covers one lease's rent (or the owner's floor): the smallest price
// change and yield change, each a multiple of 0.1 percent from -100 to +1000 with the
// other at 0 and applied to the crops the analysis changes, at which the bid per acre
// is at least the rent as the terms work it at that change; the rent there; and each
// crop's break-even price and yield. A rent that moves with prices and yields moves
// in each search as its terms say.
struct BreakEven {
  std::optional<LeaseKind> lease;  // none: the owner's floor
  double rent = 0;                 // at the plan as it is
  std::optional<double> price_change;
  std::optional<double> rent_at_price_change;
  std::optional<double> yield_change;
  std::optional<double> rent_at_yield_change;
  std::vector<CropBreakEven> crops;

  // The lease's line of words, or the floor's.
  const RentLine& line() const { return lease ? whatif::lease(*lease).line : owner_floor_line; }
};

struct Negotiation {
  double bid_per_acre = 0;
  double revenue_per_acre = 0;  // R
  std::optional<double> floor_per_acre;
  // bid - floor; below 0 when the floor is above the bid and no rent satisfies both.
  std::optional<double> band_per_acre;
  std::optional<double> gross_return_on_value_pct;  // bid / land value
  std::optional<double> net_return_on_value_pct;    // (bid - tax - other costs) / land value
  Rents rents;
  std::vector<RentMethod> methods;  // the rents given, in LeaseKind order
  // Of each rent given, in LeaseKind order, then of the owner's floor where it is given.
  std::vector<BreakEven> break_even;

  bool floor_above_bid() const { return band_per_acre && *band_per_acre < 0; }
};

// The negotiation at the plan and its computed figures, the break-even changes applied
// to the crops that `crops` chooses (every crop when it is empty). REQUIRES:
// term_problems found nothing in `terms`; no acres, yield or price of the plan is
// negative.
Negotiation negotiate(const dialogue::FarmPlan& plan, const dialogue::RentBidResult& result,
                      const LeaseTerms& terms, std::span<const std::string> crops = {});

// One grid cell's bid and rents; margins[k] is bid - rent of LeaseKind k, where given.
struct RentCell {
  double price_change = 0;
  double yield_change = 0;
  double bid_per_acre = 0;
  Rents rents;
  std::array<std::optional<double>, lease_kind_count> margins{};
};

// One cell's rents and margins from that cell's own plan and its computation.
RentCell rent_cell(double price_change, double yield_change, const dialogue::FarmPlan& plan,
                   const dialogue::RentBidResult& result, const LeaseTerms& terms);

// The rents at every cell of `grid`, in its order (cells[i] beside grid.cells[i]), with
// its changes applied to the crops that `crops` chooses, as the grid's bids were.
// REQUIRES: as negotiate.
std::vector<RentCell> grid_rents(const dialogue::FarmPlan& plan, std::span<const std::string> crops,
                                 const Grid& grid, const LeaseTerms& terms);

}  // namespace acrewise::whatif
