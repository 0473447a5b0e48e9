#pragma once
// The what-if command's options, declared in one place (CLI11): what they are, what
// values they take, and the help text made from them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "whatif/analysis/what_if.hpp"
#include "whatif/paint/chart_paint.hpp"
#include "whatif/paint/sheet_paint.hpp"
#include "whatif/program/conversions.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {

struct Options {
  std::vector<std::string> files;  // as given; "-" is standard input
  bool stdin_tract = false;        // --stdin-tract: "-" is a tract file
  WhatIf what_if;
  OutputFormat format = OutputFormat::Text;
  OutputShape shape;
  // The pictures asked for; an empty path asks for none.
  std::string chart;
  ChartFormat chart_format = ChartFormat::Png;
  ChartSize chart_size;
  ChartKind chart_kind = ChartKind::Bids;
  std::string sheet;
  std::string lease;  // --lease: the lease summary's PDF
  Paper paper = Paper::Letter;
  bool check = false;  // --check: the findings of each file instead of the analysis
  // --to-tract or --to-answers: that conversion alone, no FILE.
  std::optional<ConversionRequest> conversion;
};

enum class CommandLine : std::uint8_t {
  Run,      // `options` are filled in
  Shown,    // --help or --version: `text` goes to standard output, and that is all
  Refused,  // a usage error: `text` is the message for standard error
};

CommandLine parse_command_line(int argc, const char* const* argv, Options& options,
                               std::string& text);

}  // namespace acrewise::whatif
