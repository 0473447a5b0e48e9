#include "page/lease_view.hpp"

#include <array>
#include <string>

#include "whatif/analysis/changes.hpp"
#include "whatif/analysis/negotiation.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/risk.hpp"

namespace acrewise::page {
namespace {

using Json = nlohmann::ordered_json;
using whatif::LeaseKind;

Json money(double value) {
  return {{"value", value}, {"text", whatif::money_text(value)}};
}

Json optional_money(const std::optional<double>& value) {
  return value ? money(*value) : Json(nullptr);
}

// A percent to one decimal, as the screens show one: "2.4%"; `value` as computed.
Json percent(double value, double percent) {
  return {{"value", value}, {"text", whatif::tick_text(percent, 1) + "%"}};
}
Json percent(double value) {
  return percent(value, value);
}

std::string_view lease_label(LeaseKind kind) {
  switch (kind) {
    case LeaseKind::Fixed:
      return "Fixed cash rent";
    case LeaseKind::Flexible:
      return "Flexible lease";
    case LeaseKind::ShareOfGross:
      return "Share of gross";
    case LeaseKind::CropShare:
      return "Crop share, cash equivalent";
  }
  return "";
}

std::string crop_name(const dialogue::FarmPlan& plan, std::size_t index) {
  std::string_view name = plan.crops[index].whole_name();
  while (!name.empty() && name.back() == ' ')
    name.remove_suffix(1);
  return std::string(name);
}

// The field that shows a term's fault, by the first part of its tract-file key.
std::string_view field_of(std::string_view key) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 9> fields{{
      {"lease.asking_rent", "asking_rent"},
      {"lease.flexible", "flexible"},
      {"lease.crop_share", "crop_share"},
      {"landowner.return_rate", "return_rate"},
      {"landowner.property_tax", "property_tax"},
      {"landowner.other_costs", "owner_costs"},
      {"landowner.share_of_gross", "share_of_gross"},
      {"landowner", "land_value"},
      {"risk", "risk"},
  }};
  for (const auto& [prefix, field] : fields)
    if (key.starts_with(prefix)) return field;
  return "land_value";
}

void add_error(Json& errors, std::string_view field, const std::string& message) {
  const std::string name(field);
  if (errors.contains(name))
    errors[name] = errors[name].get<std::string>() + "; " + message;
  else
    errors[name] = message;
}

std::optional<double> read_amount(std::string_view text, std::string_view field, Json& errors) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  std::string error;
  if (whatif::parse_decimal(text, value, error)) return value;
  add_error(errors, field, error);
  return std::nullopt;
}

}  // namespace

whatif::LeaseTerms read_lease_fields(const LeaseFields& fields, Json& errors) {
  whatif::LeaseTerms terms;
  Json own = Json::object();  // this function's errors, checked apart from the others
  std::string error;
  // A malformed asking rent is the what-if fields' to report.
  double rent = 0;
  if (!fields.asking_rent.empty() && whatif::parse_decimal(fields.asking_rent, rent, error) &&
      rent >= 0)
    terms.asking_rent = rent;
  if (!fields.flexible.empty()) {
    whatif::FlexibleLease lease;
    if (whatif::parse_flexible(fields.flexible, lease, error))
      terms.flexible = lease;
    else
      add_error(own, "flexible", error);
  }
  if (!fields.crop_share.empty()) {
    whatif::CropShareLease lease;
    if (whatif::parse_crop_share(fields.crop_share, lease, error))
      terms.crop_share = lease;
    else
      add_error(own, "crop_share", error);
  }
  terms.land_value = read_amount(fields.land_value, "land_value", own);
  terms.return_rate = read_amount(fields.return_rate, "return_rate", own);
  terms.property_tax = read_amount(fields.property_tax, "property_tax", own);
  terms.other_costs = read_amount(fields.owner_costs, "owner_costs", own);
  terms.share_of_gross = read_amount(fields.share_of_gross, "share_of_gross", own);
  if (!fields.risk.empty()) {
    whatif::RiskTerms risk;
    if (!whatif::parse_risk(fields.risk, risk, error)) {
      add_error(own, "risk", error);
    } else if (risk.draws > page_draws && !fields.more_draws) {
      add_error(own, "risk",
                "draws=" + std::to_string(risk.draws) + " is more than the page runs (" +
                    std::to_string(page_draws) +
                    ") unless \"More draws\" is ticked: each draw keeps a few numbers in the "
                    "page's memory");
    } else {
      terms.risk = risk;
    }
  }
  // The landowner's figures are checked together (a return rate needs a land value);
  // faults of a field that did not read are said already.
  for (const whatif::TermProblem& problem : whatif::term_problems(terms)) {
    const std::string_view field = field_of(problem.key);
    if (!own.contains(std::string(field))) add_error(own, field, problem.message);
  }
  for (auto& [field, message] : own.items())
    errors[field] = message;
  return terms;
}

