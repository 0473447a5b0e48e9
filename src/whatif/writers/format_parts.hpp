#pragma once
// The pieces each format writes per file, for the streaming writers of output.cpp;
// the writers' own header: outside them, output.hpp.

#include <array>
#include <string>
#include <string_view>

#include "whatif/writers/output.hpp"

namespace acrewise::whatif {

// How many of a grid's cells the CSV and JSON writers write between calls of pass_on
// (the text writer: how many lines).
inline constexpr std::size_t cells_between_passes = 1024;

// Text: one file's figures and grids.
void write_text_tract(const TractAnalysis& tract, std::string& out, const PassOn& pass_on = {});

// Text: the compare table's rows, kept as their cells' text until the widths are known.
struct OutputWriter::CompareRows {
  explicit CompareRows(const OutputShape& shape);
  void add(const TractAnalysis& tract);
  // The farm's row, last: per acre of the farm, each lease's per acre of its tracts.
  void add_farm(const FarmTotals& farm);
  void write(std::string& out) const;
  void cell(std::string_view text);

  OutputShape shape;
  std::size_t columns = 0;
  std::string cells;                                 // every cell's text, one after the other
  std::vector<std::uint32_t> lengths;                // of each cell, `columns` to a row
  bool floors = false;                               // some tract has the owner's floor
  std::array<bool, lease_kind_count> leases{};       // some tract has that lease's rent
  std::array<bool, lease_kind_count> risk_leases{};  // some tract measured that lease's risk
};

// Text: the farm's totals, after the compare table.
void write_text_farm(const FarmTotals& farm, std::string& out);

// CSV: the heading row, then the rows of one file; the farm's row last.
void write_csv_heading(const OutputShape& shape, std::string& out);
void write_csv_tract(const TractAnalysis& tract, const OutputShape& shape, std::string& out,
                     const PassOn& pass_on = {});
void write_csv_farm(const FarmTotals& farm, const OutputShape& shape, std::string& out);

// JSON: one file's object, indented as an element of the top array, without a comma.
void write_json_tract(const TractAnalysis& tract, std::string& out, const PassOn& pass_on = {});
// JSON: the farm's member of the top object, after its tracts ("farm": {...}).
void write_json_farm(const FarmTotals& farm, std::string& out);
// JSON: a double as nlohmann/json writes it.
void append_json_number(double value, std::string& out);
// JSON: one finding's object, the same way.
void write_json_finding(std::string_view file, const Finding& finding, std::string& out);

}  // namespace acrewise::whatif
