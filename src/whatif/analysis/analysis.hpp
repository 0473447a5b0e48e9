#pragma once
// What the what-if command computes for one answer file, as plain data: the plan and
// the figures of the run's last rent-bid computation, the bid over a grid of price and
// yield changes, and where asked the margin against an asking rent, its break-even
// changes and a cushioned bid. It knows no output format; each writer (text, CSV,
// JSON, chart, sheet) takes this value as it is.

#include <optional>
#include <string>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"
#include "whatif/analysis/leases.hpp"
#include "whatif/analysis/negotiation.hpp"

namespace acrewise::whatif {

// One cell of the grid: the changes in percent and the computation's two bid figures.
struct GridCell {
  double price_change = 0;
  double yield_change = 0;
  double max_rent_bid = 0;
  double max_rent_bid_per_acre = 0;
};

// Every combination of the price and the yield changes, in the order given: cells are
// row-major with the price change outer, cells[p * yield_changes.size() + y].
struct Grid {
  std::vector<double> price_changes;
  std::vector<double> yield_changes;
  std::vector<GridCell> cells;

  const GridCell& at(std::size_t price, std::size_t yield) const {
    return cells[price * yield_changes.size() + yield];
  }
};

// The bid per acre held against the rent asked. A break-even change is the smallest
// multiple of 0.1 percent, from -100 to +1000, at which the bid per acre reaches the
// rent with the other changes at 0; none when no change in that range does.
struct AskingRent {
  double rent_per_acre = 0;
  double margin_per_acre = 0;
  std::optional<double> price_change;
  std::optional<double> yield_change;
};

// The bid less `percent` of the gross returns.
struct Cushion {
  double percent = 0;
  double max_rent_bid = 0;
  double max_rent_bid_per_acre = 0;  // 0 when the total acres are 0
};

struct TractAnalysis {
  std::string file;  // the path exactly as given on the command line
  dialogue::FarmPlan plan;
  dialogue::RentBidResult result;
  Grid grid;
  std::optional<AskingRent> asking_rent;
  std::optional<Cushion> cushion;
  // The words that chose the crops the changes apply to (every crop when empty).
  std::vector<std::string> changed_crops;
  // The lease and landowner terms the figures below were worked from, as given.
  LeaseTerms terms;
  // Both sides of the rent, when a term beyond the asking rent is given: at the plan
  // as it is, and at every grid cell (rent_cells[i] beside grid.cells[i]).
  std::optional<Negotiation> negotiation;
  std::vector<RentCell> rent_cells;
};

}  // namespace acrewise::whatif
