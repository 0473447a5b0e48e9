// The JSON writer, through nlohmann/json: numbers are written as the shortest text
// that reads back as the very double computed.
#include <nlohmann/json.hpp>

#include "whatif/analysis/negotiation_text.hpp"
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

// The members of the rents that move with the grid's changes, each where given.
void add_moving_rents(const Rents& rents, Json& object) {
  if (rents.flexible) object["flexible_rent"] = rents.flexible->rent;
  if (rents.share_of_gross) object["share_of_gross_rent"] = *rents.share_of_gross;
  if (rents.crop_share) object["crop_share_rent"] = *rents.crop_share;
}

// Each member only where its terms are given. The break-even figures are those
// against the fixed rent asked, or without one against the flexible lease's base.
Json negotiation_object(const Negotiation& n, const dialogue::FarmPlan& plan) {
  Json object = {{"bid_per_acre", n.bid_per_acre}};
  const auto add = [&](const char* name, const std::optional<double>& value) {
    if (value) object[name] = *value;
  };
  add("floor_per_acre", n.floor_per_acre);
  add("band_per_acre", n.band_per_acre);
  add("gross_return_on_value_pct", n.gross_return_on_value_pct);
  add("net_return_on_value_pct", n.net_return_on_value_pct);
  add("fixed_rent", n.rents.fixed);
  if (n.rents.flexible) {
    object["flexible_rent"] = n.rents.flexible->rent;
    object["flexible_binds"] = flexible_binds_name(n.rents.flexible->binds);
  }
  add("share_of_gross_rent", n.rents.share_of_gross);
  add("crop_share_rent", n.rents.crop_share);
  object["revenue_per_acre"] = n.revenue_per_acre;
  if (!n.break_even.empty()) {
    Json crops = Json::array();
    for (const CropBreakEven& crop : n.break_even.front().crops)
      crops.push_back({{"crop", trimmed_crop_name(plan.crops[crop.crop])},
                       {"price", optional_number(crop.price)},
                       {"yield", optional_number(crop.yield)}});
    object["break_even"] = std::move(crops);
  }
  return object;
}

Json tract_object(const TractAnalysis& tract) {
  Json grid = Json::array();
  for (std::size_t i = 0; i < tract.grid.cells.size(); ++i) {
    const GridCell& cell = tract.grid.cells[i];
    Json object = {{"price_change", cell.price_change},
                   {"yield_change", cell.yield_change},
                   {"max_rent_bid", cell.max_rent_bid},
                   {"max_rent_bid_per_acre", cell.max_rent_bid_per_acre}};
    if (tract.negotiation) add_moving_rents(tract.rent_cells[i].rents, object);
    grid.push_back(std::move(object));
  }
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
  if (tract.negotiation) object["negotiation"] = negotiation_object(*tract.negotiation, tract.plan);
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
