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
#include "whatif/analysis/changed_plan.hpp"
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
  // The lease summary of each file (--lease).
  bool lease_summary = false;
};

// The points the risk chart draws of each lease's margin distribution: one every half
// percent.
inline constexpr std::size_t risk_chart_points = 201;

// Everything asked of one file, from the plan and the figures of its last computation.
// `file_terms` are the file's own lease and landowner terms (none for an answer file),
// overridden by those of `what_if`; the risk is measured when the terms give risk
// terms. REQUIRES: override_problems finds nothing in the terms that result.
TractAnalysis analyse_tract(std::string file, const dialogue::FarmPlan& plan,
                            const dialogue::RentBidResult& result, const WhatIf& what_if,
                            const LeaseTerms& file_terms = {});

// The terms a file is analysed with: its own, overridden by those of `what_if`.
LeaseTerms terms_for(const WhatIf& what_if, const LeaseTerms& file_terms);

// What term_problems finds in those terms for the file's crops, the asking rent aside
// (the command line's may be negative): where the options give a return rate, a tax or
// other costs and the file no land value, or correlations between crops that its
// number of crops cannot have. A file with any is not analysed.
std::vector<TermProblem> override_problems(const WhatIf& what_if, const LeaseTerms& file_terms,
                                           std::size_t crop_count = 0);

}  // namespace acrewise::whatif
