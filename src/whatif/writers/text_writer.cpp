// The text writer: aligned tables for a terminal within 100 columns, money to the
// cent rounded as the analysis report rounds it.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/insurance_text.hpp"
#include "whatif/analysis/name_text.hpp"
#include "whatif/analysis/negotiation_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/risk_text.hpp"
#include "whatif/analysis/text_fit.hpp"
#include "whatif/writers/format_parts.hpp"
#include "whatif/writers/text_layout.hpp"

namespace acrewise::whatif {
namespace {

// An absent change prints as a word, so it can't be mistaken for a break-even of zero.
std::string break_even_or_none(const std::optional<double>& change) {
  return change ? break_even_text(*change) : "none";
}

// A grid of per-acre or total figures, `figure(i)` the figure of cell i ("-" where it
// has none): the price changes down the side, the yield changes across, in blocks of
// columns where they are wider than a line. Each cell's text is made where it is
// needed, once for the widths and once to write it, so that a grid of a million cells
// is never held as text; `pass_on` takes the lines every 1024.
template <class Figure>
void write_grid(const Grid& grid, Figure figure, std::string& out, const PassOn& pass_on) {
  const std::size_t across = grid.yield_changes.size() + 1;
  const std::size_t down = grid.price_changes.size() + 1;
  std::string text;
  const auto cell = [&](std::size_t row, std::size_t column) -> std::string_view {
    if (row == 0 && column == 0) return "price \\ yield";
    if (row == 0) {
      text = percent_text(grid.yield_changes[column - 1]);
    } else if (column == 0) {
      text = percent_text(grid.price_changes[row - 1]);
    } else {
      const std::optional<double> value =
          figure((row - 1) * grid.yield_changes.size() + column - 1);
      text = value ? money_text(*value) : "-";
    }
    return text;
  };
  std::vector<std::size_t> widths(across, 0);
  for (std::size_t row = 0; row < down; ++row) {
    for (std::size_t column = 0; column < across; ++column)
      widths[column] = std::max(widths[column], character_count(cell(row, column)));
  }
  const TextColumns columns = text_columns(std::move(widths), std::vector<bool>(across, false), 0);
  std::size_t lines = 0;
  write_table(columns, down, cell, out, [&] {
    if (pass_on && ++lines % cells_between_passes == 0) pass_on(out);
  });
}

void write_bid_grid(const Grid& grid, bool per_acre, std::string& out, const PassOn& pass_on) {
  write_grid(
      grid,
      [&](std::size_t i) -> std::optional<double> {
        return per_acre ? grid.cells[i].max_rent_bid_per_acre : grid.cells[i].max_rent_bid;
      },
      out, pass_on);
}

// What the grids' headings and the break-even changes add: the crops changed, when
// not every one is (a lender reads a price change as every crop's unless told).
std::string of_crops_text(const TractAnalysis& tract) {
  if (tract.every_crop_changed) return "";
  return tract.changed_crops.empty() ? ", no crop changed"
                                     : " of " + shown_name(changed_crops_text(tract)) + " only";
}

void write_negotiation(const TractAnalysis& tract, std::string& out) {
  const Negotiation& n = *tract.negotiation;
  out += "\nBoth sides of the rent\n";
  for (const std::string& line : negotiation_lines(n, tract.terms))
    write_wrapped(line, 2, out);
  for (const std::string& item : term_items(tract.terms))
    write_wrapped("Terms: " + item, 2, out);
  out += "\nRent methods, per acre\n";
  write_rows(rent_method_rows(n), 2, out);
  for (const BreakEven& rent : n.break_even) {
    out += '\n';
    write_wrapped(break_even_heading(rent), 0, out);
    write_wrapped(break_even_changes(rent, of_crops_text(tract)), 2, out);
    write_rows(break_even_rows(rent, tract.plan), 2, out);
  }
}

// The moving rents' grids, then the tenant's margin under every lease given.
void write_rent_grids(const TractAnalysis& tract, std::string& out, const PassOn& pass_on) {
  const Rents& base = tract.negotiation->rents;
  const std::string by = " per acre, by change in price (rows) and yield (columns)";
  for (const Lease& lease : lease_table) {
    if (lease.constant || !lease.rent(base)) continue;
    out += '\n';
    write_wrapped(capitalised(lease.line.label) + " rent" + by, 0, out);
    write_grid(
        tract.grid, [&](std::size_t i) { return lease.rent(tract.rent_cells[i].rents); }, out,
        pass_on);
  }
  for (const Lease& lease : lease_table) {
    if (!lease.rent(base)) continue;
    out += '\n';
    write_wrapped("Tenant's margin under the " + std::string(lease.line.label) + " rent" + by, 0,
                  out);
    const auto k = static_cast<std::size_t>(lease.kind);
    write_grid(
        tract.grid, [&](std::size_t i) { return tract.rent_cells[i].margins[k]; }, out, pass_on);
  }
}

// What heads a file's output and names its compare row: a tract file's tract name,
// an answer file's name as given.
std::string title_of(const TractAnalysis& tract) {
  return shown_name(tract.name);
}

// A tract file's file and its other names, under the tract's name.
void write_names(const TractAnalysis& tract, std::string& out) {
  if (tract.name == tract.file && !tract.operator_name && !tract.landowner && !tract.location)
    return;
  std::string names = "File " + shown_name(tract.file);
  for (const auto& [what, name] : {std::pair{"operator", &tract.operator_name},
                                   {"landowner", &tract.landowner},
                                   {"location", &tract.location}})
    if (*name) names += std::string(", ") + what + " " + shown_name(**name);
  write_wrapped(names, 2, out);
}

// Each crop with its kind, which picks its labor hours, deficiency and diversion rates.
void write_crops(const dialogue::FarmPlan& plan, std::string& out) {
  for (std::int16_t i = 0; i < plan.crop_count; ++i) {
    const dialogue::Crop& crop = plan.crops[static_cast<std::size_t>(i)];
    write_wrapped("Crop " + shown_name(trimmed_crop_name(crop)) + ": " +
                      std::string(crop_kind_key(crop.kind)) + ", " + plan_value_text(crop.acres) +
                      " acres, " + plan_value_text(plan.labor_hours_per_acre[crop.kind]) +
                      " labor hours per acre",
                  2, out);
  }
}

// "12.50%": a fraction as a percentage to two decimals.
std::string fraction_text(double fraction) {
  return cents_text(fraction * 100) + "%";
}

// What the draws assumed, in one line: the terms, and the crops they moved.
std::string risk_terms_text(const TractAnalysis& tract) {
  const RiskTerms& t = tract.risk->terms;
  const std::string crops =
      tract.every_crop_changed ? "every crop" : shown_name(changed_crops_text(tract));
  return count_text(t.draws, "draw") + ", seed " + std::to_string(t.seed) + ": price sd " +
         exact_text(t.price_sd) + "%, yield sd " + exact_text(t.yield_sd) + "%, correlation " +
         exact_text(t.correlation) + ", applied to " + crops;
}

std::string bid_risk_text(const BidRisk& bid) {
  return "mean " + money_text(bid.mean) + ", 5th percentile " + money_text(bid.p5) + ", median " +
         money_text(bid.p50) + ", 95th percentile " + money_text(bid.p95);
}

std::vector<std::string> lease_risk_row(std::string name, const LeaseRisk& lease) {
  return {std::move(name),
          probability_text(lease.probability_short, lease.probability_short_se),
          money_text(lease.mean_margin),
          money_text(lease.p5_margin),
          money_text(lease.p50_margin),
          money_text(lease.expected_shortfall),
          money_text(lease.owner_mean_rent),
          money_text(lease.owner_sd_rent),
          money_text(lease.owner_p5_rent)};
}

void write_risk(const TractAnalysis& tract, std::string& out) {
  const RiskFigures& risk = *tract.risk;
  out += '\n';
  write_wrapped("Risk over " + risk_terms_text(tract), 0, out);
  if (const std::string between = between_crops_text(risk); !between.empty())
    write_wrapped(capitalised(between), 2, out);
  for (const std::string& item : own_spread_items(risk, tract.plan))
    write_wrapped("Own spreads: " + item, 2, out);
  const std::optional<RiskSet>& bare = risk.without_insurance;
  if (bare)
    write_wrapped("With the crop insurance above in every draw; without it, the same draws:", 2,
                  out);
  write_wrapped("Bid per acre: " + bid_risk_text(risk.bid), 2, out);
  if (bare) write_wrapped("Without insurance: " + bid_risk_text(bare->bid), 2, out);
  if (risk.insurance)
    write_wrapped("Insurance: mean indemnity " +
                      money_text(risk.insurance->mean_indemnity_per_acre) + " per acre, paid in " +
                      fraction_text(risk.insurance->probability_pays) + " of the draws",
                  2, out);
  if (risk.leases.empty()) {
    out += "  No lease terms: no rent to measure against the bid\n";
    return;
  }
  out += "Per acre; the margin is the bid less the rent, short when the rent is above the bid\n";
  std::vector<std::vector<std::string>> rows{{"lease", "P(short) \u00b1 1.96 se", "mean margin",
                                              "5th pct margin", "median margin", "exp. shortfall",
                                              "owner mean rent", "owner sd", "owner 5th pct"}};
  for (std::size_t k = 0; k < risk.leases.size(); ++k) {
    const LeaseRisk& lease = risk.leases[k];
    rows.push_back(lease_risk_row(std::string(whatif::lease(lease.lease).line.label), lease));
    if (bare) rows.push_back(lease_risk_row("  without insurance", bare->leases[k]));
  }
  write_rows(rows, 0, out);
}

// The crops' policies at the plan as it is, and where each starts to pay.
void write_insurance(const TractAnalysis& tract, std::string& out) {
  out += "\nCrop insurance, per acre at the plan's own prices and yields\n";
  for (const std::string& item : insurance_items(tract))
    write_wrapped("Terms: " + item, 2, out);
  write_rows(insurance_rows(tract), 2, out);
  write_wrapped(
      "It starts to pay below a harvest price at the crop's yield, or below a yield at its price:",
      2, out);
  write_rows(pays_below_rows(tract), 2, out);
}

}  // namespace

void write_text_tract(const TractAnalysis& tract, std::string& out, const PassOn& pass_on) {
  const dialogue::RentBidResult& r = tract.result;
  write_wrapped(title_of(tract), 0, out);
  write_names(tract, out);
  write_crops(tract.plan, out);
  write_wrapped("Total acres " + cents_text(tract.plan.total_acres) + ", gross returns " +
                    money_text(r.gross_returns) + ", total costs other than rent " +
                    money_text(r.total_costs),
                2, out);
  if (r.other_payments != 0)
    write_wrapped("Other payments in the gross returns " + money_text(r.other_payments), 2, out);
  if (const std::string insurance = insurance_line_text(tract); !insurance.empty())
    write_wrapped(insurance, 2, out);
  write_wrapped("Maximum cash rent bid " + money_text(r.max_rent_bid) + ", " +
                    money_text(r.max_rent_bid_per_acre) + " per acre",
                2, out);
  if (tract.asking_rent) {
    const AskingRent& a = *tract.asking_rent;
    write_wrapped("Asking rent " + money_text(a.rent_per_acre) + " per acre: margin " +
                      money_text(a.margin_per_acre) + " per acre",
                  2, out);
    write_wrapped("Break-even change in price " + break_even_or_none(a.price_change) +
                      ", in yield " + break_even_or_none(a.yield_change),
                  2, out);
  }
  if (tract.cushion) {
    const Cushion& c = *tract.cushion;
    write_wrapped("With a cushion of " + exact_text(c.percent) + "%" + " of gross returns: bid " +
                      money_text(c.max_rent_bid) + ", " + money_text(c.max_rent_bid_per_acre) +
                      " per acre",
                  2, out);
  }
  if (!tract.insurance.empty()) write_insurance(tract, out);
  if (tract.negotiation) write_negotiation(tract, out);
  const std::string of_crops = of_crops_text(tract);
  out += '\n';
  write_wrapped(
      "Maximum cash rent bid per acre, by change in price (rows) and yield (columns)" + of_crops, 0,
      out);
  write_bid_grid(tract.grid, true, out, pass_on);
  out += '\n';
  write_wrapped(
      "Total maximum cash rent bid, by change in price (rows) and yield (columns)" + of_crops, 0,
      out);
  write_bid_grid(tract.grid, false, out, pass_on);
  if (!tract.insurance.empty()) {
    out += '\n';
    write_wrapped(
        "Crop insurance, indemnities less premiums per acre, by change in price (rows) "
        "and yield (columns)" +
            of_crops,
        0, out);
    write_grid(
        tract.grid, [&](std::size_t i) { return tract.grid.cells[i].insurance_per_acre; }, out,
        pass_on);
  }
  if (tract.negotiation) write_rent_grids(tract, out, pass_on);
  if (tract.risk) write_risk(tract, out);
}

// The cells kept of each row beyond the heading's fixed columns: the floor, the band
// and each lease's rent, "-" where a tract has none; shown where any tract has them.
// The tract's name comes after them, last.
constexpr std::size_t negotiation_cells = 2 + lease_kind_count;
constexpr std::size_t after_negotiation = 1;
// After them, with risk terms: the bid's 5th percentile and each lease's chance of
// falling short, a lease's shown where any tract measured it.
std::size_t risk_cells(const OutputShape& shape) {
  return shape.risk ? 1 + lease_kind_count : 0;
}
// Then, where any tract insures a crop, the insurance's net line in dollars ("-" where
// none is insured): the gross returns and the figures after them hold it.
std::size_t insurance_cells(const OutputShape& shape) {
  return shape.insurance ? 1 : 0;
}

OutputWriter::CompareRows::CompareRows(const OutputShape& shape) : shape(shape) {
  std::vector<std::string> head{"tract",       "total acres",  "gross returns",
                                "total costs", "max rent bid", "per acre"};
  if (shape.cushion) head.insert(head.end(), {"cushion bid", "per acre"});
  if (shape.asking_rent) head.insert(head.end(), {"margin/acre", "b-e price", "b-e yield"});
  head.insert(head.end(), {"floor", "band"});
  for (const Lease& lease : lease_table)
    head.emplace_back(lease.line.label);
  if (shape.risk) {
    head.push_back("risk bid p5");
    for (const Lease& lease : lease_table)
      head.push_back("P short " + std::string(lease.line.label));
  }
  if (shape.insurance) head.emplace_back("insurance");
  head.emplace_back("file");
  columns = head.size();
  for (const std::string& cell : head) {
    cells += cell;
    lengths.push_back(static_cast<std::uint32_t>(cell.size()));
  }
}

void OutputWriter::CompareRows::cell(std::string_view text) {
  cells += text;
  lengths.push_back(static_cast<std::uint32_t>(text.size()));
}

void OutputWriter::CompareRows::add(const TractAnalysis& tract) {
  const dialogue::RentBidResult& r = tract.result;
  const std::size_t first = lengths.size();
  cell(title_of(tract));
  cell(cents_text(tract.plan.total_acres));
  cell(money_text(r.gross_returns));
  cell(money_text(r.total_costs));
  cell(money_text(r.max_rent_bid));
  cell(money_text(r.max_rent_bid_per_acre));
  if (shape.cushion && tract.cushion) {
    cell(money_text(tract.cushion->max_rent_bid));
    cell(money_text(tract.cushion->max_rent_bid_per_acre));
  }
  if (shape.asking_rent && tract.asking_rent) {
    cell(money_text(tract.asking_rent->margin_per_acre));
    cell(break_even_or_none(tract.asking_rent->price_change));
    cell(break_even_or_none(tract.asking_rent->yield_change));
  }
  // Every row has the heading's columns (the shape says which figures all have).
  lengths.resize(first + columns - negotiation_cells - risk_cells(shape) - insurance_cells(shape) -
                     after_negotiation,
                 0);
  const auto figure = [](const std::optional<double>& value) {
    return value ? money_text(*value) : std::string("-");
  };
  const std::optional<Negotiation>& n = tract.negotiation;
  if (n && n->floor_per_acre) floors = true;
  cell(n ? figure(n->floor_per_acre) : "-");
  cell(n ? figure(n->band_per_acre) : "-");
  for (std::size_t k = 0; k < lease_kind_count; ++k) {
    const std::optional<double> rent = n ? lease_table[k].rent(n->rents) : std::nullopt;
    if (rent) leases[k] = true;
    cell(figure(rent));
  }
  if (shape.risk) {
    cell(tract.risk ? money_text(tract.risk->bid.p5) : "-");
    for (std::size_t k = 0; k < lease_kind_count; ++k) {
      std::string shown = "-";
      if (tract.risk)
        for (const LeaseRisk& lease : tract.risk->leases)
          if (lease.lease == lease_table[k].kind) {
            shown = fraction_text(lease.probability_short);
            risk_leases[k] = true;
          }
      cell(shown);
    }
  }
  if (shape.insurance) cell(tract.insurance.empty() ? "-" : money_text(r.insurance));
  cell(shown_name(tract.file));
}

void OutputWriter::CompareRows::add_farm(const FarmTotals& farm) {
  const std::size_t first = lengths.size();
  cell("Farm total");
  cell(cents_text(farm.acres));
  cell(money_text(farm.gross_returns));
  cell(money_text(farm.total_costs));
  cell(money_text(farm.max_rent_bid));
  cell(money_text(farm.max_rent_bid_per_acre()));
  if (shape.cushion) {
    cell("-");
    cell("-");
  }
  if (shape.asking_rent) {
    const std::optional<FarmRent>& fixed = farm.rent(LeaseKind::Fixed);
    cell(fixed ? money_text(fixed->margin_per_acre()) : "-");
    cell("-");
    cell("-");
  }
  lengths.resize(first + columns - negotiation_cells - risk_cells(shape) - after_negotiation, 0);
  cell("-");
  cell("-");
  for (const std::optional<FarmRent>& rent : farm.rents)
    cell(rent ? money_text(rent->per_acre()) : "-");
  if (shape.risk)
    for (std::size_t k = 0; k < 1 + lease_kind_count; ++k)
      cell("-");
  cell("");
}

void write_text_farm(const FarmTotals& farm, std::string& out) {
  out += "\nFarm total of " + std::to_string(farm.tracts) +
         (farm.tracts == 1 ? " tract\n" : " tracts\n");
  out += "  Total acres " + cents_text(farm.acres) + ", gross returns " +
         money_text(farm.gross_returns) + ", total costs other than rent " +
         money_text(farm.total_costs) + "\n";
  out += "  Maximum cash rent bid " + money_text(farm.max_rent_bid) + ", " +
         money_text(farm.max_rent_bid_per_acre()) + " per acre\n";
  if (!farm.any_rent()) return;
  out += "Each lease over the tracts that have it; the margin is the bid less the rent\n";
  std::vector<std::vector<std::string>> rows{
      {"lease", "tracts", "acres", "total rent", "per acre", "tenant's margin"}};
  for (const Lease& lease : lease_table)
    if (const std::optional<FarmRent>& rent = farm.rent(lease.kind))
      rows.push_back({std::string(lease.line.label), std::to_string(rent->tracts),
                      cents_text(rent->acres), money_text(rent->total),
                      money_text(rent->per_acre()), money_text(rent->margin_total)});
  write_rows(rows, 2, out);
}

// Columns two blanks apart, the names flush left and the figures flush right, in blocks
// within a line that each begin with the tract; of the floor, the band and the rents
// only those that some tract has.
void OutputWriter::CompareRows::write(std::string& out) const {
  std::vector<bool> shown(columns, true);
  const std::size_t fixed =
      columns - negotiation_cells - risk_cells(shape) - insurance_cells(shape) - after_negotiation;
  shown[fixed] = shown[fixed + 1] = floors;
  for (std::size_t k = 0; k < lease_kind_count; ++k)
    shown[fixed + 2 + k] = leases[k];
  if (shape.risk)
    for (std::size_t k = 0; k < lease_kind_count; ++k)
      shown[fixed + negotiation_cells + 1 + k] = risk_leases[k];
  std::vector<std::size_t> visible;
  for (std::size_t c = 0; c < columns; ++c)
    if (shown[c]) visible.push_back(c);
  // Where each row's cells begin in `cells`, and each cell's width in characters.
  const std::size_t rows = lengths.size() / columns;
  std::vector<std::size_t> row_starts;
  row_starts.reserve(rows);
  std::vector<std::size_t> widths(visible.size(), 0);
  std::size_t at = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    row_starts.push_back(at);
    for (std::size_t c = 0, v = 0; c < columns; ++c) {
      const std::string_view text(cells.data() + at, lengths[row * columns + c]);
      at += text.size();
      if (!shown[c]) continue;
      widths[v] = std::max(widths[v], character_count(text));
      ++v;
    }
  }
  std::vector<bool> left(visible.size(), false);
  left.front() = left.back() = true;  // the tract and the file
  const TextColumns laid = text_columns(std::move(widths), std::move(left), 0);
  write_table(
      laid, rows,
      [&](std::size_t row, std::size_t v) {
        std::size_t start = row_starts[row];
        for (std::size_t c = 0; c < visible[v]; ++c)
          start += lengths[row * columns + c];
        return std::string_view(cells.data() + start, lengths[row * columns + visible[v]]);
      },
      out);
}

void write_text(std::span<const TractAnalysis> tracts, const OutputShape& shape, std::string& out) {
  write_output(OutputFormat::Text, tracts, shape, out);
}

}  // namespace acrewise::whatif
