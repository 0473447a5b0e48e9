// The JSON writer, through nlohmann/json: numbers are written as the shortest text
// that reads back as the very double computed, the plan's singles as the shortest that
// reads back as the single; a file or crop name that is no UTF-8 has its bad bytes
// escaped (json_name), so every string is valid as it is.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/name_text.hpp"
#include "whatif/analysis/negotiation_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/writers/format_parts.hpp"
#include "whatif/writers/json_values.hpp"

namespace acrewise::whatif {
namespace {

using Json = nlohmann::ordered_json;

// An object written as nlohmann's dump(2) lays it out, `depth` levels in: written by
// hand, since a JSON value for each of the grid's numbers costs more than the whole
// analysis. Strings still go through the library, which escapes them.
class ObjectText {
 public:
  ObjectText(std::string& out, int depth) : out_(out), depth_(depth) { out_ += "{\n"; }

  void number(std::string_view name, double value) {
    key(name);
    append_json_number(value, out_);
  }
  void optional(std::string_view name, const std::optional<double>& value) {
    key(name);
    if (value) {
      append_json_number(*value, out_);
    } else {
      out_ += "null";
    }
  }
  void count(std::string_view name, std::size_t value) {
    key(name);
    out_ += std::to_string(value);
  }
  void text(std::string_view name, const std::string& value) {
    key(name);
    out_ += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  ObjectText object(std::string_view name) {
    key(name);
    return ObjectText(out_, depth_ + 1);
  }
  // The name of a member whose value the caller writes.
  void array(std::string_view name) { key(name); }
  void close() {
    out_ += '\n';
    indent(out_, depth_);
    out_ += '}';
  }

  static void indent(std::string& out, int depth) {
    out.append(2 * static_cast<std::size_t>(depth), ' ');
  }

 private:
  void key(std::string_view name) {
    if (members_++ > 0) out_ += ",\n";
    indent(out_, depth_ + 1);
    out_ += '"';
    out_ += name;
    out_ += "\": ";
  }

  std::string& out_;
  int depth_;
  int members_ = 0;
};

// With `insured`, the crop insurance's net line after the others.
void write_result(ObjectText result, const dialogue::RentBidResult& r, bool insured) {
  result.number("crop_sales_return", r.crop_sales_return);
  result.number("deficiency_payment", r.deficiency_payment);
  result.number("diversion_payment", r.diversion_payment);
  result.number("gross_returns", r.gross_returns);
  result.number("cash_costs", r.cash_costs);
  result.number("hired_labor_cost", r.hired_labor_cost);
  result.number("fallow_cost", r.fallow_cost);
  result.number("operating_interest", r.operating_interest);
  result.number("total_cash_costs", r.total_cash_costs);
  result.number("added_machinery_cost", r.added_machinery_cost);
  result.number("operator_return", r.operator_return);
  result.number("total_costs", r.total_costs);
  result.number("max_rent_bid", r.max_rent_bid);
  result.number("max_rent_bid_per_acre", r.max_rent_bid_per_acre);
  result.number("other_payments", r.other_payments);
  if (insured) result.number("insurance", r.insurance);
  result.close();
}

// The grid at its one depth (an element's member), each cell's keys written whole.
void write_grid(const TractAnalysis& tract, std::string& out, const PassOn& pass_on) {
  const Grid& grid = tract.grid;
  if (grid.cells.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    const GridCell& cell = grid.cells[i];
    out += i > 0 ? ",\n      {\n        \"price_change\": " : "      {\n        \"price_change\": ";
    append_json_number(cell.price_change, out);
    out += ",\n        \"yield_change\": ";
    append_json_number(cell.yield_change, out);
    out += ",\n        \"max_rent_bid\": ";
    append_json_number(cell.max_rent_bid, out);
    out += ",\n        \"max_rent_bid_per_acre\": ";
    append_json_number(cell.max_rent_bid_per_acre, out);
    if (!tract.insurance.empty()) {
      out += ",\n        \"insurance_per_acre\": ";
      append_json_number(cell.insurance_per_acre, out);
    }
    if (tract.negotiation) {
      // The rents that move with the grid's changes, each where its lease is given.
      const Rents& rents = tract.rent_cells[i].rents;
      for (const Lease& lease : lease_table) {
        if (lease.constant) continue;
        if (const std::optional<double> rent = lease.rent(rents)) {
          out.append(",\n        \"").append(lease.line.key).append("_rent\": ");
          append_json_number(*rent, out);
        }
      }
    }
    out += "\n      }";
    if (pass_on && i % cells_between_passes == cells_between_passes - 1) pass_on(out);
  }
  out += "\n    ]";
}

Json optional_number(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

Json negotiation_json(const Negotiation& n, const dialogue::FarmPlan& plan) {
  Json object = {{"bid_per_acre", n.bid_per_acre}};
  const auto add = [&](const char* name, const std::optional<double>& value) {
    if (value) object[name] = *value;
  };
  add("floor_per_acre", n.floor_per_acre);
  add("band_per_acre", n.band_per_acre);
  add("gross_return_on_value_pct", n.gross_return_on_value_pct);
  add("net_return_on_value_pct", n.net_return_on_value_pct);
  for (const Lease& lease : lease_table) {
    const std::string key(lease.line.key);
    add((key + "_rent").c_str(), lease.rent(n.rents));
    if (lease.binds)
      if (const std::optional<std::string_view> binds = lease.binds(n.rents))
        object[key + "_binds"] = *binds;
  }
  object["revenue_per_acre"] = n.revenue_per_acre;
  if (!n.break_even.empty()) {
    Json leases = Json::array();
    for (const BreakEven& rent : n.break_even) {
      Json crops = Json::array();
      for (const CropBreakEven& crop : rent.crops)
        crops.push_back({{"crop", json_name(trimmed_crop_name(plan.crops[crop.crop]))},
                         {"price", optional_number(crop.price)},
                         {"yield", optional_number(crop.yield)}});
      leases.push_back({{"lease", rent.line().key},
                        {"rent_per_acre", rent.rent},
                        {"price_change", optional_number(rent.price_change)},
                        {"rent_at_price_change", optional_number(rent.rent_at_price_change)},
                        {"yield_change", optional_number(rent.yield_change)},
                        {"rent_at_yield_change", optional_number(rent.rent_at_yield_change)},
                        {"crops", std::move(crops)}});
    }
    object["break_even"] = std::move(leases);
  }
  return object;
}

namespace {

// `value` as nlohmann's dump(2) lays it out `depth` levels in, from its opening
// brace (its strings hold no line feed: the library escapes them).
void append_nested(const Json& value, int depth, std::string& out) {
  // Every string is valid UTF-8 already (json_name): nothing is replaced.
  const std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
  const std::string indent(2 * static_cast<std::size_t>(depth), ' ');
  for (const char c : text) {
    out += c;
    if (c == '\n') out += indent;
  }
}

// A figure of the plan, a single, as the double of its shortest decimal: written as a
// tract file writes it ("4.4", not 4.400000095367432), it reads back as the same single.
double plan_figure(float value) {
  const std::string text = shortest_decimal(value);
  double figure = 0;
  std::from_chars(text.data(), text.data() + text.size(), figure);
  return figure;
}

// Each crop as a tract file gives it, with the labor hours its kind takes, and its own
// terms where it has them.
Json crops_array(const dialogue::FarmPlan& plan, const LeaseTerms& terms) {
  Json crops = Json::array();
  for (std::int16_t i = 0; i < plan.crop_count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const dialogue::Crop& crop = plan.crops[at];
    Json object = {{"name", json_name(trimmed_crop_name(crop))},
                   {"kind", crop_kind_key(crop.kind)},
                   {"acres", plan_figure(crop.acres)},
                   {"yield", plan_figure(crop.yield_per_acre)},
                   {"price", plan_figure(crop.sale_price)},
                   {"cash_costs", plan_figure(crop.cash_cost_per_acre)},
                   {"labor_hours_per_acre", plan_figure(plan.labor_hours_per_acre[crop.kind])},
                   {"payments", plan_figure(crop.payments)}};
    if (at < terms.crops.size()) {
      const CropTerms& own = terms.crops[at];
      if (!own.inputs.empty()) {
        Json costs = Json::object();
        for (const CropInput& input : own.inputs)
          costs[input.name] = plan_figure(static_cast<float>(input.cost));
        object["costs"] = std::move(costs);
      }
      if (own.share_of_gross) object["share_of_gross"] = *own.share_of_gross;
      if (own.flexible_trigger) object["flexible_trigger"] = *own.flexible_trigger;
    }
    crops.push_back(std::move(object));
  }
  return crops;
}

// Every lease and landowner term given, by its table as a tract file writes it
// ({"lease": {"asking_rent": 250, "flexible": {...}}, "landowner": {...}}), and the
// revenue basis of each rent taken of a revenue; none without any term.
std::optional<Json> terms_json(const LeaseTerms& terms) {
  Json given = Json::object();
  for (const TermField& term : term_fields) {
    const std::optional<double> value = term.value(terms);
    if (!value) continue;
    // "lease.flexible" is given["lease"]["flexible"].
    Json* table = &given;
    for (std::string_view path = term.table; !path.empty();) {
      const std::size_t dot = path.find('.');
      table = &(*table)[std::string(path.substr(0, dot))];
      path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    (*table)[std::string(term.key)] = term.flag ? Json(*value != 0) : Json(*value);
  }
  if (given.empty()) return std::nullopt;
  Json basis = Json::object();
  for (const Lease& lease : lease_table)
    if (const std::optional<RevenueBasis> of = lease.revenue_basis(terms))
      basis[std::string(lease.line.key)] = revenue_basis_key(*of);
  if (!basis.empty()) given["revenue_basis"] = std::move(basis);
  return given;
}

// `value` indented as an element of the top array: nlohmann's own layout of a
// one-element array, without its brackets.
std::string element_text(Json value) {
  Json array = Json::array();
  array.push_back(std::move(value));
  std::string text = array.dump(2, ' ', false, Json::error_handler_t::replace);
  return text.substr(2, text.size() - 4);
}

}  // namespace

// nlohmann's layout of a double: the shortest digits that read back, as an integer
// with ".0" up to 15 digits before the point, as 0.000ddd down to 4 zeros after it;
// other magnitudes, and no number (NaN, the infinities: null), by the library.
void append_json_number(double value, std::string& out) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (value == 0) {
    out += std::signbit(value) ? "-0.0" : "0.0";
    return;
  }
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e-4 && magnitude < 1e15) {
    // The range written without an exponent: the same shortest digits, in place.
    std::array<char, 48> fixed{};
    const auto [end, error] =
        std::to_chars(fixed.data(), fixed.data() + fixed.size(), value, std::chars_format::fixed);
    (void)error;
    const std::string_view text(fixed.data(), static_cast<std::size_t>(end - fixed.data()));
    out += text;
    if (text.find('.') == std::string_view::npos) out += ".0";
    return;
  }
  // Beyond it the library's own text: such figures are rare, and they need no speed.
  out += Json(value).dump();
}

namespace {

Json bid_json(const BidRisk& bid) {
  return {{"mean", bid.mean}, {"p5", bid.p5}, {"p50", bid.p50}, {"p95", bid.p95}};
}

Json leases_json(const std::vector<LeaseRisk>& risks) {
  Json leases = Json::array();
  for (const LeaseRisk& lease : risks)
    leases.push_back({{"lease", whatif::lease(lease.lease).line.key},
                      {"probability_short", lease.probability_short},
                      {"probability_short_se", lease.probability_short_se},
                      {"mean_margin", lease.mean_margin},
                      {"p5_margin", lease.p5_margin},
                      {"p50_margin", lease.p50_margin},
                      {"expected_shortfall", lease.expected_shortfall},
                      {"owner_mean_rent", lease.owner_mean_rent},
                      {"owner_sd_rent", lease.owner_sd_rent},
                      {"owner_p5_rent", lease.owner_p5_rent}});
  return leases;
}

}  // namespace

Json insurance_json(const std::vector<CropInsurance>& insurance, const dialogue::FarmPlan& plan) {
  Json policies = Json::array();
  for (const CropInsurance& insured : insurance) {
    const InsuredCrop& p = insured.policy;
    const dialogue::Crop& crop = plan.crops[p.crop];
    // A figure that is the crop's own, its single, as the crops' figures are written.
    const auto figure = [](double used, float own) {
      return used == static_cast<double>(own) ? plan_figure(own) : used;
    };
    policies.push_back({{"crop", trimmed_crop_name(crop)},
                        {"plan", insurance_plan_name(p.plan)},
                        {"coverage", p.coverage},
                        {"aph_yield", figure(p.aph_yield, crop.yield_per_acre)},
                        {"projected_price", figure(p.projected_price, crop.sale_price)},
                        {"premium", p.premium},
                        {"guarantee_per_acre", insured.at_base.guarantee},
                        {"indemnity_per_acre", insured.at_base.indemnity}});
  }
  return policies;
}

Json risk_json(const RiskFigures& risk, const dialogue::FarmPlan& plan) {
  Json crops = Json::array();
  for (const CropSpread& spread : risk.spreads)
    crops.push_back({{"crop", trimmed_crop_name(plan.crops[spread.crop])},
                     {"price_sd", spread.price_sd},
                     {"yield_sd", spread.yield_sd}});
  Json object = {{"terms",
                  {{"price_sd", risk.terms.price_sd},
                   {"yield_sd", risk.terms.yield_sd},
                   {"correlation", risk.terms.correlation},
                   {"draws", risk.terms.draws},
                   {"seed", risk.terms.seed},
                   {"price_correlation", risk.terms.price_correlation},
                   {"yield_correlation", risk.terms.yield_correlation},
                   {"crops", std::move(crops)}}},
                 {"bid", bid_json(risk.bid)},
                 {"leases", leases_json(risk.leases)}};
  if (risk.without_insurance)
    object["without_insurance"] = {{"bid", bid_json(risk.without_insurance->bid)},
                                   {"leases", leases_json(risk.without_insurance->leases)}};
  if (risk.insurance)
    object["insurance"] = {{"mean_indemnity_per_acre", risk.insurance->mean_indemnity_per_acre},
                           {"probability_pays", risk.insurance->probability_pays}};
  return object;
}

void write_json_tract(const TractAnalysis& tract, std::string& out, const PassOn& pass_on) {
  ObjectText::indent(out, 1);
  ObjectText object(out, 1);
  object.text("file", json_name(tract.file));
  object.number("total_acres", plan_figure(tract.plan.total_acres));
  write_result(object.object("result"), tract.result, !tract.insurance.empty());
  object.array("grid");
  write_grid(tract, out, pass_on);
  if (tract.asking_rent) {
    const AskingRent& a = *tract.asking_rent;
    ObjectText asking = object.object("asking_rent");
    asking.number("rent_per_acre", a.rent_per_acre);
    asking.number("margin_per_acre", a.margin_per_acre);
    asking.optional("price_change", a.price_change);
    asking.optional("yield_change", a.yield_change);
    asking.close();
  }
  if (tract.cushion) {
    const Cushion& c = *tract.cushion;
    ObjectText cushion = object.object("cushion");
    cushion.number("percent", c.percent);
    cushion.number("max_rent_bid", c.max_rent_bid);
    cushion.number("max_rent_bid_per_acre", c.max_rent_bid_per_acre);
    cushion.close();
  }
  if (tract.negotiation) {
    object.array("negotiation");
    append_nested(negotiation_json(*tract.negotiation, tract.plan), 2, out);
  }
  if (!tract.insurance.empty()) {
    object.array("insurance");
    append_nested(insurance_json(tract.insurance, tract.plan), 2, out);
  }
  // The names of the crops the grid changed, every crop of the plan when all were: one
  // type whatever was asked, so a reader need not tell a word from a list.
  object.array("changed_crops");
  std::size_t named = 0;
  const auto name = [&](std::string_view text) {
    out += named++ == 0 ? "[\n      " : ",\n      ";
    out += Json(json_name(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  if (tract.every_crop_changed) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(tract.plan.crop_count); ++i) {
      name(trimmed_crop_name(tract.plan.crops[i]));
    }
  } else {
    for (const std::string& crop : tract.changed_crops)
      name(crop);
  }
  out += named == 0 ? "[]" : "\n    ]";
  if (tract.risk) {
    object.array("risk");
    append_nested(risk_json(*tract.risk, tract.plan), 2, out);
  }
  // The tract's names (an answer file's is its file's) and its crops with their kinds.
  object.text("tract", tract.name == tract.file ? json_name(tract.file) : tract.name);
  for (const auto& [key, name] : {std::pair{"operator", &tract.operator_name},
                                  {"landowner", &tract.landowner},
                                  {"location", &tract.location}})
    if (*name) object.text(key, **name);
  object.array("crops");
  append_nested(crops_array(tract.plan, tract.terms), 2, out);
  if (const std::optional<Json> terms = terms_json(tract.terms)) {
    object.array("terms");
    append_nested(*terms, 2, out);
  }
  object.close();
}

void write_json_farm(const FarmTotals& farm, std::string& out) {
  out += "  \"farm\": ";
  ObjectText object(out, 1);
  object.number("acres", farm.acres);
  object.number("gross_returns", farm.gross_returns);
  object.number("total_costs", farm.total_costs);
  object.number("max_rent_bid", farm.max_rent_bid);
  object.number("max_rent_bid_per_acre", farm.max_rent_bid_per_acre());
  if (!farm.any_rent()) {
    object.array("rents");
    out += "{}";
    object.close();
    return;
  }
  ObjectText rents = object.object("rents");
  for (const Lease& lease : lease_table) {
    const std::optional<FarmRent>& rent = farm.rent(lease.kind);
    if (!rent) continue;
    ObjectText one = rents.object(lease.line.key);
    one.number("total", rent->total);
    one.number("per_acre", rent->per_acre());
    one.number("margin_total", rent->margin_total);
    one.count("tracts", rent->tracts);
    one.close();
  }
  rents.close();
  object.close();
}

void write_json_finding(std::string_view file, const Finding& finding, std::string& out) {
  Json object = {{"file", json_name(file)},
                 {"line", finding.line},
                 {"kind", kind_name(finding.kind)},
                 {"message", finding.message}};
  if (finding.column > 0) object["column"] = finding.column;  // a tract file's
  out += element_text(std::move(object));
}

void write_json(std::span<const TractAnalysis> tracts, std::string& out) {
  write_output(OutputFormat::Json, tracts, {}, out);
}

}  // namespace acrewise::whatif
