#pragma once
// What the risk's draws assumed and found, in words, for every output that a person
// reads (the text output, the sheet and the risk chart), so that each says it the same
// way: the correlations between the crops, the crops drawn with spreads of their own,
// and a probability with its sampling error.

#include <string>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "whatif/analysis/risk.hpp"

namespace acrewise::whatif {

// "price correlation 0.6, yield correlation 0.3 between the crops"; empty for a plan
// of fewer than two crops, which has none between its crops.
std::string between_crops_text(const RiskFigures& risk);

// Each crop drawn with a spread of its own: "CORN price sd 25%, yield sd 12%".
std::vector<std::string> own_spread_items(const RiskFigures& risk, const dialogue::FarmPlan& plan);

// "48.87% ± 1.36%": a probability in percent to two decimals, and 1.96 of its standard
// errors beside it (the half width of its 95% interval).
std::string probability_text(double probability, double standard_error);

}  // namespace acrewise::whatif
