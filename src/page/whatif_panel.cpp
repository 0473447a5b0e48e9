#include "page/whatif_panel.hpp"

#include "page/panel_pictures.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <vector>

#include "dialogue/rent_bid.hpp"
#include "dialogue/replay.hpp"
#include "whatif/analysis/changes.hpp"
#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/lease_kinds.hpp"
#include "whatif/analysis/negotiation_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/check/check.hpp"
#include "whatif/inputs/tract_file.hpp"
#include "whatif/inputs/tract_text.hpp"
#include "whatif/pictures/sheet_layout.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::page {
namespace {

using Json = nlohmann::ordered_json;
using whatif::change_text;
using whatif::LeaseKind;

using whatif::DollarSign;

// A break-even change, a multiple of 0.1 percent: always to one decimal.
Json change(const std::optional<double>& value) {
  // Null says that there is no such change, which a change of zero would not.
  if (!value) return nullptr;
  return {{"value", *value}, {"text", whatif::tick_text(*value, 1, true)}};
}

// The order is kept, because the grid's rows and columns are matched to these lists by position.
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
  if (!fields.cushion.empty()) {
    if (whatif::parse_cushion(fields.cushion, value, error))
      what_if.cushion_percent = value;
    else
      errors["cushion"] = error;
  }
  return what_if;
}

// Each field by the name the page's script gives it.
struct FieldName {
  std::string_view name;
  std::string_view& (*field)(PanelFields&);
};
constexpr std::array<FieldName, 12> field_names{{
    {"prices", [](PanelFields& f) -> std::string_view& { return f.prices; }},
    {"yields", [](PanelFields& f) -> std::string_view& { return f.yields; }},
    {"cushion", [](PanelFields& f) -> std::string_view& { return f.cushion; }},
    {"asking_rent", [](PanelFields& f) -> std::string_view& { return f.leases.asking_rent; }},
    {"flexible", [](PanelFields& f) -> std::string_view& { return f.leases.flexible; }},
    {"crop_share", [](PanelFields& f) -> std::string_view& { return f.leases.crop_share; }},
    {"land_value", [](PanelFields& f) -> std::string_view& { return f.leases.land_value; }},
    {"return_rate", [](PanelFields& f) -> std::string_view& { return f.leases.return_rate; }},
    {"property_tax", [](PanelFields& f) -> std::string_view& { return f.leases.property_tax; }},
    {"owner_costs", [](PanelFields& f) -> std::string_view& { return f.leases.owner_costs; }},
    {"share_of_gross", [](PanelFields& f) -> std::string_view& { return f.leases.share_of_gross; }},
    {"risk", [](PanelFields& f) -> std::string_view& { return f.leases.risk; }},
}};

// The plan's acres and crops, as the figures' assumptions.
Json plan_view(const dialogue::FarmPlan& plan, const std::vector<std::string>& units) {
  using whatif::plan_money_text;
  using whatif::plan_value_text;
  Json crops = Json::array();
  for (std::int16_t i = 0; i < plan.crop_count; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const dialogue::Crop& crop = plan.crops[index];
    crops.push_back(
        {{"name", whatif::trimmed_crop_name(crop)},
         {"acres", plan_value_text(crop.acres)},
         {"yield", plan_value_text(crop.yield_per_acre)},
         {"unit", index < units.size() ? units[index] : std::string(whatif::usual_unit(crop.kind))},
         {"price", plan_money_text(crop.sale_price, DollarSign::InHeading)},
         {"cash_costs", plan_money_text(crop.cash_cost_per_acre, DollarSign::InHeading)},
         {"payments", plan_money_text(crop.payments, DollarSign::InHeading)}});
  }
  return {{"acres", plan_value_text(plan.total_acres)},
          {"fallow_acres", plan_value_text(plan.fallow_acres)},
          {"crops", std::move(crops)}};
}

Json tract_names(const whatif::inputs::Tract& tract) {
  Json names = {{"name", tract.name}};
  // A name that is not given has no key at all, unlike the figures, which become null.
  if (tract.operator_name) names["operator"] = *tract.operator_name;
  if (tract.landowner) names["landowner"] = *tract.landowner;
  if (tract.location) names["location"] = *tract.location;
  return names;
}

