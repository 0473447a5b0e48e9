/*
 * Turns a farm plan and its computed rent bid into the full analysis of one tract, and puts parts
 * of it into words. analyse_tract() settles the lease terms, adds insurance to the base result,
 * then recomputes the bid for each pair of price and yield changes. Asking rent, cushion and
 * negotiation come after, because they read the base result with insurance already in it. The text
 * functions at the end only read what they are given.
 */
#include "whatif/analysis/what_if.hpp"

#include <utility>

#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/negotiation.hpp"

namespace acrewise::whatif {

using dialogue::Crop;
using dialogue::FarmPlan;
using dialogue::RentBidResult;

// Shared by override_problems() and analyse_tract(), so that the terms checked and the terms
// analysed are merged in the same way.
LeaseTerms terms_for(const WhatIf& what_if, const LeaseTerms& file_terms) {
  return overridden(file_terms, what_if.leases);
}

// Options apply in order and each replaces a crop's insurance whole, so the last match wins: a
// general option placed after one for corn replaces corn's too. An option without a crop word
// matches every crop.
void apply_insurance_options(std::span<const InsuranceOption> options, const FarmPlan& plan,
                             LeaseTerms& terms) {
  if (options.empty()) return;
  const auto count = static_cast<std::size_t>(plan.crop_count);
  // Only ever grows the list, so that terms.crops[i] exists for each crop of the plan; entries
  // already there keep their values.
  if (terms.crops.size() < count) terms.crops.resize(count);
  for (const InsuranceOption& option : options)
    for (std::size_t i = 0; i < count; ++i)
      if (!option.crop || name_begins_with(plan.crops[i], *option.crop))
        terms.crops[i].insurance = option.terms;
}

// Unlike insurance, a spread is merged by field: one option may give a crop's price_sd and another
// its yield_sd, and both stay. For the same field the later option wins.
void apply_crop_spreads(std::span<const CropSpreadOption> options, const FarmPlan& plan,
                        LeaseTerms& terms) {
  if (options.empty()) return;
  const auto count = static_cast<std::size_t>(plan.crop_count);
  if (terms.crops.size() < count) terms.crops.resize(count);
  for (const CropSpreadOption& option : options) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!name_begins_with(plan.crops[i], option.crop)) continue;
      if (option.price_sd) terms.crops[i].price_sd = option.price_sd;
      if (option.yield_sd) terms.crops[i].yield_sd = option.yield_sd;
    }
  }
}

// An option without a crop word applies to every crop, so it cannot be unmatched. A word given
// twice is listed twice.
std::vector<std::string> unmatched_insurance_words(std::span<const InsuranceOption> options,
                                                   const FarmPlan& plan) {
  std::vector<std::string> words;
  for (const InsuranceOption& option : options) {
    if (!option.crop) continue;
    const std::string word[] = {*option.crop};
    if (!chooses_any_crop(plan, word)) words.push_back(*option.crop);
  }
  return words;
}

std::vector<TermProblem> override_problems(const WhatIf& what_if, const LeaseTerms& file_terms,
                                           std::size_t crop_count) {
  // Works on a merged copy with the asking rent cleared, so no problem reported here can come from
  // that rent.
  LeaseTerms terms = terms_for(what_if, file_terms);
  terms.asking_rent.reset();
  return term_problems(terms, crop_count);
}

