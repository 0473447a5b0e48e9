#pragma once
// The what-if questions asked of every answer file, and the analysis that answers
// them from the plan and the figures of the file's last computation: the bid over a
// grid of price and yield changes, the margin against an asking rent with its
// break-even changes, and a cushioned bid. Plain computation, no I/O.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"
#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/leases.hpp"

namespace acrewise::whatif {

struct WhatIf {
  std::vector<double> price_changes{-30, -20, -10, 0, 10, 20, 30};
  std::vector<double> yield_changes{-30, -20, -10, 0, 10, 20, 30};
  // The changes apply to the crops whose names begin with one of these words, in any
  // case; to every crop when there are none.
  std::vector<std::string> crops;
  std::optional<double> cushion_percent;  // of the gross returns
  // The asking rent, the lease and landowner terms and the risk's draws given for every
  // file; a tract file's own terms give way to them. The asking rent may be negative
  // here (a margin asked of a bid below 0), as it may not in a tract file.
  LeaseTerms leases;
  // Points of each lease's margin distribution to keep, for the risk chart; none at 0.
  std::size_t risk_curve_points = 0;
};

// The factor of a change of `change` percent: 1 + change/100 formed in double and
// rounded to single precision.
float change_factor(double change);

// Whether the crop's name begins with `word`, compared without regard to case.
bool name_begins_with(const dialogue::Crop& crop, std::string_view word);

// Whether `crops` chooses any crop of the plan (every crop when it is empty).
bool chooses_any_crop(const dialogue::FarmPlan& plan, std::span<const std::string> crops);

// A plan with the price and yield changes applied to the crops chosen: each chosen
// crop's sale price (and yield per acre) is the original times the change factor,
// rounded to single precision; everything else is the original plan.
class ChangedPlan {
 public:
  ChangedPlan(const dialogue::FarmPlan& plan, std::span<const std::string> crops);

  // The changes to the one crop at `index` of the plan alone, from now on.
  void choose_only(std::size_t index);

  // The plan with the changes applied; valid until the next call.
  const dialogue::FarmPlan& with(double price_change, double yield_change);
  // The same with the factors given directly (with() takes change_factor of each).
  const dialogue::FarmPlan& with_factors(float price_factor, float yield_factor);
  // compute_rent_bid on the changed plan.
  dialogue::RentBidResult result(double price_change, double yield_change);

 private:
  const dialogue::FarmPlan& original_;
  dialogue::FarmPlan changed_;
  std::array<bool, dialogue::max_crops> chosen_{};
};

// The smallest multiple of 0.1 percent from -100 to +1000 at which the bid per acre
// is at least `rent`: of the price change when `price` is true, with yields
// unchanged, or of the yield change with prices unchanged. None when no change in
// that range reaches the rent. REQUIRES: no acres, yield or price in the plan is
// negative (the questions' limits see to it).
std::optional<double> break_even_change(ChangedPlan& plan, double rent, bool price);

// Everything asked of one file, from the plan and the figures of its last computation.
// `file_terms` are the file's own lease and landowner terms (none for an answer file),
// overridden by those of `what_if`; the risk is measured when the terms give risk
// terms. REQUIRES: term_problems finds nothing in the terms
// that result, the asking rent aside.
TractAnalysis analyse_tract(std::string file, const dialogue::FarmPlan& plan,
                            const dialogue::RentBidResult& result, const WhatIf& what_if,
                            const LeaseTerms& file_terms = {});

// The terms a file is analysed with: its own, overridden by those of `what_if`.
LeaseTerms terms_for(const WhatIf& what_if, const LeaseTerms& file_terms);

// What term_problems finds in those terms, the asking rent aside (the command line's
// may be negative): where the options give a return rate, a tax or other costs and
// the file no land value. A file with any is not analysed.
std::vector<TermProblem> override_problems(const WhatIf& what_if, const LeaseTerms& file_terms);

}  // namespace acrewise::whatif
