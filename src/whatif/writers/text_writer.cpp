// The text writer: aligned tables for a terminal, money to two decimals rounded as
// the analysis report rounds it.
#include <algorithm>
#include <array>
#include <vector>

#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/name_text.hpp"
#include "whatif/analysis/negotiation_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/writers/format_parts.hpp"

namespace acrewise::whatif {
namespace {

// Rows of cells written in columns two blanks apart, flush right; the first column
// flush left when it holds names.
class Table {
 public:
  explicit Table(bool names_first) : names_first_(names_first) {}

  void row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

  void write(std::string& out) const {
    std::vector<std::size_t> widths;
    for (const auto& cells : rows_) {
      widths.resize(std::max(widths.size(), cells.size()));
      for (std::size_t i = 0; i < cells.size(); ++i)
        widths[i] = std::max(widths[i], cells[i].size());
    }
    for (const auto& cells : rows_) {
      std::string line;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string padding(widths[i] - cells[i].size(), ' ');
        if (i > 0) line += "  ";
        line += i == 0 && names_first_ ? cells[i] + padding : padding + cells[i];
      }
      line.erase(line.find_last_not_of(' ') + 1);
      out += line;
      out += '\n';
    }
  }

 private:
  bool names_first_;
  std::vector<std::vector<std::string>> rows_;
};

std::string break_even_or_none(const std::optional<double>& change) {
  return change ? break_even_text(*change) : "none";
}

void write_grid(const Grid& grid, bool per_acre, std::string& out) {
  Table table(false);
  std::vector<std::string> head{"price \\ yield"};
  for (const double yield : grid.yield_changes)
    head.push_back(percent_text(yield));
  table.row(std::move(head));
  for (std::size_t p = 0; p < grid.price_changes.size(); ++p) {
    std::vector<std::string> cells{percent_text(grid.price_changes[p])};
    for (std::size_t y = 0; y < grid.yield_changes.size(); ++y) {
      const GridCell& cell = grid.at(p, y);
      cells.push_back(money_text(per_acre ? cell.max_rent_bid_per_acre : cell.max_rent_bid));
    }
    table.row(std::move(cells));
  }
  table.write(out);
}

// A table of named rows, set in two blanks as the figures' lines are.
void write_rows(const std::vector<std::vector<std::string>>& rows, std::string& out) {
  Table table(true);
  for (const auto& cells : rows)
    table.row(cells);
  std::string text;
  table.write(text);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start) + 1;
    out += "  ";
    out.append(text, start, end - start);
    start = end;
  }
}

// A grid of per-acre figures, one per cell of `grid`, as the bid's grids are laid out.
template <class Figure>
void write_figure_grid(const Grid& grid, Figure figure, std::string& out) {
  Table table(false);
  std::vector<std::string> head{"price \\ yield"};
  for (const double yield : grid.yield_changes)
    head.push_back(percent_text(yield));
  table.row(std::move(head));
  for (std::size_t p = 0; p < grid.price_changes.size(); ++p) {
    std::vector<std::string> cells{percent_text(grid.price_changes[p])};
    for (std::size_t y = 0; y < grid.yield_changes.size(); ++y) {
      const std::optional<double> value = figure(p * grid.yield_changes.size() + y);
      cells.push_back(value ? money_text(*value) : "-");
    }
    table.row(std::move(cells));
  }
  table.write(out);
}

// What the grids' headings and the break-even changes add: the crops changed, when
// not every one is (a lender reads a price change as every crop's unless told).
std::string of_crops_text(const TractAnalysis& tract) {
  if (tract.every_crop_changed) return "";
  return tract.changed_crops.empty() ? ", no crop changed"
                                     : " of " + changed_crops_text(tract) + " only";
}

void write_negotiation(const TractAnalysis& tract, std::string& out) {
  const Negotiation& n = *tract.negotiation;
  out += "\nBoth sides of the rent\n";
  for (const std::string& line : negotiation_lines(n, tract.terms))
    out.append("  ").append(line).append("\n");
  for (const std::string& item : term_items(tract.terms))
    out.append("  Terms: ").append(item).append("\n");
  out += "\nRent methods, per acre\n";
  write_rows(rent_method_rows(n), out);
  for (const BreakEven& rent : n.break_even) {
    out.append("\n").append(break_even_heading(rent)).append("\n");
    out.append("  ").append(break_even_changes(rent, of_crops_text(tract))).append("\n");
    write_rows(break_even_rows(rent, tract.plan), out);
  }
}

