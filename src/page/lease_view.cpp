#include "page/lease_view.hpp"

#include <array>
#include <string>

#include "whatif/analysis/changes.hpp"
#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/negotiation_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/risk.hpp"
#include "whatif/writers/json_values.hpp"

namespace acrewise::page {
namespace {

using Json = nlohmann::ordered_json;

Json money(double value) {
  return money_view(value);
}

// A figure that is not there becomes null, so its key stays in the object and can be told from a
// figure of zero.
Json optional_money(const std::optional<double>& value) {
  return value ? money(*value) : Json(nullptr);
}

// A quantity that is no money (a crop's yield in its units), to two decimals.
Json optional_amount(const std::optional<double>& value) {
  if (!value) return nullptr;
  return {{"value", *value}, {"text", whatif::cents_text(*value)}};
}

// A percent to two decimals, its sign kept: "2.35%", "-0.04%"; `value` as computed.
Json percent(double value, double percent) {
  return {{"value", value}, {"text", whatif::tick_text(percent, 2) + "%"}};
}
Json percent(double value) {
  return percent(value, value);
}

// A number of the writers' JSON beside its text, by the member's name: the returns on
// the land's value and the chance of a short rent as percents, the rest as money.
Json figure(std::string_view member, double value, whatif::DollarSign sign) {
  if (member.ends_with("_pct")) return percent(value);
  if (member.ends_with("_change"))
    return {{"value", value}, {"text", whatif::break_even_text(value)}};
  if (member == "probability_short") return percent(value, value * 100);
  // The half width of the 95% interval, as the text output shows it beside the chance.
  if (member == "probability_short_se") return percent(value, 1.96 * value * 100);
  if (member == "yield") return optional_amount(value);
  return money_view(value, sign);
}

std::string_view label_of(std::string_view key) {
  for (const whatif::Lease& lease : whatif::lease_table)
    if (lease.line.key == key) return lease.line.title;
  if (key == whatif::owner_floor_line.key) return whatif::owner_floor_line.title;
  return key;
}

// `value` of the writers' JSON decorated for display: each number in it as
// {"value", "text"} (figure), each "lease" followed by its "label"; `member` names it
// (an array's elements go by the array's name); money with or without its dollar sign.
Json decorated(const Json& value, std::string_view member = {},
               whatif::DollarSign sign = whatif::DollarSign::Shown) {
  if (value.is_number()) return figure(member, value.get<double>(), sign);
  if (value.is_array()) {
    Json list = Json::array();
    for (const Json& element : value)
      list.push_back(decorated(element, member, sign));
    return list;
  }
  if (!value.is_object()) return value;
  Json object = Json::object();
  for (const auto& [name, part] : value.items()) {
    object[name] = decorated(part, name, sign);
    if (name == "lease") object["label"] = label_of(part.get<std::string>());
  }
  return object;
}

// The field that shows a term's fault, by the first part of its tract-file key.
std::string_view field_of(std::string_view key) {
  // The first match wins, so the bare "landowner" has to stay below the longer landowner keys.
  // Placed above them it would take "landowner.return_rate" too and show that fault at the land
  // value.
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
  // A key with no match still gets a field, so its message is shown somewhere instead of being
  // lost.
  return "land_value";
}

// A second message for the same field is joined to the first with "; ", so neither is lost.
// `errors` has to be a JSON object whose values are strings.
void add_error(Json& errors, std::string_view field, const std::string& message) {
  const std::string name(field);
  if (errors.contains(name))
    errors[name] = errors[name].get<std::string>() + "; " + message;
  else
    errors[name] = message;
}

// Nothing comes back both for an empty field and for one that does not read; only the second
// leaves a message. The caller may treat the two alike and keep the term it has.
std::optional<double> read_amount(std::string_view text, std::string_view field, Json& errors) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  std::string error;
  if (whatif::parse_decimal(text, value, error)) return value;
  add_error(errors, field, error);
  return std::nullopt;
}

}  // namespace

Json money_view(double value, whatif::DollarSign sign) {
  return {{"value", value}, {"text", whatif::money_text(value, sign)}};
}

whatif::LeaseTerms read_lease_fields(const LeaseFields& fields, const whatif::LeaseTerms& given,
                                     Json& errors, std::size_t crop_count) {
  whatif::LeaseTerms terms = given;
  Json own = Json::object();  // this function's errors, checked apart from the others
  std::string error;
  if (const std::optional<double> rent = read_amount(fields.asking_rent, "asking_rent", own))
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
  const auto amount = [&](std::string_view text, std::string_view field,
                          std::optional<double>& term) {
    if (const std::optional<double> value = read_amount(text, field, own)) term = value;
  };
  amount(fields.land_value, "land_value", terms.land_value);
  amount(fields.return_rate, "return_rate", terms.return_rate);
  amount(fields.property_tax, "property_tax", terms.property_tax);
  amount(fields.owner_costs, "owner_costs", terms.other_costs);
  amount(fields.share_of_gross, "share_of_gross", terms.share_of_gross);
  if (!fields.risk.empty()) {
    whatif::RiskTerms risk;
    if (whatif::parse_risk(fields.risk, risk, error))
      terms.risk = risk;
    else
      add_error(own, "risk", error);
  }
  if (terms.risk && terms.risk->draws > page_draws && !fields.more_draws)
    add_error(own, "risk",
              std::string(fields.risk.empty() ? "the tract file's " : "") +
                  "draws=" + std::to_string(terms.risk->draws) + " is more than the page runs (" +
                  std::to_string(page_draws) +
                  ") unless \"More draws\" is ticked: each draw keeps a few numbers in the "
                  "page's memory");
  // The landowner's figures are checked together (a return rate needs a land value);
  // faults of a field that did not read are said already. The asking rent typed is
  // any number, as --asking-rent takes it (a file's was checked as it was read).
  whatif::LeaseTerms checked = terms;
  checked.asking_rent.reset();
  for (const whatif::TermProblem& problem : whatif::term_problems(checked, crop_count)) {
    const std::string_view field = field_of(problem.key);
    if (!own.contains(std::string(field))) add_error(own, field, problem.message);
  }
  for (auto& [field, message] : own.items())
    errors[field] = message;
  return terms;
}

