#pragma once
// The what-if outputs: one writer per format, each taking the analyses of the files
// that could be used, in the order the files were given, and appending its text.

#include <cstdint>
#include <span>
#include <string>

#include "whatif/analysis/analysis.hpp"
#include "whatif/check/check.hpp"

namespace acrewise::whatif {

enum class OutputFormat : std::uint8_t { Text, Csv, Json };

// One grid per file, or one row per file (--compare).
enum class Layout : std::uint8_t { Grids, Compare };

// How the analyses are laid out, and which optional figures were asked for: every
// analysis has them exactly then, and the compare rows have their columns then.
struct OutputShape {
  Layout layout = Layout::Grids;
  bool asking_rent = false;
  bool cushion = false;
};

// Aligned tables for a terminal, money to two decimals as the report shows it.
void write_text(std::span<const TractAnalysis> tracts, const OutputShape& shape, std::string& out);
// With Grids one row per grid cell; with Compare one row per file.
void write_csv(std::span<const TractAnalysis> tracts, const OutputShape& shape, std::string& out);
// An array with one object per file, whatever the layout; numbers as exact doubles.
void write_json(std::span<const TractAnalysis> tracts, std::string& out);

// The findings of --check, in the files' order and then by line: as a compiler writes
// them (FILE:LINE: KIND: message), as CSV rows, or as a JSON array of objects.
void write_findings(OutputFormat format, std::span<const FileFindings> files, std::string& out);

// The writer of `format`.
void write_output(OutputFormat format, std::span<const TractAnalysis> tracts,
                  const OutputShape& shape, std::string& out);

}  // namespace acrewise::whatif
