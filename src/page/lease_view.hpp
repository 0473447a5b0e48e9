#pragma once
// Both sides of the rent and the risk for the page's what-if panel: the lease and
// landowner fields read by the same readers and the same term check as acrewise-whatif's
// options, and the negotiation and the risk figures, each beside its text, as JSON for
// the panel's script.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/leases.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/risk.hpp"

namespace acrewise::page {

// The page runs at most this many risk draws unless the user asks for more: the risk
// measure keeps 8 bytes per draw for each figure it sorts, all in the page's memory.
inline constexpr std::uint64_t page_draws = 100'000;

// A money figure beside its text as the text output writes it: {"value", "text":
// "$11,254.25", "-$34.02"}, without the dollar sign in a table whose heading gives it.
nlohmann::ordered_json money_view(double value,
                                  whatif::DollarSign sign = whatif::DollarSign::Shown);

// The lease fields as typed, each empty when not given: the flexible lease, the crop
// share and the risk terms as --flexible, --crop-share and --risk take them, and the
// landowner's figures as numbers.
struct LeaseFields {
  std::string_view asking_rent{};
  std::string_view flexible{};
  std::string_view crop_share{};
  std::string_view land_value{};
  std::string_view return_rate{};
  std::string_view property_tax{};
  std::string_view owner_costs{};
  std::string_view share_of_gross{};
  std::string_view risk{};
  bool more_draws = false;  // the user asked for more than page_draws
};

// The terms `given` (a tract file's; none for answers) with those of the fields given
// in their place, as the command's options take the place of a tract file's; each field
// that does not read, or whose terms the check refuses, gets its message in `errors`
// under the field's name (a fault of the file's terms under the field that takes its
// place). The asking rent is any number, as the command's --asking-rent takes it: a
// negative one is the fixed rent asked as well, as there.
// The terms are checked for `crop_count` crops (0 where the source has no plan yet).
whatif::LeaseTerms read_lease_fields(const LeaseFields& fields, const whatif::LeaseTerms& given,
                                     nlohmann::ordered_json& errors, std::size_t crop_count = 0);

// The lease and landowner terms in use, each {"term", "text", "from": "file" or
// "panel", "field": the field that takes its place}, for the figures to say what they
// assume.
nlohmann::ordered_json terms_view(const whatif::LeaseTerms& terms, const LeaseFields& fields);

// Both sides of the rent as the analysis made them: the JSON output's "negotiation"
// (writers/json_values.hpp), each number as {"value", "text"} (money as money_view
// writes it, a crop's yield to two decimals, and for the returns on the land's value
// a percent, each with its sign), with "floor_above_bid",
// "methods" (one per rent: "lease", "label", "rent", "margin", "inside_band", and for
// the flexible lease "binds") and "break_even_by_rent" (per rent given and the owner's
// floor: "lease", "label", "heading" as the text output heads it, "rent", "crops"),
// each change as {"value", "text"} in percent. Without a lease or landowner term, the
// bid and R alone.
nlohmann::ordered_json negotiation_view(const whatif::TractAnalysis& tract);

// The risk figures as the JSON output has them ("terms", "bid", "leases"), each figure
// as {"value", "text"}, each lease with its "label"; the leases' money without its
// dollar sign, which the table's heading gives.
nlohmann::ordered_json risk_view(const whatif::RiskFigures& figures,
                                 const dialogue::FarmPlan& plan);

}  // namespace acrewise::page
