// The JSON writer, through nlohmann/json: numbers are written as the shortest text
// that reads back as the very double computed; a file name that is no UTF-8 has its
// bad bytes escaped (json_name), so every string is valid as it is.
#include <nlohmann/json.hpp>

#include "whatif/analysis/name_text.hpp"
#include "whatif/writers/format_parts.hpp"

namespace acrewise::whatif {
namespace {

using Json = nlohmann::ordered_json;

Json optional_number(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json result_object(const dialogue::RentBidResult& r) {
  return {{"crop_sales_return", r.crop_sales_return},
          {"deficiency_payment", r.deficiency_payment},
          {"diversion_payment", r.diversion_payment},
          {"gross_returns", r.gross_returns},
          {"cash_costs", r.cash_costs},
          {"hired_labor_cost", r.hired_labor_cost},
          {"fallow_cost", r.fallow_cost},
          {"operating_interest", r.operating_interest},
          {"total_cash_costs", r.total_cash_costs},
          {"added_machinery_cost", r.added_machinery_cost},
          {"operator_return", r.operator_return},
          {"total_costs", r.total_costs},
          {"max_rent_bid", r.max_rent_bid},
          {"max_rent_bid_per_acre", r.max_rent_bid_per_acre}};
}

Json tract_object(const TractAnalysis& tract) {
  Json grid = Json::array();
  for (const GridCell& cell : tract.grid.cells)
    grid.push_back({{"price_change", cell.price_change},
                    {"yield_change", cell.yield_change},
                    {"max_rent_bid", cell.max_rent_bid},
                    {"max_rent_bid_per_acre", cell.max_rent_bid_per_acre}});
  Json object = {{"file", json_name(tract.file)},
                 {"total_acres", static_cast<double>(tract.plan.total_acres)},
                 {"result", result_object(tract.result)},
                 {"grid", std::move(grid)}};
  if (tract.asking_rent) {
    const AskingRent& a = *tract.asking_rent;
    object["asking_rent"] = {{"rent_per_acre", a.rent_per_acre},
                             {"margin_per_acre", a.margin_per_acre},
                             {"price_change", optional_number(a.price_change)},
                             {"yield_change", optional_number(a.yield_change)}};
  }
  if (tract.cushion) {
    const Cushion& c = *tract.cushion;
    object["cushion"] = {{"percent", c.percent},
                         {"max_rent_bid", c.max_rent_bid},
                         {"max_rent_bid_per_acre", c.max_rent_bid_per_acre}};
  }
  return object;
}

// `value` indented as an element of the top array: nlohmann's own layout of a
// one-element array, without its brackets.
void append_element(const Json& value, std::string& out) {
  const std::string array = Json::array({value}).dump(2);
  out.append(array, 2, array.size() - 4);
}

}  // namespace

void write_json_tract(const TractAnalysis& tract, std::string& out) {
  append_element(tract_object(tract), out);
}

void write_json_finding(std::string_view file, const Finding& finding, std::string& out) {
  append_element({{"file", json_name(file)},
                  {"line", finding.line},
                  {"kind", kind_name(finding.kind)},
                  {"message", finding.message}},
                 out);
}

void write_json(std::span<const TractAnalysis> tracts, std::string& out) {
  write_output(OutputFormat::Json, tracts, {}, out);
}

}  // namespace acrewise::whatif