// The name --to-tract gives a tract: its answer file's name without directory or
// extension.
std::string tract_name_of(std::string_view file) {
  // The directory goes first, so that a dot in it is not taken for the start of an extension:
  // "farm.d/answers" gives "answers".
  if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  // Only the last extension is cut: "north.v2.txt" gives "north.v2". A dot in first place is part
  // of the name, so ".answers" stays whole.
  if (const auto dot = file.find_last_of('.'); dot != std::string_view::npos && dot > 0)
    file = file.substr(0, dot);
  return std::string(file);
}

// The tract file of the figures: a loaded tract's names, units and plan, or the plan of
// the answers named as --to-tract names it; with the terms in use, the file's with the
// fields' in their place.
whatif::inputs::Conversion tract_of(const std::optional<whatif::inputs::Tract>& loaded,
                                    const dialogue::FarmPlan& plan, std::string_view file,
                                    const whatif::LeaseTerms& terms) {
  whatif::inputs::Tract tract;
  if (loaded) {
    tract = *loaded;
  } else {
    tract.name = tract_name_of(file);
    tract.plan = plan;
  }
  tract.terms = terms;
  return whatif::inputs::tract_text(tract);
}

// A grid of the figures, per cell, and when a cell is short (red): the bid below the
// asking rent, the rent above the cell's bid, the margin below 0.
struct GridOf {
  enum class Figure { Bid, Rent, Margin };
  std::string key;
  std::string label;
  std::string short_means;
  Figure figure = Figure::Bid;
  LeaseKind lease = LeaseKind::Fixed;
};

std::optional<double> figure_at(const whatif::TractAnalysis& tract, const GridOf& grid,
                                std::size_t cell) {
  switch (grid.figure) {
    case GridOf::Figure::Bid:
      return tract.grid.cells[cell].max_rent_bid_per_acre;
    case GridOf::Figure::Rent:
      return whatif::rent_of(tract.rent_cells[cell].rents, grid.lease);
    case GridOf::Figure::Margin:
      break;
  }
  return tract.rent_cells[cell].margins[static_cast<std::size_t>(grid.lease)];
}

bool short_at(const whatif::TractAnalysis& tract, const GridOf& grid, std::size_t cell,
              double figure) {
  switch (grid.figure) {
    case GridOf::Figure::Bid:
      return tract.asking_rent.has_value() && figure < tract.asking_rent->rent_per_acre;
    case GridOf::Figure::Rent:
      return tract.rent_cells[cell].margins[static_cast<std::size_t>(grid.lease)].value_or(0) < 0;
    case GridOf::Figure::Margin:
      break;
  }
  return figure < 0;
}

// The grids the figures have, as the command's text lists them: the bid per acre, the
// rent of each lease whose rent moves with the prices and yields, the tenant's margin
// under each lease given.
std::vector<GridOf> grids_of(const whatif::TractAnalysis& tract) {
  std::vector<GridOf> grids{{"bid", "Bid per acre", "below the asking rent"}};
  if (!tract.negotiation) return grids;
  const whatif::Rents& base = tract.negotiation->rents;
  for (const whatif::Lease& lease : whatif::lease_table) {
    if (!lease.constant && lease.rent(base))
      grids.push_back({"rent:" + std::string(lease.line.key),
                       std::string(lease.line.title) + " rent per acre", "above the bid",
                       GridOf::Figure::Rent, lease.kind});
  }
  for (const whatif::Lease& lease : whatif::lease_table) {
    if (lease.rent(base))
      grids.push_back({"margin:" + std::string(lease.line.key),
                       "Tenant's margin per acre, " + std::string(lease.line.title),
                       "below 0: the rent above the bid", GridOf::Figure::Margin, lease.kind});
  }
  return grids;
}

