#include "page/whatif_panel.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <vector>

#include "dialogue/replay.hpp"
#include "whatif/analysis/changes.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/check/check.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::page {
namespace {

using Json = nlohmann::ordered_json;
using whatif::change_text;
using whatif::money_text;

// The figure for the chart and its text for the reader.
Json money(double value) {
  return {{"value", value}, {"text", money_text(value)}};
}

Json change(const std::optional<double>& value) {
  if (!value) return nullptr;
  return {{"value", *value}, {"text", change_text(*value)}};
}

Json changes(const std::vector<double>& values) {
  Json list = Json::array();
  for (const double value : values)
    list.push_back({{"value", value}, {"text", change_text(value)}});
  return list;
}

// The fields read as acrewise-whatif reads its options; each field that does not read
// gets its message in `errors`.
whatif::WhatIf read_fields(const PanelFields& fields, Json& errors) {
  whatif::WhatIf what_if;
  std::string error;
  if (!whatif::parse_changes(fields.prices, what_if.price_changes, error)) errors["prices"] = error;
  if (!whatif::parse_changes(fields.yields, what_if.yield_changes, error)) errors["yields"] = error;
  double value = 0;
  if (!fields.asking_rent.empty()) {
    if (whatif::parse_decimal(fields.asking_rent, value, error))
      what_if.asking_rent = value;
    else
      errors["asking_rent"] = error;
  }
  if (!fields.cushion.empty()) {
    if (whatif::parse_cushion(fields.cushion, value, error))
      what_if.cushion_percent = value;
    else
      errors["cushion"] = error;
  }
  return what_if;
}

Json view(const whatif::TractAnalysis& tract) {
  Json grid = Json::array();
  for (std::size_t p = 0; p < tract.grid.price_changes.size(); ++p) {
    Json row = Json::array();
    for (std::size_t y = 0; y < tract.grid.yield_changes.size(); ++y)
      row.push_back(money(tract.grid.at(p, y).max_rent_bid_per_acre));
    grid.push_back(std::move(row));
  }
  Json object = {{"errors", Json::object()},
                 {"computed", true},
                 {"prices", changes(tract.grid.price_changes)},
                 {"yields", changes(tract.grid.yield_changes)},
                 {"grid", std::move(grid)},
                 {"bid_per_acre", money(tract.result.max_rent_bid_per_acre)}};
  if (tract.asking_rent) {
    const whatif::AskingRent& a = *tract.asking_rent;
    object["asking_rent"] = {{"rent_per_acre", money(a.rent_per_acre)},
                             {"margin_per_acre", money(a.margin_per_acre)},
                             {"price_change", change(a.price_change)},
                             {"yield_change", change(a.yield_change)}};
  }
  if (tract.cushion) {
    const whatif::Cushion& c = *tract.cushion;
    object["cushion"] = {{"percent", c.percent},
                         {"max_rent_bid", money(c.max_rent_bid)},
                         {"max_rent_bid_per_acre", money(c.max_rent_bid_per_acre)}};
  }
  return object;
}

// The findings of acrewise-whatif --check for the answers so far.
Json answer_check(const std::vector<whatif::Finding>& findings) {
  Json list = Json::array();
  for (const whatif::Finding& finding : findings)
    list.push_back({{"line", finding.line},
                    {"kind", whatif::kind_name(finding.kind)},
                    {"message", finding.message}});
  return list;
}

}  // namespace

bool panel_output(std::string_view answers, const PanelFields& fields, std::string_view file,
                  PanelOutput output, std::string& out) {
  out.clear();
  Json errors = Json::object();
  const whatif::WhatIf what_if = read_fields(fields, errors);
  // One replayer for the page's life: a replay allocates nothing of its own.
  static dialogue::Replayer replayer;
  // Checked as they are replayed: the panel shows the findings of --check as well.
  std::vector<whatif::Finding> findings;
  const dialogue::Replay& replay = whatif::check_answers(replayer, answers, findings);
  const bool usable = errors.empty() && replay.computed;
  if (output != PanelOutput::View && !usable) return false;

  if (!usable) {
    out = Json{{"errors", std::move(errors)},
               {"computed", replay.computed},
               {"answer_check", answer_check(findings)}}
              .dump();
    return true;
  }
  const std::array tracts{
      whatif::analyse_tract(std::string(file), replay.plan, replay.result, what_if)};
  const whatif::OutputShape shape{whatif::Layout::Grids, what_if.asking_rent.has_value(),
                                  what_if.cushion_percent.has_value()};
  switch (output) {
    case PanelOutput::View: {
      Json shown = view(tracts[0]);
      shown["answer_check"] = answer_check(findings);
      out = shown.dump();
      break;
    }
    case PanelOutput::Csv:
      whatif::write_csv(tracts, shape, out);
      break;
    case PanelOutput::Json:
      whatif::write_json(tracts, out);
      break;
  }
  return true;
}

}  // namespace acrewise::page
