/*
 * Puts the policies a TractAnalysis already holds into strings and table rows; no indemnity is
 * worked out here. The list and both tables walk tract.insurance in its order, so a policy has the
 * same place in each. The tables pass the caller's DollarSign on, while the sentences leave it at
 * money_text's default.
 */
#include "whatif/analysis/insurance_text.hpp"

#include "whatif/analysis/crop_text.hpp"

namespace acrewise::whatif {
namespace {

// A policy names its crop by its index in the plan, so the policies must belong to this tract's
// plan.
std::string crop_of(const TractAnalysis& tract, const CropInsurance& insured) {
  return trimmed_crop_name(tract.plan.crops[insured.policy.crop]);
}

// The figure is read for Below alone. A yield goes through cents_text, so it takes no dollar sign.
std::string below_text(const PaysBelow& below, bool money, DollarSign sign) {
  switch (below.kind) {
    case PaysBelow::Kind::Below:
      return money ? money_text(below.figure, sign) : cents_text(below.figure);
    case PaysBelow::Kind::Always:
      return "any";
    case PaysBelow::Kind::Never:
      return "none";
  }
  return "";
}

}  // namespace

std::vector<std::string> insurance_items(const TractAnalysis& tract) {
  std::vector<std::string> items;
  for (const CropInsurance& insured : tract.insurance) {
    const InsuredCrop& p = insured.policy;
    items.push_back(crop_of(tract, insured) + ": " + std::string(insurance_plan_name(p.plan)) +
                    " at " + exact_text(p.coverage) + "% of an APH yield of " +
                    exact_text(p.aph_yield) + " and a projected price of " +
                    money_text(p.projected_price) + ", a premium of " + money_text(p.premium) +
                    " an acre");
  }
  return items;
}

std::vector<std::vector<std::string>> insurance_rows(const TractAnalysis& tract, DollarSign sign) {
  // The head row is there even when no crop is insured.
  std::vector<std::vector<std::string>> rows{{"crop", "guarantee", "indemnity", "premium"}};
  for (const CropInsurance& insured : tract.insurance)
    rows.push_back({crop_of(tract, insured), money_text(insured.at_base.guarantee, sign),
                    money_text(insured.at_base.indemnity, sign),
                    money_text(insured.policy.premium, sign)});
  return rows;
}

std::vector<std::vector<std::string>> pays_below_rows(const TractAnalysis& tract, DollarSign sign) {
  std::vector<std::vector<std::string>> rows{{"crop", "pays below the price", "or the yield"}};
  for (const CropInsurance& insured : tract.insurance)
    rows.push_back({crop_of(tract, insured), below_text(insured.price, true, sign),
                    below_text(insured.yield, false, sign)});
  return rows;
}

std::string insurance_line_text(const TractAnalysis& tract) {
  if (tract.insurance.empty()) return {};
  const dialogue::RentBidResult& r = tract.result;
  // The result's insurance is net of premiums, so adding them back gives the indemnities: 16000 +
  // 3200 = 19200. Where nothing is paid the line is -3200 and the indemnities come to 0.
  return "Crop insurance in the gross returns " + money_text(r.insurance) + ": indemnities " +
         money_text(r.insurance + r.insurance_premium) + " less premiums " +
         money_text(r.insurance_premium);
}

}  // namespace acrewise::whatif
