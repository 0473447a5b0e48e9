#pragma once
// The plan with price and yield changes applied to the crops chosen, and the search of
// the smallest change at which the bid reaches a rent: what the grid, the break-even
// figures, the rents chart and the risk's draws each compute over. No I/O.

#include <array>
#include <cmath>
#include <cstdint>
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
  // compute_rent_bid on the original plan with crop `crop`'s price (or yield) `value`.
  dialogue::RentBidResult result_with(std::size_t crop, bool price, float value);

 private:
  const dialogue::FarmPlan& original_;
  const Insurance* insurance_;
  dialogue::FarmPlan changed_;
  std::array<bool, dialogue::max_crops> chosen_{};
};

// The least whole number from `low` to `high` at which `holds` is true, found by halving;
// none when it is not true at `high`. REQUIRES: holds is true of every number above
// one of which it is true.
template <class Holds>
std::optional<std::int64_t> least_holding(std::int64_t low, std::int64_t high, Holds holds) {
  if (holds(low)) return low;
  if (low >= high || !holds(high)) return std::nullopt;
  std::int64_t below = low;  // does not hold
  std::int64_t at = high;    // holds
  while (at - below > 1) {
    const std::int64_t middle = below + (at - below) / 2;
    (holds(middle) ? at : below) = middle;
  }
  return at;
}

// The break-even search covers -100 to +1000 percent in tenths.
inline constexpr std::int64_t lowest_tenth = -1000;
inline constexpr std::int64_t highest_tenth = 10000;

// The smallest multiple of 0.1 percent from -100 to +1000 at which `covers` holds of
// the computation: of the price change when `price` is true, with yields unchanged, or
// of the yield change with prices unchanged. None when no change in that range does.
// REQUIRES: covers holds at every change above one where it holds: the bid rises with
// prices and yields, since no acres, yield or price of the plan is negative (the
// questions' limits see to it), and no rent that the terms give rises faster.
template <class Covers>
std::optional<double> first_covering_change(ChangedPlan& plan, bool price, Covers covers) {
  const std::optional<std::int64_t> tenth =
      least_holding(lowest_tenth, highest_tenth, [&](std::int64_t count) {
        const double change = static_cast<double>(count) / 10.0;
        return covers(plan.result(price ? change : 0, price ? 0 : change));
      });
  if (!tenth) return std::nullopt;
  return static_cast<double>(*tenth) / 10.0;
}

// The least price of crop `crop` to the cent (or its yield to 0.01 unit) at which
// `covers` holds, the other crops as the plan has them: from 0 to 11 times the plan's
// figure (as the changes go from -100 to +1000 percent), in hundredths. None when no
// value in that range does. REQUIRES: as first_covering_change.
template <class Covers>
std::optional<double> least_covering_figure(ChangedPlan& plan, const dialogue::FarmPlan& original,
                                            std::size_t crop, bool price, Covers covers) {
  const dialogue::Crop& at = original.crops[crop];
  const double figure = price ? at.sale_price : at.yield_per_acre;
  const auto highest = static_cast<std::int64_t>(std::ceil(figure * 11 * 100));
  const std::optional<std::int64_t> hundredths = least_holding(0, highest, [&](std::int64_t count) {
    return covers(plan.result_with(crop, price, static_cast<float>(count / 100.0)));
  });
  if (!hundredths) return std::nullopt;
  return static_cast<double>(*hundredths) / 100.0;
}

// The first change at which the bid per acre is at least `rent`.
std::optional<double> break_even_change(ChangedPlan& plan, double rent, bool price);

}  // namespace acrewise::whatif