// The moving rents' grids, then the tenant's margin under every lease given.
void write_rent_grids(const TractAnalysis& tract, std::string& out) {
  const Rents& base = tract.negotiation->rents;
  const std::string by = " per acre, by change in price (rows) and yield (columns)\n";
  for (const Lease& lease : lease_table) {
    if (lease.constant || !lease.rent(base)) continue;
    out.append("\n").append(capitalised(lease.line.label)).append(" rent").append(by);
    write_figure_grid(
        tract.grid, [&](std::size_t i) { return lease.rent(tract.rent_cells[i].rents); }, out);
  }
  for (const Lease& lease : lease_table) {
    if (!lease.rent(base)) continue;
    out.append("\nTenant's margin under the ").append(lease.line.label).append(" rent").append(by);
    const auto k = static_cast<std::size_t>(lease.kind);
    write_figure_grid(
        tract.grid, [&](std::size_t i) { return tract.rent_cells[i].margins[k]; }, out);
  }
}

// What heads a file's output and names its compare row: a tract file's tract name,
// an answer file's name as given.
std::string title_of(const TractAnalysis& tract) {
  return tract.name == tract.file ? shown_name(tract.file) : tract.name;
}

// A tract file's file and its other names, under the tract's name.
void write_names(const TractAnalysis& tract, std::string& out) {
  if (tract.name == tract.file && !tract.operator_name && !tract.landowner && !tract.location)
    return;
  out += "  File " + shown_name(tract.file);
  for (const auto& [what, name] : {std::pair{"operator", &tract.operator_name},
                                   {"landowner", &tract.landowner},
                                   {"location", &tract.location}})
    if (*name) out += std::string(", ") + what + " " + **name;
  out += "\n";
}

// Each crop with its kind, which picks its labor hours, deficiency and diversion rates.
void write_crops(const dialogue::FarmPlan& plan, std::string& out) {
  for (std::int16_t i = 0; i < plan.crop_count; ++i) {
    const dialogue::Crop& crop = plan.crops[static_cast<std::size_t>(i)];
    out += "  Crop " + trimmed_crop_name(crop) + ": " + std::string(crop_kind_key(crop.kind)) +
           ", " + plan_value_text(crop.acres) + " acres, " +
           plan_value_text(plan.labor_hours_per_acre[crop.kind]) + " labor hours per acre\n";
  }
}

// "12.50%": a fraction as a percentage to two decimals.
std::string fraction_text(double fraction) {
  return money_text(fraction * 100) + "%";
}

// What the draws assumed, in one line: the terms, and the crops they moved.
std::string risk_terms_text(const TractAnalysis& tract) {
  const RiskTerms& t = tract.risk->terms;
  const std::string crops = tract.every_crop_changed ? "every crop" : changed_crops_text(tract);
  return std::to_string(t.draws) + " draws, seed " + std::to_string(t.seed) + ": price sd " +
         exact_text(t.price_sd) + "%, yield sd " + exact_text(t.yield_sd) + "%, correlation " +
         exact_text(t.correlation) + ", applied to " + crops;
}

void write_risk(const TractAnalysis& tract, std::string& out) {
  const RiskFigures& risk = *tract.risk;
  out += "\nRisk over " + risk_terms_text(tract) + "\n";
  out += "  Bid per acre: mean " + money_text(risk.bid.mean) + ", 5th percentile " +
         money_text(risk.bid.p5) + ", median " + money_text(risk.bid.p50) + ", 95th percentile " +
         money_text(risk.bid.p95) + "\n";
  if (risk.leases.empty()) {
    out += "  No lease terms: no rent to measure against the bid\n";
    return;
  }
  out += "Per acre; the margin is the bid less the rent, short when the rent is above the bid\n";
  Table table(true);
  table.row({"lease", "P(short)", "mean margin", "5th pct margin", "median margin",
             "exp. shortfall", "owner mean rent", "owner sd", "owner 5th pct"});
  for (const LeaseRisk& lease : risk.leases)
    table.row({std::string(whatif::lease(lease.lease).line.label),
               fraction_text(lease.probability_short), money_text(lease.mean_margin),
               money_text(lease.p5_margin), money_text(lease.p50_margin),
               money_text(lease.expected_shortfall), money_text(lease.owner_mean_rent),
               money_text(lease.owner_sd_rent), money_text(lease.owner_p5_rent)});
  table.write(out);
}

}  // namespace

