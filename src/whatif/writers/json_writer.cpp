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

// The terms, the bid over the draws and each lease's figures, per acre.
Json risk_object(const RiskFigures& risk) {
  Json leases = Json::array();
  for (const LeaseRisk& lease : risk.leases)
    leases.push_back({{"lease", lease_kind_name(lease.lease)},
                      {"probability_short", lease.probability_short},
                      {"mean_margin", lease.mean_margin},
                      {"p5_margin", lease.p5_margin},
                      {"p50_margin", lease.p50_margin},
                      {"expected_shortfall", lease.expected_shortfall},
                      {"owner_mean_rent", lease.owner_mean_rent},
                      {"owner_sd_rent", lease.owner_sd_rent},
                      {"owner_p5_rent", lease.owner_p5_rent}});
  return {{"terms",
           {{"price_sd", risk.terms.price_sd},
            {"yield_sd", risk.terms.yield_sd},
            {"correlation", risk.terms.correlation},
            {"draws", risk.terms.draws},
            {"seed", risk.terms.seed}}},
          {"bid",
           {{"mean", risk.bid.mean},
            {"p5", risk.bid.p5},
            {"p50", risk.bid.p50},
            {"p95", risk.bid.p95}}},
          {"leases", std::move(leases)}};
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
  // The words that chose the crops the grid's changes and the draws moved.
  if (!tract.changed_crops.empty()) object["changed_crops"] = tract.changed_crops;
  if (tract.risk) object["risk"] = risk_object(*tract.risk);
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
