// The CSV writer: the grid cells of every file, or one row per file.
#include <algorithm>
#include <array>

#include "whatif/writers/csv.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {
namespace {

bool any_risk(std::span<const TractAnalysis> tracts) {
  return std::any_of(tracts.begin(), tracts.end(),
                     [](const TractAnalysis& tract) { return tract.risk.has_value(); });
}

// The risk's columns, appended after the others in the grid's rows and the compare rows
// alike: the terms, the bid's figures, then eight for each lease kind, empty for a
// lease the terms do not give.
constexpr std::array<std::string_view, 8> lease_risk_names{
    "probability_short",  "mean_margin",     "p5_margin",     "p50_margin",
    "expected_shortfall", "owner_mean_rent", "owner_sd_rent", "owner_p5_rent"};
constexpr std::size_t risk_columns = 5 + 4 + lease_kind_count * lease_risk_names.size();

void risk_heads(CsvRows& rows) {
  for (const char* name :
       {"risk_price_sd", "risk_yield_sd", "risk_correlation", "risk_draws", "risk_seed",
        "risk_bid_mean", "risk_bid_p5", "risk_bid_p50", "risk_bid_p95"})
    rows.field(name);
  for (std::size_t k = 0; k < lease_kind_count; ++k)
    for (const std::string_view figure : lease_risk_names)
      rows.field("risk_" + std::string(lease_kind_name(static_cast<LeaseKind>(k))) + "_" +
                 std::string(figure));
}

void risk_fields(const TractAnalysis& tract, CsvRows& rows) {
  if (!tract.risk) {
    for (std::size_t i = 0; i < risk_columns; ++i)
      rows.field(std::string_view());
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
    rows.field(figure);
  for (std::size_t k = 0; k < lease_kind_count; ++k) {
    const auto found =
        std::find_if(risk.leases.begin(), risk.leases.end(),
                     [k](const LeaseRisk& l) { return static_cast<std::size_t>(l.lease) == k; });
    if (found == risk.leases.end()) {
      for (std::size_t i = 0; i < lease_risk_names.size(); ++i)
        rows.field(std::string_view());
      continue;
    }
    for (const double figure : {found->probability_short, found->mean_margin, found->p5_margin,
                                found->p50_margin, found->expected_shortfall,
                                found->owner_mean_rent, found->owner_sd_rent, found->owner_p5_rent})
      rows.field(figure);
  }
}

void write_grid_rows(std::span<const TractAnalysis> tracts, CsvRows& rows) {
  for (const char* name :
       {"file", "price_change", "yield_change", "max_rent_bid", "max_rent_bid_per_acre"})
    rows.field(name);
  const bool risk = any_risk(tracts);
  if (risk) risk_heads(rows);
  rows.end_row();
  for (const TractAnalysis& tract : tracts) {
    for (const GridCell& cell : tract.grid.cells) {
      rows.field(tract.file);
      rows.field(cell.price_change);
      rows.field(cell.yield_change);
      rows.field(cell.max_rent_bid);
      rows.field(cell.max_rent_bid_per_acre);
      if (risk) risk_fields(tract, rows);
      rows.end_row();
    }
  }
}

void write_compare_rows(std::span<const TractAnalysis> tracts, const OutputShape& shape,
                        CsvRows& rows) {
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
  const bool risk = any_risk(tracts);
  if (risk) risk_heads(rows);
  rows.end_row();
  for (const TractAnalysis& tract : tracts) {
    rows.field(tract.file);
    rows.field(static_cast<double>(tract.plan.total_acres));
    rows.field(tract.result.gross_returns);
    rows.field(tract.result.total_costs);
    rows.field(tract.result.max_rent_bid);
    rows.field(tract.result.max_rent_bid_per_acre);
    if (shape.cushion && tract.cushion) {
      rows.field(tract.cushion->max_rent_bid);
      rows.field(tract.cushion->max_rent_bid_per_acre);
    }
    if (shape.asking_rent && tract.asking_rent) {
      rows.field(tract.asking_rent->margin_per_acre);
      rows.field(tract.asking_rent->price_change);
      rows.field(tract.asking_rent->yield_change);
    }
    if (risk) risk_fields(tract, rows);
    rows.end_row();
  }
}

}  // namespace

void write_csv(std::span<const TractAnalysis> tracts, const OutputShape& shape, std::string& out) {
  CsvRows rows(out);
  switch (shape.layout) {
    case Layout::Grids:
      write_grid_rows(tracts, rows);
      return;
    case Layout::Compare:
      write_compare_rows(tracts, shape, rows);
      return;
  }
}

}  // namespace acrewise::whatif
