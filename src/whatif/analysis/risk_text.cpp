/*
 * Puts the risk's figures into short phrases, leaving the number formats to exact_text() and
 * cents_text(). The functions keep no state, and a phrase with nothing to say comes back empty.
 */
#include "whatif/analysis/risk_text.hpp"

#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/number_text.hpp"

namespace acrewise::whatif {

std::string between_crops_text(const RiskFigures& risk) {
  if (risk.plan_crops < 2) return {};
  return "price correlation " + exact_text(risk.terms.price_correlation) + ", yield correlation " +
         exact_text(risk.terms.yield_correlation) + " between the crops";
}

// A spread holds its crop as an index into plan.crops, so `plan` must be the one the risk was
// measured on.
std::vector<std::string> own_spread_items(const RiskFigures& risk, const dialogue::FarmPlan& plan) {
  std::vector<std::string> items;
  for (const CropSpread& spread : risk.spreads)
    if (spread.own)
      items.push_back(trimmed_crop_name(plan.crops[spread.crop]) + " price sd " +
                      exact_text(spread.price_sd) + "%, yield sd " + exact_text(spread.yield_sd) +
                      "%");
  return items;
}

// Both arguments are fractions of one: 0.25 with a standard error of 0.01 gives 25 and 1.96.
std::string probability_text(double probability, double standard_error) {
  return cents_text(probability * 100) + "% \u00b1 " + cents_text(1.96 * standard_error * 100) +
         "%";
}

}  // namespace acrewise::whatif
