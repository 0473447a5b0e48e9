/*
 * Works out the figures of the lease agreed on: its rent at the plan, its rent over a grid of
 * price and yield changes, and for a crop share the split of the costs. The agreed row of the
 * lease table picks its rent out of rents_of, for the plan and for each changed plan alike, so
 * every cell follows the same rules as the main figure. Crops in the terms are matched to the
 * plan's by position.
 */
#include "whatif/analysis/lease_summary.hpp"

#include <algorithm>

#include "whatif/analysis/changed_plan.hpp"
#include "whatif/analysis/crop_text.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::FarmPlan;
using dialogue::RentBidResult;

// The tenant's part is the remainder, not a percentage of its own, so the two parts make up the
// cost: 40% of 1000 gives 400 and 600.
InputShare share_of(std::string input, std::string crop, double cost, double percent) {
  const double owner = percent / 100 * cost;
  return {std::move(input), std::move(crop), cost, percent, owner, cost - owner};
}

// Who pays what of the crops' cash costs, line by line as owner_cash_costs counts them,
// so that the owner's lines add up to what the rent took.
std::vector<InputShare> input_shares(const CropShareLease& lease, const LeaseTerms& terms,
                                     const FarmPlan& plan, const RentBidResult& result) {
  const double rest = lease.owner_cost_share.value_or(lease.owner_share);
  std::vector<InputShare> lines;
  if (lease.cost_shares.empty() || terms.crops.empty()) {
    lines.push_back(share_of({}, {}, result.cash_costs, rest));
    return lines;
  }
  for (std::size_t i = 0; i < terms.crops.size(); ++i) {
    const dialogue::Crop& crop = plan.crops[i];
    if (terms.crops[i].inputs.empty()) {
      lines.push_back(share_of({}, trimmed_crop_name(crop),
                               static_cast<double>(crop.cash_cost_per_acre * crop.acres), rest));
      continue;
    }
    for (const CropInput& input : terms.crops[i].inputs) {
      const double cost = input.cost * static_cast<double>(crop.acres);
      // Only lines without a crop name can match, which keeps a crop's single cost figure apart
      // from the named inputs.
      const auto same = std::find_if(lines.begin(), lines.end(), [&](const InputShare& line) {
        return line.crop.empty() && line.input == input.name;
      });
      // Seed at 100 an acre on 50 acres and at 80 on 100 acres becomes one line of 5000 + 8000 =
      // 13000, split afresh from the total.
      if (same == lines.end()) {
        lines.push_back(share_of(input.name, {}, cost, lease.owner_percent(input.name)));
      } else {
        *same = share_of(same->input, {}, same->cost + cost, same->owner_percent);
      }
    }
  }
  return lines;
}

}  // namespace

std::optional<LeaseSummary> summarise_lease(const FarmPlan& plan, const RentBidResult& result,
                                            const LeaseTerms& terms) {
  const std::optional<LeaseKind> kind = agreed_lease(terms);
  if (!kind) return std::nullopt;
  const Lease& agreed = lease(*kind);
  LeaseSummary summary;
  summary.lease = *kind;
  summary.named = terms.agreement.agreed.has_value();
  summary.acres = plan.total_acres;
  const Rents rents = rents_of(terms, plan, result);
  // Relies on agreed_lease choosing a lease whose terms are given, since the rent is read without
  // a check.
  summary.rent_per_acre = *agreed.rent(rents);
  summary.revenue_per_acre = rents.revenue_per_acre;
  if (*kind == LeaseKind::Flexible) summary.binds = rents.flexible->binds;
  // The same test as revenue_basis, so the crops' revenues are on the basis of revenue_per_acre.
  const bool payments = terms.flexible && terms.flexible->include_payments;
  for (std::size_t i = 0; i < static_cast<std::size_t>(plan.crop_count); ++i) {
    const double acres = plan.crops[i].acres;
    summary.crops.push_back({trimmed_crop_name(plan.crops[i]), acres,
                             acres == 0 ? 0 : crop_revenue(plan, i, payments) / acres});
  }

  // Every crop's price and yield, whatever the grid's changes were asked of.
  ChangedPlan changed(plan, {});
  RentBidResult cell;
  for (std::size_t p = 0; p < summary_changes.size(); ++p) {
    for (std::size_t y = 0; y < summary_changes.size(); ++y) {
      const FarmPlan& at = changed.with(summary_changes[p], summary_changes[y]);
      dialogue::compute_rent_bid(at, cell);
      // Prices are rows: -10% price (1) with +10% yield (3) is cell 1 * 5 + 3 = 8, as at() reads
      // it.
      const std::size_t i = p * summary_changes.size() + y;
      summary.per_acre[i] = *agreed.rent(rents_of(terms, at, cell));
      summary.tract[i] = summary.per_acre[i] * summary.acres;
    }
  }

  if (*kind == LeaseKind::CropShare) {
    const CropShareLease& share = *terms.crop_share;
    summary.gross_returns = result.gross_returns;
    summary.owner_returns = share.owner_share / 100 * result.gross_returns;
    summary.inputs = input_shares(share, terms, plan, result);
    summary.owner_costs = owner_cash_costs(share, terms.crops, plan, result);
  }
  return summary;
}

}  // namespace acrewise::whatif