Json negotiation_view(const dialogue::FarmPlan& plan, const dialogue::RentBidResult& result,
                      const whatif::LeaseTerms& terms) {
  const whatif::Negotiation n = whatif::negotiate(plan, result, terms);
  Json view = {{"bid_per_acre", money(n.bid_per_acre)},
               {"revenue_per_acre", money(n.revenue_per_acre)},
               {"floor_per_acre", optional_money(n.floor_per_acre)},
               {"band_per_acre", optional_money(n.band_per_acre)},
               {"floor_above_bid", n.floor_above_bid()}};
  view["gross_return_on_value_pct"] =
      n.gross_return_on_value_pct ? percent(*n.gross_return_on_value_pct) : Json(nullptr);
  view["net_return_on_value_pct"] =
      n.net_return_on_value_pct ? percent(*n.net_return_on_value_pct) : Json(nullptr);
  Json methods = Json::array();
  for (const whatif::RentMethod& m : n.methods) {
    Json method = {{"lease", whatif::lease_kind_name(m.lease)},
                   {"label", lease_label(m.lease)},
                   {"rent", money(m.rent)},
                   {"margin", money(m.margin)},
                   {"inside_band", m.inside_band ? Json(*m.inside_band) : Json(nullptr)}};
    if (m.lease == LeaseKind::Flexible && n.rents.flexible)
      method["binds"] = whatif::flexible_binds_name(n.rents.flexible->binds);
    methods.push_back(std::move(method));
  }
  view["methods"] = std::move(methods);
  Json break_even = Json::array();
  for (const whatif::BreakEvenRent& against : n.break_even) {
    Json crops = Json::array();
    for (const whatif::CropBreakEven& crop : against.crops)
      crops.push_back({{"crop", crop_name(plan, crop.crop)},
                       {"price", optional_money(crop.price)},
                       {"yield", optional_money(crop.yield)}});
    break_even.push_back({{"lease", whatif::lease_kind_name(against.lease)},
                          {"label", lease_label(against.lease)},
                          {"rent", money(against.rent)},
                          {"crops", std::move(crops)}});
  }
  view["break_even"] = std::move(break_even);
  return view;
}

Json risk_view(const dialogue::FarmPlan& plan, const whatif::LeaseTerms& terms) {
  const whatif::RiskFigures figures = whatif::measure_risk(plan, {}, terms);
  const whatif::RiskTerms& t = figures.terms;
  Json view = {{"terms",
                {{"price_sd", t.price_sd},
                 {"yield_sd", t.yield_sd},
                 {"correlation", t.correlation},
                 {"draws", t.draws},
                 {"seed", t.seed}}},
               {"bid",
                {{"mean", money(figures.bid.mean)},
                 {"p5", money(figures.bid.p5)},
                 {"p50", money(figures.bid.p50)},
                 {"p95", money(figures.bid.p95)}}}};
  Json leases = Json::array();
  for (const whatif::LeaseRisk& lease : figures.leases)
    leases.push_back(
        {{"lease", whatif::lease_kind_name(lease.lease)},
         {"label", lease_label(lease.lease)},
         {"probability_short", percent(lease.probability_short, lease.probability_short * 100)},
         {"mean_margin", money(lease.mean_margin)},
         {"p5_margin", money(lease.p5_margin)},
         {"p50_margin", money(lease.p50_margin)},
         {"expected_shortfall", money(lease.expected_shortfall)},
         {"owner_mean_rent", money(lease.owner_mean_rent)},
         {"owner_sd_rent", money(lease.owner_sd_rent)},
         {"owner_p5_rent", money(lease.owner_p5_rent)}});
  view["leases"] = std::move(leases);
  return view;
}

}  // namespace acrewise::page