void write_text_tract(const TractAnalysis& tract, std::string& out) {
  const dialogue::RentBidResult& r = tract.result;
  out += title_of(tract) + "\n";
  write_names(tract, out);
  write_crops(tract.plan, out);
  out += "  Total acres " + money_text(tract.plan.total_acres) + ", gross returns " +
         money_text(r.gross_returns) + ", total costs other than rent " +
         money_text(r.total_costs) + "\n";
  if (r.other_payments != 0)
    out += "  Other payments in the gross returns " + money_text(r.other_payments) + "\n";
  out += "  Maximum cash rent bid " + money_text(r.max_rent_bid) + ", " +
         money_text(r.max_rent_bid_per_acre) + " per acre\n";
  if (tract.asking_rent) {
    const AskingRent& a = *tract.asking_rent;
    out += "  Asking rent " + money_text(a.rent_per_acre) + " per acre: margin " +
           money_text(a.margin_per_acre) + " per acre\n";
    out += "  Break-even change in price " + break_even_or_none(a.price_change) + ", in yield " +
           break_even_or_none(a.yield_change) + "\n";
  }
  if (tract.cushion) {
    const Cushion& c = *tract.cushion;
    out += "  With a cushion of " + exact_text(c.percent) + "%" + " of gross returns: bid " +
           money_text(c.max_rent_bid) + ", " + money_text(c.max_rent_bid_per_acre) + " per acre\n";
  }
  if (tract.negotiation) write_negotiation(tract, out);
  const std::string of_crops = of_crops_text(tract);
  out += "\nMaximum cash rent bid per acre, by change in price (rows) and yield (columns)" +
         of_crops + "\n";
  write_grid(tract.grid, true, out);
  out += "\nTotal maximum cash rent bid, by change in price (rows) and yield (columns)" + of_crops +
         "\n";
  write_grid(tract.grid, false, out);
  if (tract.negotiation) write_rent_grids(tract, out);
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

OutputWriter::CompareRows::CompareRows(const OutputShape& shape) : shape(shape) {
  std::vector<std::string> head{"file",        "total acres",  "gross returns",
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
  head.emplace_back("tract");
  columns = head.size();
  for (const std::string& cell : head) {
    cells += cell;
    lengths.push_back(static_cast<std::uint32_t>(cell.size()));
  }
}

void OutputWriter::CompareRows::add(const TractAnalysis& tract) {
  const dialogue::RentBidResult& r = tract.result;
  const std::size_t first = lengths.size();
  const auto cell = [&](const std::string& text) {
    cells += text;
    lengths.push_back(static_cast<std::uint32_t>(text.size()));
  };
  cell(shown_name(tract.file));
  cell(money_text(tract.plan.total_acres));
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
  lengths.resize(first + columns - negotiation_cells - risk_cells(shape) - after_negotiation, 0);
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
  cell(title_of(tract));
}

// Columns two blanks apart, the names flush left and the figures flush right; of the
// floor, the band and the rents only those that some tract has.
void OutputWriter::CompareRows::write(std::string& out) const {
  std::vector<bool> shown(columns, true);
  const std::size_t fixed = columns - negotiation_cells - risk_cells(shape) - after_negotiation;
  shown[fixed] = shown[fixed + 1] = floors;
  for (std::size_t k = 0; k < lease_kind_count; ++k)
    shown[fixed + 2 + k] = leases[k];
  if (shape.risk)
    for (std::size_t k = 0; k < lease_kind_count; ++k)
      shown[fixed + negotiation_cells + 1 + k] = risk_leases[k];
  std::vector<std::size_t> widths(columns, 0);
  for (std::size_t i = 0; i < lengths.size(); ++i)
    widths[i % columns] = std::max<std::size_t>(widths[i % columns], lengths[i]);
  std::size_t at = 0;
  std::string line;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const std::size_t column = i % columns;
    const std::string_view text(cells.data() + at, lengths[i]);
    at += lengths[i];
    if (shown[column]) {
      const std::size_t padding = widths[column] - text.size();
      if (column > 0) line += "  ";
      if (column == 0 || column + 1 == columns) {  // the names
        line += text;
        line.append(padding, ' ');
      } else {
        line.append(padding, ' ');
        line += text;
      }
    }
    if (column + 1 == columns) {
      line.erase(line.find_last_not_of(' ') + 1);
      out += line;
      out += '\n';
      line.clear();
    }
  }
}

void write_text(std::span<const TractAnalysis> tracts, const OutputShape& shape, std::string& out) {
  write_output(OutputFormat::Text, tracts, shape, out);
}

}  // namespace acrewise::whatif
