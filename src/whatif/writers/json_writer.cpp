// The JSON writer, through nlohmann/json: numbers are written as the shortest text
// that reads back as the very double computed.
#include <nlohmann/json.hpp>

#include "whatif/writers/output.hpp"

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
  Json object = {{"file", tract.file},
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
  // The names of the crops the grid changed, every crop of the plan when all were: one
  // type whatever was asked, so a reader need not tell a word from a list.
  Json crops = Json::array();
  if (tract.every_crop_changed) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(tract.plan.crop_count); ++i) {
      std::string_view name = tract.plan.crops[i].whole_name();
      crops.push_back(std::string(name.substr(0, name.find_last_not_of(' ') + 1)));
    }
  } else {
    for (const std::string& name : tract.changed_crops)
      crops.push_back(name);
  }
  object["changed_crops"] = std::move(crops);
  return object;
}

}  // namespace

void write_json(std::span<const TractAnalysis> tracts, std::string& out) {
  Json array = Json::array();
  for (const TractAnalysis& tract : tracts)
    array.push_back(tract_object(tract));
  // A path that is not UTF-8 cannot be a JSON string as it is: its bad bytes become
  // U+FFFD rather than stopping the output.
  out += array.dump(2, ' ', false, Json::error_handler_t::replace);
  out += '\n';
}

}  // namespace acrewise::whatif