// The grid `key` asks for (the bid's where the figures have none such): the grids'
// list, and its cells.
void grid_view(const whatif::TractAnalysis& tract, std::string_view key, Json& object) {
  const std::vector<GridOf> grids = grids_of(tract);
  Json list = Json::array();
  const GridOf* shown = &grids.front();
  for (const GridOf& grid : grids) {
    list.push_back({{"key", grid.key}, {"label", grid.label}, {"short", grid.short_means}});
    if (grid.key == key) shown = &grid;
  }
  Json rows = Json::array();
  const std::size_t columns = tract.grid.yield_changes.size();
  for (std::size_t p = 0; p < tract.grid.price_changes.size(); ++p) {
    Json row = Json::array();
    for (std::size_t y = 0; y < columns; ++y) {
      const std::size_t cell = p * columns + y;
      const std::optional<double> figure = figure_at(tract, *shown, cell);
      if (!figure) {
        row.push_back(nullptr);
        continue;
      }
      // The grid's heading gives its unit, as the sheet's does.
      Json value = money_view(*figure, DollarSign::InHeading);
      if (short_at(tract, *shown, cell, *figure)) value["short"] = true;
      row.push_back(std::move(value));
    }
    rows.push_back(std::move(row));
  }
  object["grids"] = std::move(list);
  object["grid_key"] = shown->key;
  object["grid"] = std::move(rows);
}

