// The CSV writer: the grid cells of every file, or one row per file.
#include <algorithm>
#include <array>
#include <string>

#include "whatif/writers/csv.hpp"
#include "whatif/writers/format_parts.hpp"

namespace acrewise::whatif {
namespace {

// Both sides of the rent's columns, appended after the others: the same names in the
// grid's rows and the compare rows, then each lease's rent and the tenant's margin.
void lease_heads(std::string_view suffix, CsvRows& rows) {
  for (const Lease& lease : lease_table)
    rows.field(std::string(lease.line.key) + "_rent");
  for (const Lease& lease : lease_table)
    rows.field(std::string(lease.line.key) + std::string(suffix));
}

void rent_fields(const Rents& rents,
                 const std::array<std::optional<double>, lease_kind_count>& margins,
                 CsvRows& rows) {
  for (const Lease& lease : lease_table)
    rows.money(lease.rent(rents));
  for (const std::optional<double>& margin : margins)
    rows.money(margin);
}

// A column of what set the rent for each lease whose rent one of several terms sets.
std::size_t binds_columns() {
  return static_cast<std::size_t>(std::count_if(lease_table.begin(), lease_table.end(),
                                                [](const Lease& lease) { return lease.binds; }));
}

void empty_fields(std::size_t count, CsvRows& rows) {
  for (std::size_t i = 0; i < count; ++i)
    rows.field(std::string_view());
}

// revenue_per_acre, floor_per_acre, the rents and the margins.
constexpr std::size_t grid_lease_columns = 2 + 2 * lease_kind_count;

// The risk's columns, appended after the others in the grid's rows and the compare rows
// alike: the terms, the bid's figures, then eight for each lease kind, empty for a
// lease the terms do not give.
constexpr std::array<std::string_view, 8> lease_risk_names{
    "probability_short",  "mean_margin",     "p5_margin",     "p50_margin",
    "expected_shortfall", "owner_mean_rent", "owner_sd_rent", "owner_p5_rent"};
// Five terms, four figures of the bid, then eight per lease: with four leases 5 + 4 + 4 * 8 = 41.
// It must change together with risk_heads and risk_fields, or rows without risk figures shift
// against the heading.
constexpr std::size_t risk_columns = 5 + 4 + lease_kind_count * lease_risk_names.size();

void risk_heads(CsvRows& rows) {
  for (const char* name :
       {"risk_price_sd", "risk_yield_sd", "risk_correlation", "risk_draws", "risk_seed",
        "risk_bid_mean", "risk_bid_p5", "risk_bid_p50", "risk_bid_p95"})
    rows.field(name);
  for (const Lease& lease : lease_table)
    for (const std::string_view figure : lease_risk_names)
      rows.field("risk_" + std::string(lease.line.key) + "_" + std::string(figure));
}

void risk_fields(const TractAnalysis& tract, CsvRows& rows) {
  if (!tract.risk) {
    empty_fields(risk_columns, rows);
    return;
  }
  const RiskFigures& risk = *tract.risk;
  rows.field(risk.terms.price_sd);
  rows.field(risk.terms.yield_sd);
  rows.field(risk.terms.correlation);
  // Whole numbers as digits: a seed above 2^53 would not survive a double.
  rows.field(std::to_string(risk.terms.draws));
  rows.field(std::to_string(risk.terms.seed));
  for (const double figure : {risk.bid.mean, risk.bid.p5, risk.bid.p50, risk.bid.p95})
    rows.money(figure);
  for (const Lease& lease : lease_table) {
    const auto found = std::find_if(risk.leases.begin(), risk.leases.end(),
                                    [&](const LeaseRisk& l) { return l.lease == lease.kind; });
    if (found == risk.leases.end()) {
      empty_fields(lease_risk_names.size(), rows);
      continue;
    }
    // The probability in full (a count of draws over their number), the money to the cent.
    rows.field(found->probability_short);
    for (const double figure :
         {found->mean_margin, found->p5_margin, found->p50_margin, found->expected_shortfall,
          found->owner_mean_rent, found->owner_sd_rent, found->owner_p5_rent})
      rows.money(figure);
  }
}

// Where any file has terms, a column for each term and for the revenue basis of each
// rent taken of a revenue, after the tract's name.
bool terms_columns(const OutputShape& shape) {
  return shape.asking_rent || shape.negotiation;
}

void terms_heads(CsvRows& rows) {
  for (const TermField& term : term_fields)
    rows.field(term.column);
  for (const Lease& lease : lease_table)
    if (!lease.constant) rows.field(std::string(lease.line.key) + "_revenue_basis");
}

std::size_t terms_column_count() {
  return term_fields.size() + static_cast<std::size_t>(std::count_if(
                                  lease_table.begin(), lease_table.end(),
                                  [](const Lease& lease) { return !lease.constant; }));
}

// The terms as given, the numbers as written; empty where not given.
void terms_fields(const LeaseTerms& terms, CsvRows& rows) {
  for (const TermField& term : term_fields) {
    const std::optional<double> value = term.value(terms);
    if (term.flag && value) {
      rows.field(*value != 0 ? "true" : "false");
    } else {
      rows.field(value);
    }
  }
  for (const Lease& lease : lease_table) {
    if (lease.constant) continue;
    const std::optional<RevenueBasis> basis = lease.revenue_basis(terms);
    rows.field(basis ? revenue_basis_key(*basis) : std::string_view());
  }
}

// The names after everything else: the tract's operator, landowner and location.
void names_heads(CsvRows& rows) {
  for (const char* name : {"operator", "landowner", "location"})
    rows.field(name);
}

void names_fields(const TractAnalysis& tract, CsvRows& rows) {
  for (const std::optional<std::string>* name :
       {&tract.operator_name, &tract.landowner, &tract.location})
    rows.field(name->has_value() ? std::string_view(**name) : std::string_view());
}

// What follows the tract's name in every row: the terms where asked, then the names.
void after_tract_heads(const OutputShape& shape, CsvRows& rows) {
  if (terms_columns(shape)) terms_heads(rows);
  names_heads(rows);
}

void after_tract_fields(const TractAnalysis& tract, const OutputShape& shape, CsvRows& rows) {
  if (terms_columns(shape)) terms_fields(tract.terms, rows);
  names_fields(tract, rows);
}

// The risk's columns added after the tract's name: the correlations between the crops,
// then each lease's standard error of its probability.
void later_risk_heads(CsvRows& rows) {
  rows.field("risk_price_correlation");
  rows.field("risk_yield_correlation");
  for (const Lease& lease : lease_table)
    rows.field("risk_" + std::string(lease.line.key) + "_probability_short_se");
}

constexpr std::size_t later_risk_columns = 2 + lease_kind_count;

void later_risk_fields(const TractAnalysis& tract, CsvRows& rows) {
  if (!tract.risk) {
    empty_fields(later_risk_columns, rows);
    return;
  }
  const RiskFigures& risk = *tract.risk;
  rows.field(risk.terms.price_correlation);
  rows.field(risk.terms.yield_correlation);
  for (const Lease& lease : lease_table) {
    const auto found = std::find_if(risk.leases.begin(), risk.leases.end(),
                                    [&](const LeaseRisk& l) { return l.lease == lease.kind; });
    if (found == risk.leases.end())
      rows.field(std::string_view());
    else
      rows.field(found->probability_short_se);
  }
}

// The farm's columns, after the others of the compare rows: each lease's rent and the
// tenant's margin in dollars, a tract's and the farm's over the tracts that have it.
void farm_heads(CsvRows& rows) {
  for (const Lease& lease : lease_table) {
    rows.field(std::string(lease.line.key) + "_rent_total");
    rows.field(std::string(lease.line.key) + "_margin_total");
  }
}

void farm_fields(const FarmTotals& farm, CsvRows& rows) {
  for (const std::optional<FarmRent>& rent : farm.rents) {
    rows.money(rent ? std::optional(rent->total) : std::nullopt);
    rows.money(rent ? std::optional(rent->margin_total) : std::nullopt);
  }
}

// The crop insurance's columns, after those: the net line per acre of each grid cell,
// or of the file's base case (with its dollars before it) in the compare rows; with
// risk figures, what the insurance paid over the draws, and the bid and every lease
// again from the same draws without it.
void insurance_heads(const OutputShape& shape, CsvRows& rows) {
  if (shape.layout == Layout::Compare) rows.field("insurance");
  rows.field("insurance_per_acre");
  if (!shape.risk) return;
  rows.field("risk_insurance_mean_indemnity_per_acre");
  rows.field("risk_insurance_probability_pays");
  for (const char* name : {"mean", "p5", "p50", "p95"})
    rows.field(std::string("risk_without_insurance_bid_") + name);
  for (const Lease& lease : lease_table) {
    const std::string prefix = "risk_without_insurance_" + std::string(lease.line.key) + "_";
    rows.field(prefix + "probability_short");
    rows.field(prefix + "probability_short_se");
    for (const std::string_view figure : lease_risk_names)
      if (figure != "probability_short") rows.field(prefix + std::string(figure));
  }
}

// As many as insurance_heads writes.
std::size_t insurance_columns(const OutputShape& shape) {
  return (shape.layout == Layout::Compare ? 2 : 1) +
         (shape.risk ? 2 + 4 + lease_kind_count * (lease_risk_names.size() + 1) : 0);
}

void insurance_fields(const TractAnalysis& tract, const OutputShape& shape,
                      std::optional<double> per_acre, CsvRows& rows) {
  const bool insured = !tract.insurance.empty();
  if (shape.layout == Layout::Compare) {
    if (insured)
      rows.money(tract.result.insurance);
    else
      rows.field(std::string_view());
  }
  rows.money(insured ? per_acre : std::nullopt);
  if (!shape.risk) return;
  const std::optional<RiskSet>& bare = tract.risk ? tract.risk->without_insurance : std::nullopt;
  if (!bare) {
    empty_fields(2 + 4 + lease_kind_count * (lease_risk_names.size() + 1), rows);
    return;
  }
  rows.money(tract.risk->insurance->mean_indemnity_per_acre);
  rows.field(tract.risk->insurance->probability_pays);
  for (const double figure : {bare->bid.mean, bare->bid.p5, bare->bid.p50, bare->bid.p95})
    rows.money(figure);
  for (const Lease& lease : lease_table) {
    const auto found = std::find_if(bare->leases.begin(), bare->leases.end(),
                                    [&](const LeaseRisk& l) { return l.lease == lease.kind; });
    if (found == bare->leases.end()) {
      empty_fields(lease_risk_names.size() + 1, rows);
      continue;
    }
    rows.field(found->probability_short);
    rows.field(found->probability_short_se);
    for (const double figure :
         {found->mean_margin, found->p5_margin, found->p50_margin, found->expected_shortfall,
          found->owner_mean_rent, found->owner_sd_rent, found->owner_p5_rent})
      rows.money(figure);
  }
}

}  // namespace

// The crops changed last, named as the headings name them: empty for every crop.
void write_csv_heading(const OutputShape& shape, std::string& out) {
  CsvRows rows(out);
  if (shape.layout == Layout::Grids) {
    for (const char* name :
         {"file", "price_change", "yield_change", "max_rent_bid", "max_rent_bid_per_acre"})
      rows.field(name);
    if (shape.negotiation) {
      rows.field("revenue_per_acre");
      rows.field("floor_per_acre");
      lease_heads("_margin", rows);
    }
    rows.field("changed_crops");
    if (shape.risk) risk_heads(rows);
    rows.field("tract");
    if (shape.risk) later_risk_heads(rows);
    after_tract_heads(shape, rows);
    if (shape.insurance) insurance_heads(shape, rows);
    rows.end_row();
    return;
  }
  for (const char* name : {"file", "total_acres", "gross_returns", "total_costs", "max_rent_bid",
                           "max_rent_bid_per_acre"})
    rows.field(name);
  if (shape.cushion) {
    rows.field("cushion_max_rent_bid");
    rows.field("cushion_max_rent_bid_per_acre");
  }
  if (shape.asking_rent) {
    rows.field("margin_per_acre");
    rows.field("break_even_price_change");
    rows.field("break_even_yield_change");
  }
  if (shape.negotiation) {
    for (const char* name : {"revenue_per_acre", "floor_per_acre", "band_per_acre",
                             "gross_return_on_value_pct", "net_return_on_value_pct"})
      rows.field(name);
    lease_heads("_margin", rows);
    for (const Lease& lease : lease_table)
      if (lease.binds) rows.field(std::string(lease.line.key) + "_binds");
    for (const Lease& lease : lease_table)
      rows.field(std::string(lease.line.key) + "_in_band");
  }
  rows.field("changed_crops");
  if (shape.risk) risk_heads(rows);
  rows.field("tract");
  if (shape.farm) farm_heads(rows);
  if (shape.risk) later_risk_heads(rows);
  after_tract_heads(shape, rows);
  if (shape.insurance) insurance_heads(shape, rows);
  rows.end_row();
}

void write_csv_tract(const TractAnalysis& tract, const OutputShape& shape, std::string& out,
                     const PassOn& pass_on) {
  CsvRows rows(out);
  const bool leases = shape.negotiation;
  if (shape.layout == Layout::Grids) {
    const std::string crops = changed_crops_text(tract);
    for (std::size_t i = 0; i < tract.grid.cells.size(); ++i) {
      const GridCell& cell = tract.grid.cells[i];
      rows.field(tract.file);
      rows.percent(cell.price_change);
      rows.percent(cell.yield_change);
      rows.money(cell.max_rent_bid);
      rows.money(cell.max_rent_bid_per_acre);
      if (leases && tract.negotiation) {
        const RentCell& rents = tract.rent_cells[i];
        rows.money(rents.rents.revenue_per_acre);
        rows.money(tract.negotiation->floor_per_acre);
        rent_fields(rents.rents, rents.margins, rows);
      } else if (leases) {
        empty_fields(grid_lease_columns, rows);
      }
      rows.field(crops);
      if (shape.risk) risk_fields(tract, rows);
      rows.field(tract.name);
      if (shape.risk) later_risk_fields(tract, rows);
      after_tract_fields(tract, shape, rows);
      if (shape.insurance) insurance_fields(tract, shape, cell.insurance_per_acre, rows);
      rows.end_row();
      if (pass_on && i % cells_between_passes == cells_between_passes - 1) pass_on(out);
    }
    return;
  }
  rows.field(tract.file);
  rows.money(static_cast<double>(tract.plan.total_acres));
  rows.money(tract.result.gross_returns);
  rows.money(tract.result.total_costs);
  rows.money(tract.result.max_rent_bid);
  rows.money(tract.result.max_rent_bid_per_acre);
  if (shape.cushion && tract.cushion) {
    rows.money(tract.cushion->max_rent_bid);
    rows.money(tract.cushion->max_rent_bid_per_acre);
  }
  if (shape.asking_rent && tract.asking_rent) {
    rows.money(tract.asking_rent->margin_per_acre);
    rows.percent(tract.asking_rent->price_change);
    rows.percent(tract.asking_rent->yield_change);
  } else if (shape.asking_rent) {
    empty_fields(3, rows);  // a tract file without the asking rent that another gives
  }
  if (leases && tract.negotiation) {
    const Negotiation& n = *tract.negotiation;
    rows.money(n.revenue_per_acre);
    rows.money(n.floor_per_acre);
    rows.money(n.band_per_acre);
    rows.tenths(n.gross_return_on_value_pct);
    rows.tenths(n.net_return_on_value_pct);
    std::array<std::optional<double>, lease_kind_count> margins{};
    std::array<std::string_view, lease_kind_count> in_band{};
    for (const RentMethod& method : n.methods) {
      const auto at = static_cast<std::size_t>(method.lease);
      margins[at] = method.margin;
      if (method.inside_band) in_band[at] = *method.inside_band ? "yes" : "no";
    }
    rent_fields(n.rents, margins, rows);
    for (const Lease& lease : lease_table)
      if (lease.binds) rows.field(lease.binds(n.rents).value_or(std::string_view()));
    for (const std::string_view band : in_band)
      rows.field(band);
  } else if (leases) {
    empty_fields(5 + 2 * lease_kind_count + binds_columns() + lease_kind_count, rows);
  }
  rows.field(changed_crops_text(tract));
  if (shape.risk) risk_fields(tract, rows);
  rows.field(tract.name);
  if (shape.farm) {
    FarmTotals alone;
    add_tract(alone, tract);
    farm_fields(alone, rows);
  }
  if (shape.risk) later_risk_fields(tract, rows);
  after_tract_fields(tract, shape, rows);
  if (shape.insurance) insurance_fields(tract, shape, tract.insurance_per_acre, rows);
  rows.end_row();
}

// Per acre of the farm, each lease's per acre of its tracts; what a farm has no one
// figure of (the break-even changes, the floor, the terms) empty.
void write_csv_farm(const FarmTotals& farm, const OutputShape& shape, std::string& out) {
  CsvRows rows(out);
  rows.field(std::string_view());
  rows.money(farm.acres);
  rows.money(farm.gross_returns);
  rows.money(farm.total_costs);
  rows.money(farm.max_rent_bid);
  rows.money(farm.max_rent_bid_per_acre());
  if (shape.cushion) empty_fields(2, rows);
  if (shape.asking_rent) {
    const std::optional<FarmRent>& fixed = farm.rent(LeaseKind::Fixed);
    rows.money(fixed ? std::optional(fixed->margin_per_acre()) : std::nullopt);
    empty_fields(2, rows);
  }
  if (shape.negotiation) {
    empty_fields(5, rows);
    for (const std::optional<FarmRent>& rent : farm.rents)
      rows.money(rent ? std::optional(rent->per_acre()) : std::nullopt);
    for (const std::optional<FarmRent>& rent : farm.rents)
      rows.money(rent ? std::optional(rent->margin_per_acre()) : std::nullopt);
    empty_fields(binds_columns() + lease_kind_count, rows);
  }
  rows.field(std::string_view());
  if (shape.risk) empty_fields(risk_columns, rows);
  rows.field("Farm total");
  farm_fields(farm, rows);
  if (shape.risk) empty_fields(later_risk_columns, rows);
  // No terms and no names of its own.
  if (terms_columns(shape)) empty_fields(terms_column_count(), rows);
  empty_fields(3, rows);
  if (shape.insurance) empty_fields(insurance_columns(shape), rows);
  rows.end_row();
}

// Goes through the same write_output as write_json, but hands on the shape, because here it
// decides which columns there are.
void write_csv(std::span<const TractAnalysis> tracts, const OutputShape& shape, std::string& out) {
  write_output(OutputFormat::Csv, tracts, shape, out);
}

}  // namespace acrewise::whatif
