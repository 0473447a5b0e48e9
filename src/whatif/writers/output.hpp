#pragma once
// The what-if outputs: one writer per format, each taking the analyses of the files
// that could be used, in the order the files were given, and appending its text.
// The streaming writers take one file at a time, so that a run over many files holds
// no more than the text compare table needs; the functions over a span are built on
// them.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/farm.hpp"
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
  // Both sides of the rent: their columns where any analysis has them. Written file by
  // file, the writer must be told before the first (a span's writer looks at all).
  bool negotiation = false;
  // The risk's columns, where any analysis has risk figures; told before the first too.
  bool risk = false;
  // The farm's total after the tracts (with Compare): in text a row and its totals, in
  // CSV a last row and the totals' columns, in JSON an object of the tracts and the farm.
  bool farm = false;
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

// Takes away what a writer has appended so far (standard output's writes), so that the
// text, CSV and JSON of a grid of a million cells are never whole in memory: called
// between cells or lines, it may leave `out` empty.
using PassOn = std::function<void(std::string& out)>;

// The analyses written as each file is done: `tract` appends that file's text (the
// CSV heading and the JSON array's opening come with the first), `farm` the farm's
// total where the shape has one, after the last file, `finish` the rest; `pass_on`,
// where given, is called as a grid's cells are written. The text compare table aligns
// its columns over every file, so it keeps each file's row, its cells as text, and
// writes the table at `finish`.
class OutputWriter {
 public:
  OutputWriter(OutputFormat format, const OutputShape& shape, PassOn pass_on = {});
  ~OutputWriter();
  OutputWriter(const OutputWriter&) = delete;
  OutputWriter& operator=(const OutputWriter&) = delete;

  void tract(const TractAnalysis& tract, std::string& out);
  // REQUIRES: the shape's farm; at most once, before finish.
  void farm(const FarmTotals& farm, std::string& out);
  void finish(std::string& out);

  struct CompareRows;

 private:
  OutputFormat format_;
  OutputShape shape_;
  std::size_t count_ = 0;
  std::unique_ptr<CompareRows> rows_;
  PassOn pass_on_;
  std::string farm_text_;  // what the text output ends with: the farm's totals
  std::string scratch_;    // a file's JSON, before it is set in the farm's object
};

// The findings written as they come, with what goes before the first and after the
// last; each is written as write_findings writes it.
class FindingsWriter {
 public:
  explicit FindingsWriter(OutputFormat format) : format_(format) {}

  void finding(std::string_view file, const Finding& finding, std::string& out);
  void finish(std::string& out);

 private:
  void start(std::string& out);

  OutputFormat format_;
  std::size_t count_ = 0;
};

}  // namespace acrewise::whatif
