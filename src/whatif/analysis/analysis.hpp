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
#include "whatif/analysis/lease_summary.hpp"
#include "whatif/analysis/leases.hpp"
#include "whatif/analysis/negotiation.hpp"
#include "whatif/analysis/risk.hpp"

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

// What a picture of the figures must say of the answer file: how many of its lines
// were not taken as their writer may have meant, and the first few as --check words
// them ("12: refused: ...").
struct AnswerNotes {
  std::size_t lines = 0;
  std::vector<std::string> first;
  bool more = false;  // findings past the first
};

struct TractAnalysis {
  std::string file;  // the path exactly as given on the command line
  // What heads its outputs: a tract file's tract name, an answer file's file name.
  std::string name;
  // A tract file's other names, where it gives them.
  std::optional<std::string> operator_name;
  std::optional<std::string> landowner;
  std::optional<std::string> location;
  // Read from a tract file, whose tract takes part in the 1987 farm program only where
  // it gives the program's figures (an answer file's report always shows them).
  bool from_tract_file = false;
  dialogue::FarmPlan plan;
  dialogue::RentBidResult result;
  Grid grid;
  std::optional<AskingRent> asking_rent;
  std::optional<Cushion> cushion;
  // The --crop words that chose the crops the changes apply to (every crop when empty).
  std::vector<std::string> crop_words;
  // Whether the changes apply to every crop (no crop was named); else the names of
  // the crops whose prices and yields the grid changed, in the plan's order (none
  // where no name begins with a word given).
  bool every_crop_changed = true;
  std::vector<std::string> changed_crops;
  AnswerNotes notes;
  // The lease and landowner terms the figures below were worked from, as given.
  LeaseTerms terms;
  // Both sides of the rent, when a term beyond the asking rent is given: at the plan
  // as it is, and at every grid cell (rent_cells[i] beside grid.cells[i]).
  std::optional<Negotiation> negotiation;
  std::vector<RentCell> rent_cells;
  // How likely each lease is to cost more than the bid, when risk terms are given.
  std::optional<RiskFigures> risk;
  // The lease summary, where asked and the terms give a lease.
  std::optional<LeaseSummary> lease_summary;
};

// The crops changed as a phrase for a heading ("Corn", "Corn and Soybeans", "Corn,
// Oats and Wheat"); empty when every crop is changed, "none" when no crop is.
std::string changed_crops_text(const TractAnalysis& tract);
// The same as a sentence for the pictures: "Prices and yields changed for Corn only."
// or "... for every crop.".
std::string changed_crops_sentence(const TractAnalysis& tract);

// The notes as a footnote: "2 lines of the answer file were not taken as written
// (acrewise-whatif --check lists them): line 12: refused: ...; line 14: ...". Empty
// when there are none.
std::string answer_notes_text(const AnswerNotes& notes);

}  // namespace acrewise::whatif
