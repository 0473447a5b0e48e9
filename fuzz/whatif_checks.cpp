/*
 * Runs an input through the answer-file replay, the findings check, the what-if analysis and the
 * output writers, and reports the first property that fails as a message. The entry point at the
 * end compares a plain and a checked replay, then checks the findings. Only if the replay computed
 * a result does it analyse the plan at two asking rents. Each helper returns an empty string for
 * success, and the analysis is checked before its outputs, because the output check dereferences
 * the asking rent that the analysis check has found present.
 */
#include "fuzz/whatif_checks.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialogue/replay.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/check/check.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::fuzz {
namespace {

using dialogue::RentBidResult;
using whatif::Finding;
using whatif::OutputFormat;
using whatif::TractAnalysis;
using Json = nlohmann::json;

// A label handed to the writers and the analysis; the input itself comes from memory.
constexpr std::string_view file_name = "answers.txt";

// Without a precision, to_chars gives the shortest digits that read back to the same double, so a
// failure message shows the exact value. That takes at most 24 characters, so the buffer cannot
// run out.
std::string text(double value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

// Counts line feeds, so a last line without one is not counted.
std::size_t lines_of(std::string_view out) {
  return static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n'));
}

// Compares bytes, not values: 0.0 and -0.0 differ, and equal NaN patterns match. The assertion
// keeps padding or a field of another type out of the comparison; a new figure needs the count
// raised.
bool same_figures(const RentBidResult& a, const RentBidResult& b) {
  static_assert(sizeof(RentBidResult) == 17 * sizeof(double), "the figures are all doubles");
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The findings: in order of line, each on a line the console can have read (every
// line feed and every Ctrl-Z ends one), printable, and each writer's output holding
// exactly them.
std::string check_findings(std::string_view input, const std::vector<Finding>& findings) {
  const auto ends = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n') +
                                             std::count(input.begin(), input.end(), '\x1a'));
  std::size_t previous = 1;
  for (const Finding& finding : findings) {
    if (finding.line < previous || finding.line > ends + 1)
      return "finding on line " + std::to_string(finding.line) + " after line " +
             std::to_string(previous) + ", of " + std::to_string(ends + 1) + " at most";
    previous = finding.line;
    if (finding.message.empty()) return "an empty finding on line " + std::to_string(finding.line);
    // Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or unsigned (above
    // 0x7e). Line feeds fail too, so a message cannot upset the line counts below.
    for (const char c : finding.message)
      if (c < 0x20 || c > 0x7e)
        return "a finding with a byte that is not printable ASCII: " + finding.message;
  }

  const whatif::FileFindings files[] = {{std::string(file_name), findings}};
  std::string out;
  whatif::write_findings(OutputFormat::Text, files, out);
  if (lines_of(out) != findings.size())
    return std::to_string(lines_of(out)) + " text lines for " + std::to_string(findings.size()) +
           " findings";
  out.clear();
  whatif::write_findings(OutputFormat::Csv, files, out);
  // One more than the findings, for the heading line.
  if (lines_of(out) != findings.size() + 1)
    return std::to_string(lines_of(out)) + " CSV lines for " + std::to_string(findings.size()) +
           " findings";
  out.clear();
  whatif::write_findings(OutputFormat::Json, files, out);
  // Malformed text, a missing key or a wrong type throws, and the handler turns that into a
  // failure message.
  try {
    const Json json = Json::parse(out);
    if (!json.is_array() || json.size() != findings.size()) return "the findings' JSON: " + out;
    for (std::size_t i = 0; i < findings.size(); ++i)
      if (json.at(i).at("line") != findings[i].line ||
          json.at(i).at("message") != findings[i].message)
        return "finding " + std::to_string(i) + " reads back otherwise from JSON";
  } catch (const Json::exception& e) {
    return std::string("the findings' JSON: ") + e.what();
  }
  return {};
}

// The first tenth of a percent that reaches the rent, or none when +1000 does not.
std::string check_break_even(whatif::ChangedPlan& plan, double rent,
                             const std::optional<double>& change, bool price) {
  const std::string what = price ? "price" : "yield";
  // Moves one of the two changes and holds the other at 0.
  auto bid = [&](double percent) {
    return plan.result(price ? percent : 0, price ? 0 : percent).max_rent_bid_per_acre;
  };
  // The bid does not fall as the change rises, so trying the top of the range is enough to show
  // that nothing in it reaches the rent.
  if (!change) {
    if (bid(1000) >= rent) return "no " + what + " break-even, but +1000% reaches " + text(rent);
    return {};
  }
  // A change must be exactly the double nearest to a whole number of tenths: 12.3 gives 123 and
  // 123 / 10 is 12.3 again, while 12.34 also gives 123 and fails.
  const double tenths = std::round(*change * 10);
  if (tenths / 10 != *change || tenths < -1000 || tenths > 10000)
    return what + " break-even " + text(*change) + " is not a tenth from -100 to 1000";
  if (bid(*change) < rent)
    return what + " break-even " + text(*change) + " does not reach " + text(rent);
  // At -100% there is no lower step to try. The step is taken in whole tenths, so for 12.3 it
  // tries 122 / 10; subtracting 0.1 could land beside the double meant.
  if (tenths > -1000 && bid((tenths - 1) / 10) >= rent)
    return "the " + what + " change a tenth below break-even " + text(*change) + " reaches " +
           text(rent) + " too";
  return {};
}

// `rent` must be the asking rent that the tract was analysed with, since the break-evens are
// tested against it.
std::string check_analysis(const TractAnalysis& tract, double rent) {
  const whatif::Grid& grid = tract.grid;
  const std::size_t prices = grid.price_changes.size();
  const std::size_t yields = grid.yield_changes.size();
  if (grid.cells.size() != prices * yields) return "the grid has the wrong number of cells";
  for (std::size_t p = 0; p < prices; ++p) {
    for (std::size_t y = 0; y < yields; ++y) {
      const whatif::GridCell& cell = grid.at(p, y);
      // The comparison is exact: an unchanged plan must give the very same bid, not a close one.
      if (cell.price_change == 0 && cell.yield_change == 0 &&
          (cell.max_rent_bid != tract.result.max_rent_bid ||
           cell.max_rent_bid_per_acre != tract.result.max_rent_bid_per_acre))
        return "the grid's 0/0 cell " + text(cell.max_rent_bid) + " is not the bid " +
               text(tract.result.max_rent_bid);
      // The changes are given rising: the bid never falls along a row or a column.
      if (p > 0 && cell.max_rent_bid < grid.at(p - 1, y).max_rent_bid)
        return "the bid falls as the price rises to " + text(cell.price_change) + "%";
      if (y > 0 && cell.max_rent_bid < grid.at(p, y - 1).max_rent_bid)
        return "the bid falls as the yield rises to " + text(cell.yield_change) + "%";
    }
  }
  // The caller sets both inputs, so both results must be there; the code below and check_outputs
  // dereference the asking rent.
  if (!tract.asking_rent || !tract.cushion) return "the asking rent or the cushion is missing";
  // Computes bids afresh from the tract's plan, so the break-evens are not judged by the grid's
  // own cells.
  whatif::ChangedPlan plan(tract.plan, {});
  for (const bool price : {true, false}) {
    const auto& change = price ? tract.asking_rent->price_change : tract.asking_rent->yield_change;
    std::string failure = check_break_even(plan, rent, change, price);
    if (!failure.empty()) return failure;
  }
  return {};
}

// Requires tract.asking_rent to be present.
std::string check_outputs(const TractAnalysis& tract) {
  const std::span<const TractAnalysis> tracts(&tract, 1);
  std::string out;
  for (const whatif::Layout layout : {whatif::Layout::Grids, whatif::Layout::Compare}) {
    const whatif::OutputShape shape{layout, true, true};
    out.clear();
    whatif::write_text(tracts, shape, out);
    if (out.empty() || out.back() != '\n') return "the text output does not end a line";
    out.clear();
    whatif::write_csv(tracts, shape, out);
    // The grid layout has a row per cell, the comparison a row per tract. With the heading, a grid
    // of 35 cells makes 36 lines.
    const std::size_t rows = layout == whatif::Layout::Grids ? tract.grid.cells.size() : 1;
    if (lines_of(out) != rows + 1)
      return std::to_string(lines_of(out)) + " CSV lines for " + std::to_string(rows) + " rows";
  }
  out.clear();
  whatif::write_json(tracts, out);
  try {
    const Json json = Json::parse(out);
    if (!json.is_array() || json.size() != 1) return "the JSON is not an array of one: " + out;
    const Json& object = json.at(0);
    const Json& result = object.at("result");
    // Compared without tolerance, so the writer must print enough digits to restore each double.
    if (result.at("max_rent_bid") != tract.result.max_rent_bid ||
        result.at("gross_returns") != tract.result.gross_returns)
      return "the JSON's figures read back otherwise";
    if (object.at("grid").size() != tract.grid.cells.size())
      return "the JSON's grid has other cells";
    const Json& price_change = object.at("asking_rent").at("price_change");
    const auto& change = tract.asking_rent->price_change;
    // A break-even that does not exist must be written as null, not left out: at() throws on a
    // missing key.
    if (change ? price_change != *change : !price_change.is_null())
      return "the JSON's price break-even reads back otherwise";
  } catch (const Json::exception& e) {
    return std::string("the JSON: ") + e.what();
  }
  // Written file by file, two files are one array of two equal objects.
  out.clear();
  // One writer serves both tracts, and finish comes last, so this covers the separator and the
  // closing of the array.
  whatif::OutputWriter writer(OutputFormat::Json, {});
  writer.tract(tract, out);
  writer.tract(tract, out);
  writer.finish(out);
  try {
    const Json json = Json::parse(out);
    if (!json.is_array() || json.size() != 2 || json.at(0) != json.at(1))
      return "the JSON of two files is not an array of two equal objects";
  } catch (const Json::exception& e) {
    return std::string("the JSON of two files: ") + e.what();
  }
  return {};
}

}  // namespace

std::string check_what_if(std::string_view input) {
  // One of each for the whole process, as the command keeps one for all its files.
  static dialogue::Replayer plain_replayer;
  // Being static, both replayers carry whatever they keep from one input to the next, so an
  // outcome may depend on earlier inputs.
  static dialogue::Replayer checked_replayer;
  const dialogue::Replay plain = plain_replayer.run(input);
  std::vector<Finding> findings;
  const dialogue::Replay& checked = whatif::check_answers(checked_replayer, input, findings);
  // The figures are compared only when both replays computed them.
  if (checked.end != plain.end || checked.computed != plain.computed ||
      (plain.computed && !same_figures(checked.result, plain.result)))
    return "the checked replay differs from the plain one";
  std::string failure = check_findings(input, findings);
  // Without a computed result there is no plan to analyse, and the findings are all there is to
  // check.
  if (!failure.empty() || !plain.computed) return failure;

  // A rent the base case just reaches, and one it does not.
  for (const double rent :
       {plain.result.max_rent_bid_per_acre, plain.result.max_rent_bid_per_acre + 25}) {
    whatif::WhatIf what_if;
    what_if.leases.asking_rent = rent;
    what_if.cushion_percent = 10;
    const TractAnalysis tract =
        whatif::analyse_tract(std::string(file_name), plain.plan, plain.result, what_if);
    // The order matters: check_outputs relies on what check_analysis has established.
    failure = check_analysis(tract, rent);
    if (failure.empty()) failure = check_outputs(tract);
    if (!failure.empty()) return failure + " (asking rent " + text(rent) + ")";
  }
  return {};
}

}  // namespace acrewise::fuzz
