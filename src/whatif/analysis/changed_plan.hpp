#pragma once
// The plan with price and yield changes applied to the crops chosen, and the search of
// the smallest change at which the bid reaches a rent: what the grid, the break-even
// figures, the rents chart and the risk's draws each compute over. No I/O.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"

namespace acrewise::whatif {

// The factors of one case, each rounded to single precision as a grid cell's are.
struct DrawFactors {
  float price = 1;
  float yield = 1;
};

// The factor of a change of `change` percent: 1 + change/100 formed in double and
// rounded to single precision.
float change_factor(double change);

// Whether the crop's name begins with `word`, compared without regard to case.
bool name_begins_with(const dialogue::Crop& crop, std::string_view word);

// Whether `crops` chooses the crop: its name begins with one of the words, or there
// are none.
bool crop_chosen(const dialogue::Crop& crop, std::span<const std::string> crops);

// Whether `crops` chooses any crop of the plan (every crop when it is empty).
bool chooses_any_crop(const dialogue::FarmPlan& plan, std::span<const std::string> crops);

class Insurance;  // insurance.hpp

// A plan with the price and yield changes applied to the crops chosen: each chosen
// crop's sale price (and yield per acre) is the original times the change factor,
// rounded to single precision; everything else is the original plan. With the crops'
// insurance, its results have the insurance's line of the case in their gross returns.
class ChangedPlan {
 public:
  // `insurance`, where given, outlives this.
  ChangedPlan(const dialogue::FarmPlan& plan, std::span<const std::string> crops,
              const Insurance* insurance = nullptr);

  // The changes to the one crop at `index` of the plan alone, from now on.
  void choose_only(std::size_t index);

  // The plan with the changes applied; valid until the next call.
  const dialogue::FarmPlan& with(double price_change, double yield_change);
  // The same with the factors given directly (with() takes change_factor of each).
  const dialogue::FarmPlan& with_factors(float price_factor, float yield_factor);
  // The same with factors of each crop: factors[i] for the plan's crop i.
  // REQUIRES: a factor for every crop of the plan.
  const dialogue::FarmPlan& with_crop_factors(std::span<const DrawFactors> factors);
  // compute_rent_bid on the changed plan, with the insurance's line where given.
  dialogue::RentBidResult result(double price_change, double yield_change);

 private:
  const dialogue::FarmPlan& original_;
  const Insurance* insurance_;
  dialogue::FarmPlan changed_;
  std::array<bool, dialogue::max_crops> chosen_{};
};

// The smallest multiple of 0.1 percent from -100 to +1000 at which the bid per acre
// is at least `rent`: of the price change when `price` is true, with yields
// unchanged, or of the yield change with prices unchanged. None when no change in
// that range reaches the rent. REQUIRES: no acres, yield or price in the plan is
// negative (the questions' limits see to it).
std::optional<double> break_even_change(ChangedPlan& plan, double rent, bool price);

}  // namespace acrewise::whatif
