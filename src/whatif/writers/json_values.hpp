#pragma once
// The JSON writer's values of the parts of an analysis that it builds as JSON values:
// both sides of the rent and the risk, each member where its terms are given, numbers
// as the very doubles computed. The JSON output writes them as they are; the page's
// panel shows the same values, each number with its text beside it.

#include <nlohmann/json.hpp>

#include "dialogue/farm_plan.hpp"
#include "whatif/analysis/insurance.hpp"
#include "whatif/analysis/negotiation.hpp"
#include "whatif/analysis/risk.hpp"

namespace acrewise::whatif {

// "bid_per_acre", the floor, the band and the returns on the land's value where the
// landowner's figures give them, each lease's rent ("fixed_rent", "flexible_rent" and
// "flexible_binds", "share_of_gross_rent", "crop_share_rent"), "revenue_per_acre", and
// "break_even": per rent given and the owner's floor ("lease" naming it), the rent as
// planned, the break-even price and yield changes with the rent at each, and each
// crop's break-even price and yield.
nlohmann::ordered_json negotiation_json(const Negotiation& negotiation,
                                        const dialogue::FarmPlan& plan);

// Each insured crop's policy at the plan as it is: "crop", "plan", "coverage",
// "aph_yield", "projected_price", "premium", "guarantee_per_acre", "indemnity_per_acre".
nlohmann::ordered_json insurance_json(const std::vector<CropInsurance>& insurance,
                                      const dialogue::FarmPlan& plan);

// "terms" (the draws' terms, with "crops": each crop drawn, "crop" naming it, and its
// spreads), "bid" (mean and percentiles) and "leases" (one object per lease measured,
// "lease" naming it), per acre; with crop insurance, "without_insurance" ("bid" and
// "leases" from the same draws without it) and "insurance" ("mean_indemnity_per_acre",
// "probability_pays").
nlohmann::ordered_json risk_json(const RiskFigures& risk, const dialogue::FarmPlan& plan);

}  // namespace acrewise::whatif
