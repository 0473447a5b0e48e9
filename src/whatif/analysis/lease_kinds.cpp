/*
 * Builds a constant table with a row for each kind of lease, whose function pointers pick its rent
 * out of Rents or put its terms into words. The terms functions return none where their lease is
 * not given, and agreed_lease relies on that to learn which leases exist. The table is indexed by
 * LeaseKind, so its order is checked at compile time. The lookup by key and the list of keys walk
 * the same table.
 */
#include "whatif/analysis/lease_kinds.hpp"

#include "whatif/analysis/number_text.hpp"

namespace acrewise::whatif {
namespace {

// The colours, apart for the usual kinds of colour blindness; the fixed rent has the
// asking rent's green on every chart.
constexpr Colour fixed_green{0.0, 0.50, 0.28};
constexpr Colour flexible_blue{0.15, 0.40, 0.75};
constexpr Colour share_orange{0.90, 0.55, 0.05};
constexpr Colour crop_share_purple{0.55, 0.25, 0.62};
constexpr Colour floor_red{0.62, 0.18, 0.10};

std::optional<std::string> fixed_terms(const LeaseTerms& terms) {
  if (!terms.asking_rent) return std::nullopt;
  return "fixed rent " + money_text(*terms.asking_rent);
}

// The revenue of R per acre, as the terms' words name it: "the crop sales".
std::string revenue_words(const LeaseTerms& terms) {
  return "the " + std::string(revenue_basis_words(revenue_basis(terms)));
}

// Each crop's name and figure, from its own terms or else the tract's: "Corn $900.00,
// Soybeans $550.00".
template <class Figure>
std::string each_crop(const LeaseTerms& terms, Figure figure) {
  // The text is empty only before the first crop, so that one gets no comma; no crops give an
  // empty text.
  std::string text;
  for (const CropTerms& crop : terms.crops)
    text.append(text.empty() ? "" : ", ").append(crop.name).append(" ").append(figure(crop));
  return text;
}

// REQUIRES: terms.flexible is set, as flexible_terms has checked. A crop's own trigger goes before
// the lease's, and with neither the text shows a trigger of 0.
std::string crop_triggers(const LeaseTerms& terms) {
  return each_crop(terms, [&](const CropTerms& crop) {
    return money_text(crop.flexible_trigger.value_or(terms.flexible->trigger.value_or(0)));
  });
}

std::optional<std::string> flexible_terms(const LeaseTerms& terms) {
  const std::optional<FlexibleLease>& flexible = terms.flexible;
  if (!flexible) return std::nullopt;
  std::string item = "flexible lease: ";
  // The form decides which terms are read without a test: base and bonus for one, share for the
  // other. The lease's trigger is read directly only when the bonus is not per crop. Base 150,
  // bonus 30 and trigger 800 on the crop sales give "base $150.00 + 30% of the crop sales above
  // $800.00".
  switch (flexible_form(*flexible)) {
    case FlexibleForm::BasePlusBonus:
      item += "base " + money_text(*flexible->base) + " + " + exact_text(*flexible->bonus);
      if (flexible->per_crop) {
        item += "% of each crop's revenue above its trigger, crop by crop (" +
                crop_triggers(terms) + ")";
      } else {
        item += "% of " + revenue_words(terms) + " above " + money_text(*flexible->trigger);
      }
      break;
    case FlexibleForm::Share:
      item += exact_text(*flexible->share) + "% of " + revenue_words(terms);
      break;
  }
  // The limits follow either form, and each may stand without the other.
  if (flexible->min) item += ", at least " + money_text(*flexible->min);
  if (flexible->max) item += ", at most " + money_text(*flexible->max);
  return item;
}

// Taken of the same R as the flexible lease, whose include_payments counts the payments
// in it: the words say so.
std::optional<std::string> share_of_gross_terms(const LeaseTerms& terms) {
  // One crop with its own share is enough to list them all, the others at the tract's share: with
  // 33 for the tract and 30 for Corn alone, "Corn 30%, Soybeans 33%".
  if (terms.any_crop_share_of_gross())
    return "share of gross: " +
           each_crop(
               terms,
               [&](const CropTerms& crop) {
                 return exact_text(crop.share_of_gross.value_or(terms.share_of_gross.value_or(0))) +
                        "%";
               }) +
           " of each crop's revenue";
  if (!terms.share_of_gross) return std::nullopt;
  std::string item =
      "share of gross " + exact_text(*terms.share_of_gross) + "% of " + revenue_words(terms);
  if (revenue_basis(terms) == RevenueBasis::CropSalesWithPayments)
    item += " (the flexible lease's include_payments)";
  return item;
}

std::optional<std::string> crop_share_terms(const LeaseTerms& terms) {
  const std::optional<CropShareLease>& share = terms.crop_share;
  if (!share) return std::nullopt;
  // Without a cost share of their own, the owner's costs follow the owner's share: a 50% lease
  // pays 50%.
  const std::string rest = exact_text(share->owner_cost_share.value_or(share->owner_share)) + "%";
  std::string costs;
  for (const CostShare& input : share->cost_shares)
    costs += exact_text(input.percent) + "% of " + input.input + ", ";
  // Each named input left a trailing comma, so this closes the list: "20% of seed, 50% of the
  // other cash costs". The word "other" appears only when some input was named.
  costs += costs.empty() ? rest + " of the cash costs" : rest + " of the other cash costs";
  return "crop share: the owner takes " + exact_text(share->owner_share) + "% of the " +
         std::string(revenue_basis_words(RevenueBasis::CropSalesWithPayments)) + ", pays " + costs +
         ", less " + exact_text(share->risk_discount) + "% for the owner's risk";
}

// R's basis, for the rents taken of R.
std::optional<RevenueBasis> basis_of_revenue(const LeaseTerms& terms) {
  // Wrapped in an optional so that the rows can choose between it and std::nullopt in one
  // conditional.
  return revenue_basis(terms);
}

// Constexpr, so that the check below can read it. The lambdas capture nothing, which lets them
// become plain function pointers.
constexpr std::array<Lease, lease_kind_count> rows{{
    {LeaseKind::Fixed,
     {"fixed", "fixed", "Fixed cash rent", fixed_green,
      [](const LeaseTerms& terms) { return "Fixed rent " + money_text(*terms.asking_rent); }},
     true,
     [](const Rents& rents) { return rents.fixed; },
     nullptr,
     fixed_terms,
     [](const LeaseTerms&) { return std::optional<RevenueBasis>(); }},
    {LeaseKind::Flexible,
     {"flexible", "flexible", "Flexible lease", flexible_blue,
      [](const LeaseTerms&) { return std::string("Flexible rent"); }},
     false,
     [](const Rents& rents) {
       return rents.flexible ? std::optional<double>(rents.flexible->rent) : std::nullopt;
     },
     [](const Rents& rents) {
       return rents.flexible ? std::optional(flexible_binds_name(rents.flexible->binds))
                             : std::nullopt;
     },
     flexible_terms,
     [](const LeaseTerms& terms) {
       // The terms have a revenue basis whether or not this lease is given, so the lease is tested
       // first.
       return terms.flexible ? basis_of_revenue(terms) : std::nullopt;
     }},
    {LeaseKind::ShareOfGross,
     {"share_of_gross", "share of gross", "Share of gross", share_orange,
      [](const LeaseTerms& terms) {
        // Tested first because no single percentage holds for every crop here, and the tract's own
        // share is read without a test below.
        if (terms.any_crop_share_of_gross()) return std::string("Share of gross (by crop)");
        return "Share of gross (" + exact_text(*terms.share_of_gross) + "%)";
      }},
     false,
     [](const Rents& rents) { return rents.share_of_gross; },
     nullptr,
     share_of_gross_terms,
     [](const LeaseTerms& terms) {
       return terms.share_of_gross ? basis_of_revenue(terms) : std::nullopt;
     }},
    {LeaseKind::CropShare,
     {"crop_share", "crop share", "Crop share, cash equivalent", crop_share_purple,
      [](const LeaseTerms& terms) {
        return "Crop share (" + exact_text(terms.crop_share->owner_share) + "%)";
      }},
     false,
     [](const Rents& rents) { return rents.crop_share; },
     nullptr,
     crop_share_terms,
     [](const LeaseTerms& terms) {
       // Payments count in a crop share whatever the flexible lease's include_payments says.
       return terms.crop_share ? std::optional(RevenueBasis::CropSalesWithPayments) : std::nullopt;
     }},
}};

// Each row where its kind says, so that lease(kind) finds it.
static_assert([] {
  // A missing last row fails too: the array fills it with zeros, so its kind reads as Fixed at an
  // index other than 0.
  for (std::size_t i = 0; i < lease_kind_count; ++i)
    if (static_cast<std::size_t>(rows[i].kind) != i) return false;
  return true;
}());

}  // namespace

// Set at compile time, so static initialisers in other source files can already read it.
constinit const std::array<Lease, lease_kind_count> lease_table = rows;

constinit const RentLine owner_floor_line{
    "floor", "owner's floor", "Owner's floor", floor_red,
    [](const LeaseTerms& terms) { return "Owner's floor " + money_text(*owner_floor(terms)); }};

// The match is exact, case included. The pointer is into the static table: it stays valid and is
// not the caller's to delete.
const Lease* lease_by_key(std::string_view key) {
  for (const Lease& lease : lease_table)
    if (lease.line.key == key) return &lease;
  return nullptr;
}

std::string lease_keys_text() {
  std::string text;
  // With four leases, the first gets nothing before it, the next two a comma and the last " or ".
  for (std::size_t i = 0; i < lease_table.size(); ++i)
    text.append(i == 0                        ? ""
                : i + 1 == lease_table.size() ? " or "
                                              : ", ")
        .append(lease_table[i].line.key);
  return text;
}

std::optional<LeaseKind> agreed_lease(const LeaseTerms& terms) {
  // A named key settles it: one that matches no lease gives none and does not fall back to the
  // default order.
  if (terms.agreement.agreed) {
    const Lease* named = lease_by_key(*terms.agreement.agreed);
    return named ? std::optional(named->kind) : std::nullopt;
  }
  // This is the order of preference, not the table's. Share of gross is absent, so it is agreed
  // only when named.
  for (const LeaseKind kind : {LeaseKind::Flexible, LeaseKind::CropShare, LeaseKind::Fixed})
    if (lease(kind).terms_text(terms)) return kind;
  return std::nullopt;
}

std::string capitalised(std::string_view label) {
  std::string text(label);
  // Only a to z are changed, whatever the locale; an empty label stays empty.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace acrewise::whatif
