/*
 * Applies percent changes to the prices and yields of chosen crops and computes the rent bid on
 * the outcome. ChangedPlan holds a reference to the original plan, which must outlive it, and one
 * working copy that its calls rework in place, so a returned plan shows the figures of the latest
 * call. Changed figures are worked from the original, not from the copy, so repeated calls do not
 * compound. The constructor or choose_only settles which crops move; result computes on what with
 * gives, and break_even_change searches over result.
 */
#include "whatif/analysis/changed_plan.hpp"

#include <cassert>
#include <cstdint>

#include "console/ascii.hpp"
#include "whatif/analysis/insurance.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::Crop;
using dialogue::FarmPlan;
using dialogue::RentBidResult;

// The halving in first_covering_change relies on a bid that does not fall as prices or yields
// rise. Only an assert calls this, so a build with NDEBUG leaves it unused.
[[maybe_unused]] bool monotone(const FarmPlan& plan) {
  bool rising = plan.total_acres >= 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(plan.crop_count); ++i) {
    const Crop& crop = plan.crops[i];
    rising = rising && crop.acres >= 0 && crop.yield_per_acre >= 0 && crop.sale_price >= 0;
  }
  return rising;
}

}  // namespace

float change_factor(double change) {
  return static_cast<float>(1.0 + change / 100.0);
}

// The length check comes first to keep the index inside the name. An empty word passes the loop
// untouched and so matches every crop.
bool name_begins_with(const Crop& crop, std::string_view word) {
  if (word.size() > crop.name.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (ascii::to_upper(crop.name[i]) != ascii::to_upper(word[i])) return false;
  return true;
}

bool crop_chosen(const Crop& crop, std::span<const std::string> crops) {
  if (crops.empty()) return true;
  for (const std::string& word : crops)
    if (name_begins_with(crop, word)) return true;
  return false;
}

bool chooses_any_crop(const FarmPlan& plan, std::span<const std::string> crops) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(plan.crop_count); ++i)
    if (crop_chosen(plan.crops[i], crops)) return true;
  return false;
}

ChangedPlan::ChangedPlan(const FarmPlan& plan, std::span<const std::string> crops,
                         const Insurance* insurance)
    : original_(plan), insurance_(insurance), changed_(plan) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(plan.crop_count); ++i)
    chosen_[i] = crop_chosen(plan.crops[i], crops);
}

void ChangedPlan::choose_only(std::size_t index) {
  assert(index < static_cast<std::size_t>(original_.crop_count));
  chosen_.fill(false);
  chosen_[index] = true;
  // Crops chosen until now may still hold changed figures in the copy, and the with functions
  // write chosen crops alone, so nothing later would put them back.
  changed_ = original_;
}

const FarmPlan& ChangedPlan::with(double price_change, double yield_change) {
  return with_factors(change_factor(price_change), change_factor(yield_change));
}

const FarmPlan& ChangedPlan::with_factors(float price, float yield) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(original_.crop_count); ++i) {
    if (!chosen_[i]) continue;
    const Crop& crop = original_.crops[i];
    changed_.crops[i].sale_price = crop.sale_price * price;
    changed_.crops[i].yield_per_acre = crop.yield_per_acre * yield;
  }
  return changed_;
}

const FarmPlan& ChangedPlan::with_crop_factors(std::span<const DrawFactors> factors) {
  assert(factors.size() >= static_cast<std::size_t>(original_.crop_count));
  for (std::size_t i = 0; i < static_cast<std::size_t>(original_.crop_count); ++i) {
    if (!chosen_[i]) continue;
    const Crop& crop = original_.crops[i];
    changed_.crops[i].sale_price = crop.sale_price * factors[i].price;
    changed_.crops[i].yield_per_acre = crop.yield_per_acre * factors[i].yield;
  }
  return changed_;
}

RentBidResult ChangedPlan::result(double price_change, double yield_change) {
  RentBidResult result;
  if (insurance_ != nullptr)
    insurance_->compute(with(price_change, yield_change), result);
  else
    dialogue::compute_rent_bid(with(price_change, yield_change), result);
  return result;
}

RentBidResult ChangedPlan::result_with(std::size_t crop, bool price, float value) {
  assert(crop < static_cast<std::size_t>(original_.crop_count));
  // Earlier calls may have left changes in several crops; all are put back, chosen or not, so that
  // only the figure set below differs from the original.
  for (std::size_t i = 0; i < static_cast<std::size_t>(original_.crop_count); ++i) {
    changed_.crops[i].sale_price = original_.crops[i].sale_price;
    changed_.crops[i].yield_per_acre = original_.crops[i].yield_per_acre;
  }
  (price ? changed_.crops[crop].sale_price : changed_.crops[crop].yield_per_acre) = value;
  RentBidResult result;
  dialogue::compute_rent_bid(changed_, result);
  return result;
}

std::optional<double> break_even_change(ChangedPlan& plan, double rent, bool price) {
  assert(monotone(plan.with(0, 0)));
  return first_covering_change(plan, price, [&](const RentBidResult& result) {
    return result.max_rent_bid_per_acre >= rent;
  });
}

}  // namespace acrewise::whatif
