// The CSV writer: the grid cells of every file, or one row per file.
#include "whatif/writers/csv.hpp"
#include "whatif/writers/format_parts.hpp"

namespace acrewise::whatif {

void write_csv_heading(const OutputShape& shape, std::string& out) {
  CsvRows rows(out);
  if (shape.layout == Layout::Grids) {
    for (const char* name :
         {"file", "price_change", "yield_change", "max_rent_bid", "max_rent_bid_per_acre"})
      rows.field(name);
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
  rows.end_row();
}

void write_csv_tract(const TractAnalysis& tract, const OutputShape& shape, std::string& out) {
  CsvRows rows(out);
  if (shape.layout == Layout::Grids) {
    for (const GridCell& cell : tract.grid.cells) {
      rows.field(tract.file);
      rows.field(cell.price_change);
      rows.field(cell.yield_change);
      rows.field(cell.max_rent_bid);
      rows.field(cell.max_rent_bid_per_acre);
      rows.end_row();
    }
    return;
  }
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
  rows.end_row();
}

void write_csv(std::span<const TractAnalysis> tracts, const OutputShape& shape, std::string& out) {
  write_output(OutputFormat::Csv, tracts, shape, out);
}

}  // namespace acrewise::whatif