// Needs the same fields that the terms were read with. The origin is told by whether the field is
// empty, not by comparing values: typing 200 over a file's 200 still says "panel".
Json terms_view(const whatif::LeaseTerms& terms, const LeaseFields& fields) {
  using whatif::exact_text;
  Json list = Json::array();
  // Each term with the field that takes its place, by the name the errors give it.
  const auto add = [&](std::string_view term, const std::string& text, std::string_view typed,
                       std::string_view field) {
    list.push_back({{"term", term},
                    {"text", text},
                    {"from", typed.empty() ? "file" : "panel"},
                    {"field", field}});
  };
  if (terms.asking_rent)
    add("asking rent", exact_text(*terms.asking_rent), fields.asking_rent, "asking_rent");
  if (const auto& f = terms.flexible) {
    std::string text;
    // Writes the lease in the form the field is typed in, leaving out keys with no value:
    // "base=200,trigger=700,bonus=30,max=300".
    const auto key = [&](std::string_view name, const std::optional<double>& value) {
      if (!value) return;
      if (!text.empty()) text += ',';
      text.append(name).append("=").append(exact_text(*value));
    };
    key("base", f->base);
    key("trigger", f->trigger);
    key("bonus", f->bonus);
    key("share", f->share);
    key("min", f->min);
    key("max", f->max);
    if (f->include_payments) text += ",payments";
    add("flexible", text, fields.flexible, "flexible");
  }
  // Without a cost share of their own, owners bear costs in the same share as they take the crop:
  // an owner share of 50 alone shows "costs 50%", while "50,40,5" shows "costs 40%".
  if (const auto& c = terms.crop_share)
    add("crop share",
        "owner " + exact_text(c->owner_share) + "%, costs " +
            exact_text(c->owner_cost_share.value_or(c->owner_share)) + "%, discount " +
            exact_text(c->risk_discount) + "%",
        fields.crop_share, "crop_share");
  if (terms.share_of_gross)
    add("share of gross", exact_text(*terms.share_of_gross) + "%", fields.share_of_gross,
        "share_of_gross");
  if (terms.land_value)
    add("land value", exact_text(*terms.land_value), fields.land_value, "land_value");
  if (terms.return_rate)
    add("return rate", exact_text(*terms.return_rate) + "%", fields.return_rate, "return_rate");
  if (terms.property_tax)
    add("property tax", exact_text(*terms.property_tax), fields.property_tax, "property_tax");
  if (terms.other_costs)
    add("owner's other costs", exact_text(*terms.other_costs), fields.owner_costs, "owner_costs");
  return list;
}

Json negotiation_view(const whatif::TractAnalysis& tract) {
  if (!tract.negotiation) {
    // No term to weigh the bid against: the bid and R, as every lease would take R.
    const dialogue::RentBidResult& result = tract.result;
    return {{"bid_per_acre", money(result.max_rent_bid_per_acre)},
            {"revenue_per_acre",
             money(whatif::revenue_per_acre(result, tract.plan.total_acres, false))},
            {"floor_above_bid", false},
            {"methods", Json::array()},
            {"break_even_by_rent", Json::array()}};
  }
  const whatif::Negotiation& n = *tract.negotiation;
  Json view = decorated(whatif::negotiation_json(n, tract.plan));
  view["floor_above_bid"] = n.floor_above_bid();
  Json methods = Json::array();
  for (const whatif::RentMethod& m : n.methods) {
    const whatif::Lease& lease = whatif::lease(m.lease);
    Json method = {{"lease", lease.line.key},
                   {"label", lease.line.title},
                   {"rent", money(m.rent)},
                   {"margin", money(m.margin)},
                   {"inside_band", m.inside_band ? Json(*m.inside_band) : Json(nullptr)}};
    if (lease.binds)
      if (const std::optional<std::string_view> binds = lease.binds(n.rents))
        method["binds"] = *binds;
    methods.push_back(std::move(method));
  }
  view["methods"] = std::move(methods);
  Json break_even = Json::array();
  for (const whatif::BreakEven& against : n.break_even) {
    Json crops = Json::array();
    for (const whatif::CropBreakEven& crop : against.crops)
      crops.push_back({{"crop", whatif::trimmed_crop_name(tract.plan.crops[crop.crop])},
                       {"price", optional_money(crop.price)},
                       {"yield", optional_amount(crop.yield)}});
    break_even.push_back({{"lease", against.line().key},
                          {"label", against.line().title},
                          {"heading", whatif::break_even_heading(against)},
                          {"rent", money(against.rent)},
                          {"crops", std::move(crops)}});
  }
  view["break_even_by_rent"] = std::move(break_even);
  return view;
}

Json risk_view(const whatif::RiskFigures& figures, const dialogue::FarmPlan& plan) {
  Json view = whatif::risk_json(figures, plan);
  view["bid"] = decorated(view["bid"]);
  // The leases' table is a phone's width at five columns: its heading gives the unit.
  view["leases"] = decorated(view["leases"], {}, whatif::DollarSign::InHeading);
  return view;
}

}  // namespace acrewise::page