Json view(const whatif::TractAnalysis& tract, std::string_view grid) {
  Json object = {{"errors", Json::object()},
                 {"computed", true},
                 {"prices", changes(tract.grid.price_changes)},
                 {"yields", changes(tract.grid.yield_changes)}};
  grid_view(tract, grid, object);
  object["bid_per_acre"] = money_view(tract.result.max_rent_bid_per_acre);
  if (tract.asking_rent) {
    const whatif::AskingRent& a = *tract.asking_rent;
    object["asking_rent"] = {{"rent_per_acre", money_view(a.rent_per_acre)},
                             {"margin_per_acre", money_view(a.margin_per_acre)},
                             {"price_change", change(a.price_change)},
                             {"yield_change", change(a.yield_change)}};
  }
  if (tract.cushion) {
    const whatif::Cushion& c = *tract.cushion;
    object["cushion"] = {{"percent", c.percent},
                         {"max_rent_bid", money_view(c.max_rent_bid)},
                         {"max_rent_bid_per_acre", money_view(c.max_rent_bid_per_acre)}};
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

bool TypedFields::read(std::string_view json) {
  fields_ = {};
  const nlohmann::json typed = nlohmann::json::parse(json, nullptr, false);
  if (!typed.is_object()) return false;
  for (std::size_t i = 0; i < field_names.size(); ++i) {
    const auto found = typed.find(field_names[i].name);
    texts_[i] = found != typed.end() && found->is_string() ? found->get<std::string>() : "";
    field_names[i].field(fields_) = texts_[i];
  }
  const auto more = typed.find("more_draws");
  fields_.leases.more_draws = more != typed.end() && more->is_boolean() && more->get<bool>();
  if (const auto width = typed.find("chart_width"); width != typed.end() && width->is_number())
    fields_.chart_width = width->get<double>();
  if (const auto grid = typed.find("grid"); grid != typed.end() && grid->is_string()) {
    grid_ = grid->get<std::string>();
    fields_.grid = grid_;
  }
  if (const auto date = typed.find("date"); date != typed.end() && date->is_string()) {
    date_ = date->get<std::string>();
    fields_.date = date_;
  }
  return true;
}

whatif::ChartLayout panel_chart(const whatif::TractAnalysis& tract,
                                const whatif::TextMeasure& measure, double width) {
  return whatif::layout_tract_chart(tract, chart_area(width), chart_style_at(width), measure);
}

namespace {

// What the source gives the panel: the plan and its figures where the answers reach a
// computation, a tract file's tract, an answer file's findings; the tract file's errors
// or the answers' check go into `shown`.
struct SourceRead {
  dialogue::FarmPlan plan;
  dialogue::RentBidResult result;
  bool computed = false;
  std::optional<whatif::inputs::Tract> tract;
  std::vector<whatif::Finding> findings;  // of answers: what --check finds in them
};

SourceRead read_source(const PanelSource& source, Json& shown) {
  SourceRead read;
  if (source.tract) {
    whatif::inputs::TractReading reading = whatif::inputs::read_tract(source.file, source.bytes);
    Json lines = Json::array();
    for (const whatif::inputs::TractError& error : reading.errors)
      lines.push_back(whatif::inputs::error_line(source.file, error));
    shown["tract_errors"] = std::move(lines);
    if (reading.tract) {
      read.tract = std::move(*reading.tract);
      read.plan = read.tract->plan;
      dialogue::compute_rent_bid(read.plan, read.result);
      read.computed = true;
    }
    return read;
  }
  // One replayer for the page's life: a replay allocates nothing of its own.
  static dialogue::Replayer replayer;
  // Checked as they are replayed: the panel shows the findings of --check as well.
  const dialogue::Replay& replay = whatif::check_answers(replayer, source.bytes, read.findings);
  shown["answer_check"] = answer_check(read.findings);
  read.computed = replay.computed;
  if (read.computed) {
    read.plan = replay.plan;
    read.result = replay.result;
  }
  return read;
}

// The panel's whole view of an analysed source, into `shown`.
void full_view(const PanelFields& fields, const SourceRead& read, const whatif::LeaseTerms& terms,
               const whatif::TractAnalysis& analysed, const whatif::TextMeasure& measure,
               Json& shown) {
  shown.update(view(analysed, fields.grid));
  if (read.tract) shown["tract"] = tract_names(*read.tract);
  shown["plan"] = plan_view(read.plan, read.tract ? read.tract->units : std::vector<std::string>{});
  shown["negotiation"] = negotiation_view(analysed);
  shown["negotiation"]["terms"] = terms_view(terms, fields.leases);
  if (analysed.risk) shown["risk"] = risk_view(*analysed.risk, analysed.plan);
  shown["to_tract"] = tract_of(read.tract, read.plan, analysed.file, terms).reasons;
  shown["chart_width"] = chart_area(fields.chart_width).width;
  shown["charts"] = tract_charts(analysed, fields.chart_width, measure);
}

}  // namespace

bool panel_output(const PanelSource& source, const PanelFields& fields, PanelOutput output,
                  const whatif::TextMeasure& measure, std::string& out) {
  out.clear();
  Json errors = Json::object();
  whatif::WhatIf what_if = read_fields(fields, errors);
  Json shown = {{"source", {{"file", source.file}, {"tract", source.tract}}}};
  const SourceRead read = read_source(source, shown);
  // A tract file's terms, with the fields given in their place: the command's analysis
  // of the same terms, the file's already in place.
  what_if.leases =
      read_lease_fields(fields.leases, read.tract ? read.tract->terms : whatif::LeaseTerms{},
                        errors, read.computed ? static_cast<std::size_t>(read.plan.crop_count) : 0);
  const whatif::LeaseTerms& terms = what_if.leases;
  what_if.risk_curve_points = whatif::risk_chart_points;  // the risk chart's curves
  const bool usable = errors.empty() && read.computed;
  if (output != PanelOutput::View && !usable) return false;
  if (!usable) {
    shown["errors"] = std::move(errors);
    shown["computed"] = read.computed;
    if (read.tract) shown["tract"] = tract_names(*read.tract);
    out = shown.dump();
    return true;
  }
  std::array tracts{
      whatif::analyse_tract(std::string(source.file), read.plan, read.result, what_if)};
  if (read.tract) whatif::inputs::name_analysis(*read.tract, tracts[0]);
  // The chart tells of the answers' findings as the command's does.
  tracts[0].notes = whatif::answer_notes(read.findings);
  const whatif::OutputShape shape{whatif::Layout::Grids, terms.asking_rent.has_value(),
                                  what_if.cushion_percent.has_value()};
  switch (output) {
    case PanelOutput::View:
      full_view(fields, read, terms, tracts[0], measure, shown);
      out = shown.dump();
      break;
    case PanelOutput::Csv:
      whatif::write_csv(tracts, shape, out);
      break;
    case PanelOutput::Json:
      whatif::write_json(tracts, out);
      break;
    case PanelOutput::Sheet:
      out = sheet_json(whatif::layout_sheet(tracts[0], whatif::Paper::Letter, fields.date, measure))
                .dump();
      break;
    case PanelOutput::Tract: {
      whatif::inputs::Conversion conversion = tract_of(read.tract, read.plan, source.file, terms);
      if (!conversion.reasons.empty()) return false;
      out = std::move(conversion.text);
      break;
    }
  }
  return true;
}

}  // namespace acrewise::page