TractAnalysis analyse_tract(std::string file, const FarmPlan& plan, const RentBidResult& result,
                            const WhatIf& what_if, const LeaseTerms& file_terms) {
  TractAnalysis tract;
  tract.file = std::move(file);
  // Copied from tract.file, since `file` itself has just been moved from.
  tract.name = tract.file;
  tract.plan = plan;
  tract.result = result;
  tract.terms = terms_for(what_if, file_terms);
  // Must run before Insurance is built below, which takes its policies from tract.terms.crops.
  apply_insurance_options(what_if.insurance, plan, tract.terms);
  // Each case's figures with the policies' line where a crop is insured: the base case
  // at the plan's own prices and yields.
  const Insurance insurance(plan, tract.terms.crops);
  if (!insurance.empty()) {
    add_insurance(insurance.line(plan), plan.total_acres, tract.result);
    for (const InsuredCrop& policy : insurance.policies())
      tract.insurance.push_back(crop_insurance(policy, plan.crops[policy.crop]));
    if (plan.total_acres != 0)
      tract.insurance_per_acre = tract.result.insurance / static_cast<double>(plan.total_acres);
  }

  // A null pointer stands for no insured crop. The same ChangedPlan serves the grid and the
  // break-even changes, so both change the same crops.
  ChangedPlan changed(plan, what_if.crops, insurance.empty() ? nullptr : &insurance);
  // With no crop words every crop changes, and changed_crops stays empty. An empty list therefore
  // means "no crop" only when this flag is false.
  tract.every_crop_changed = what_if.crops.empty();
  if (!what_if.crops.empty()) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(plan.crop_count); ++i) {
      const Crop& crop = plan.crops[i];
      if (!crop_chosen(crop, what_if.crops)) continue;
      tract.changed_crops.push_back(trimmed_crop_name(crop));
    }
  }
  // Cells are stored price by price, with the yields running fastest. With 5 yield changes, the
  // cell for price 1 and yield 2 (from 0) is at 1 * 5 + 2 = 7, and rent_cells, when filled, uses
  // the same index.
  Grid& grid = tract.grid;
  grid.price_changes = what_if.price_changes;
  grid.yield_changes = what_if.yield_changes;
  grid.cells.reserve(grid.price_changes.size() * grid.yield_changes.size());
  tract.crop_words = what_if.crops;
  // The rents of each cell come from the cell's one computation.
  const bool negotiation = has_negotiation_terms(tract.terms);
  if (negotiation) tract.rent_cells.reserve(grid.cells.capacity());
  for (const double price : grid.price_changes) {
    for (const double yield : grid.yield_changes) {
      const FarmPlan& at = changed.with(price, yield);
      RentBidResult cell;
      dialogue::compute_rent_bid(at, cell);
      // The insurance line is taken at the cell's changed plan, not the base plan. It has to be in
      // `cell` before the bid is stored and before rent_cell() reads it.
      if (!insurance.empty()) add_insurance(insurance.line(at), plan.total_acres, cell);
      const double insurance_per_acre =
          plan.total_acres == 0 ? 0.0 : cell.insurance / static_cast<double>(plan.total_acres);
      grid.cells.push_back(
          {price, yield, cell.max_rent_bid, cell.max_rent_bid_per_acre, insurance_per_acre});
      if (negotiation) tract.rent_cells.push_back(rent_cell(price, yield, at, cell, tract.terms));
    }
  }

  // The second figure is the room left under the highest bid: a bid of 200 an acre against a rent
  // of 180 gives 20, and a rent above the bid gives a negative number.
  if (tract.terms.asking_rent) {
    const double rent = *tract.terms.asking_rent;
    tract.asking_rent =
        AskingRent{rent, tract.result.max_rent_bid_per_acre - rent,
                   break_even_change(changed, rent, true), break_even_change(changed, rent, false)};
  }
  // The cushion is a share of gross returns, not of the bid: 10 percent of returns of 50,000
  // lowers a bid of 20,000 to 15,000, which is 150 an acre on 100 acres.
  if (what_if.cushion_percent) {
    const double percent = *what_if.cushion_percent;
    const double bid = tract.result.max_rent_bid - tract.result.gross_returns * percent / 100;
    // Per acre as the report has it: 0 on a tract of 0 acres.
    const double per_acre =
        plan.total_acres == 0 ? 0.0 : bid / static_cast<double>(plan.total_acres);
    tract.cushion = Cushion{percent, bid, per_acre};
  }
  if (negotiation) tract.negotiation = negotiate(plan, tract.result, tract.terms, what_if.crops);
  // Every lease the terms give is measured, under the one set of draws.
  if (tract.terms.risk)
    tract.risk = measure_risk(plan, what_if.crops, tract.terms, what_if.risk_curve_points);
  if (what_if.lease_summary) tract.lease_summary = summarise_lease(plan, result, tract.terms);
  return tract;
}

// Three names read "CORN, OATS and WHEAT". When every crop changed the list is empty and so is the
// text, which is why changed_crops_sentence() handles that case first.
std::string changed_crops_text(const TractAnalysis& tract) {
  const std::vector<std::string>& names = tract.changed_crops;
  if (!tract.every_crop_changed && names.empty()) return "none";
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

std::string changed_crops_sentence(const TractAnalysis& tract) {
  if (tract.every_crop_changed) return "Prices and yields changed for every crop.";
  if (tract.changed_crops.empty())
    return "Prices and yields changed for no crop: no crop's name begins with a --crop word.";
  return "Prices and yields changed for " + changed_crops_text(tract) + " only.";
}

std::string answer_notes_text(const AnswerNotes& notes) {
  if (notes.lines == 0) return {};
  std::string text =
      std::to_string(notes.lines) +
      (notes.lines == 1 ? " line of the answer file was" : " lines of the answer file were") +
      " not taken as written (acrewise-whatif --check lists them)";
  for (std::size_t i = 0; i < notes.first.size(); ++i)
    text += (i == 0 ? ": line " : "; line ") + notes.first[i];
  return text + (notes.more ? "; and more." : ".");
}

}  // namespace acrewise::whatif
