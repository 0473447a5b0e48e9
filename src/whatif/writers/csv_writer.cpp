// The CSV writer: the grid cells of every file, or one row per file.
#include "whatif/writers/csv.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {
namespace {

// The crops named as the headings name them: empty for every crop.
void write_grid_rows(std::span<const TractAnalysis> tracts, CsvRows& rows) {
  for (const char* name : {"file", "price_change", "yield_change", "max_rent_bid",
                           "max_rent_bid_per_acre", "changed_crops"})
    rows.field(name);
  rows.end_row();
  for (const TractAnalysis& tract : tracts) {
    const std::string crops = changed_crops_text(tract);
    for (const GridCell& cell : tract.grid.cells) {
      rows.field(tract.file);
      rows.percent(cell.price_change);
      rows.percent(cell.yield_change);
      rows.money(cell.max_rent_bid);
      rows.money(cell.max_rent_bid_per_acre);
      rows.field(crops);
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
  rows.field("changed_crops");
  rows.end_row();
  for (const TractAnalysis& tract : tracts) {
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
    }
    rows.field(changed_crops_text(tract));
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
