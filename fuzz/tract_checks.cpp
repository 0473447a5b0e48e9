/*
 * Holds the tract reader and the tract scanner to properties that must be true of any input bytes.
 * check_tract reads the input twice, checks the positions and messages of the errors or notices,
 * then writes an accepted tract back out as a tract file and as an answer file and compares what
 * those give. check_scan runs the scanner first, feeds its result to toml++ and compares the two
 * document trees. The checks keep no state between calls and stop at the first broken property,
 * returning its description; an empty string means that nothing was found.
 */
#include "fuzz/tract_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <tuple>

#include "dialogue/replay.hpp"
#include "whatif/inputs/answers_text.hpp"
#include "whatif/inputs/tract_file.hpp"
#include "whatif/inputs/tract_scan.hpp"
#include "whatif/inputs/tract_text.hpp"
#include "whatif/inputs/tract_toml.hpp"

namespace acrewise::fuzz {
namespace {

using whatif::inputs::Tract;
using whatif::inputs::TractReading;

constexpr std::string_view file_name = "tract.toml";

// Compares the bits, not the values: 0.0 and -0.0 differ here though == calls them equal, and a
// NaN matches one with the same bits though == never would. A round trip that loses a sign is
// therefore noticed.
bool same(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string check_error_lines(std::string_view input, const TractReading& reading) {
  // The two sides are equal when there is a tract along with errors (both true) or no tract and no
  // errors (both false). A reading must give exactly one of the two.
  if (reading.tract.has_value() == !reading.errors.empty()) return "a tract and errors, or neither";
  // One more than the newlines, because an error may stand at the very end of the input: "a\n"
  // counts as 2 lines, and empty input as 1.
  const auto lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1;
  for (std::size_t i = 0; i < reading.errors.size(); ++i) {
    const auto& error = reading.errors[i];
    // Pairs compare by line first, then by column, so 3:9 may come before 4:1. Two errors at the
    // same place are allowed.
    if (i > 0 && std::pair(error.at.line, error.at.column) <
                     std::pair(reading.errors[i - 1].at.line, reading.errors[i - 1].at.column))
      return "errors out of order";
    if (error.at.line < 1 || error.at.line > lines || error.at.column < 1)
      return "an error at " + std::to_string(error.at.line) + ":" +
             std::to_string(error.at.column) + " of " + std::to_string(lines) + " lines";
    const std::string line = whatif::inputs::error_line(file_name, error);
    const std::string prefix = std::string(file_name) + ":" + std::to_string(error.at.line) + ":" +
                               std::to_string(error.at.column) + ": error: ";
    // The size test catches an empty message, which would leave nothing after the prefix.
    if (line.compare(0, prefix.size(), prefix) != 0 || line.size() == prefix.size())
      return "an error line not of the form NAME:LINE:COL: error: MESSAGE: " + line;
    // The cast matters where char is signed: the bytes of a UTF-8 character, 0x80 and up, would be
    // negative there and count as below 0x20.
    for (const char c : error.message)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
        return "an error message with a control byte: " + line;
  }
  return {};
}

// What the file may not mean: in order, within it, each one printable line.
std::string check_notices(std::string_view input, const Tract& tract) {
  const auto lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1;
  for (std::size_t i = 0; i < tract.notices.size(); ++i) {
    const whatif::inputs::TractNotice& notice = tract.notices[i];
    if (i > 0 && std::pair(notice.at.line, notice.at.column) <
                     std::pair(tract.notices[i - 1].at.line, tract.notices[i - 1].at.column))
      return "notices out of order";
    if (notice.at.line < 1 || notice.at.line > lines || notice.at.column < 1)
      return "a notice outside the file";
    if (notice.message.empty()) return "an empty notice";
    for (const char c : notice.message)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
        return "a notice with a control byte: " + notice.message;
  }
  return {};
}

// Takes the tract through both written forms. The tract file must always be writable and read back
// to the same plan and names; the answer file may be declined, but when it is written, replaying
// it must give the same plan and the same figures.
std::string check_conversions(const Tract& tract) {
  const whatif::inputs::Conversion written = whatif::inputs::tract_text(tract);
  if (!written.reasons.empty())
    return "a tract that was read cannot be written: " + written.reasons.front();
  const TractReading again = whatif::inputs::read_tract(file_name, written.text);
  if (!again.tract) return "the written tract file does not read: " + again.errors.front().message;
  if (const std::string d = plan_difference(tract.plan, again.tract->plan); !d.empty())
    return "the written tract file reads to another plan, at " + d;
  // plan_difference looks only at the plan, so these fields outside it need their own comparison.
  if (again.tract->name != tract.name || again.tract->units != tract.units ||
      again.tract->operator_name != tract.operator_name ||
      again.tract->landowner != tract.landowner || again.tract->location != tract.location)
    return "the written tract file reads to other names";

  const whatif::inputs::Conversion answers = whatif::inputs::answers_text(tract);
  if (!answers.reasons.empty()) return {};  // the dialogue cannot say it
  dialogue::Replayer replayer;
  const dialogue::Replay& replay = replayer.run(answers.text);
  if (!replay.computed) return "the written answer file makes no computation";
  if (const std::string d = plan_difference(tract.plan, replay.plan); !d.empty())
    return "the written answer file gives another plan, at " + d;
  // The figures worked out directly from the plan must match, bit for bit, those the dialogue
  // reached from the answers.
  dialogue::RentBidResult figures;
  dialogue::compute_rent_bid(tract.plan, figures);
  if (!same_figures(figures, replay.result)) return "the written answer file gives other figures";
  return {};
}

}  // namespace

// Returns the name of the first field that differs, such as "crops[1].sale_price", or an empty
// string. The fields are listed by hand, so one added to the plan or to a crop goes unchecked
// until it is listed here too.
std::string plan_difference(const dialogue::FarmPlan& a, const dialogue::FarmPlan& b) {
  auto one = [](std::string_view name, float x, float y) {
    return same(x, y) ? std::string() : std::string(name);
  };
  // The braces form one initializer list, so the tuples must all have the same type; a field of
  // another type needs a comparison of its own, as crop_count has.
  for (const auto& [name, x, y] : {
           std::tuple{"total_acres", a.total_acres, b.total_acres},
           std::tuple{"fallow_acres", a.fallow_acres, b.fallow_acres},
           std::tuple{"planted_acres", a.planted_acres, b.planted_acres},
           std::tuple{"machinery_cost", a.machinery_cost, b.machinery_cost},
           std::tuple{"hired_labor_hours", a.hired_labor_hours, b.hired_labor_hours},
           std::tuple{"hired_labor_wage", a.hired_labor_wage, b.hired_labor_wage},
           std::tuple{"interest_rate", a.interest_rate, b.interest_rate},
           std::tuple{"operator_labor_rate", a.operator_labor_rate, b.operator_labor_rate},
           std::tuple{"fallow_cost_per_acre", a.fallow_cost_per_acre, b.fallow_cost_per_acre},
           std::tuple{"machinery_fixed_cost_pct", a.machinery_fixed_cost_pct,
                      b.machinery_fixed_cost_pct},
       }) {
    if (std::string d = one(name, x, y); !d.empty()) return d;
  }
  for (std::size_t k = 0; k < dialogue::crop_kind_count; ++k) {
    std::string index = "[";
    index += std::to_string(k);
    index += ']';
    if (!same(a.labor_hours_per_acre.values[k], b.labor_hours_per_acre.values[k]))
      return "labor_hours_per_acre" + index;
    if (!same(a.deficiency_rate.values[k], b.deficiency_rate.values[k]))
      return "deficiency_rate" + index;
    if (!same(a.diversion_rate.values[k], b.diversion_rate.values[k]))
      return "diversion_rate" + index;
  }
  // Compared before the crops so that one count serves both plans.
  if (a.crop_count != b.crop_count) return "crop_count";
  // Entries past crop_count are not compared. The second bound stops the loop at max_crops
  // whatever the count says; a negative count would turn into a huge one in the cast.
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.crop_count) && i < dialogue::max_crops;
       ++i) {
    const dialogue::Crop& x = a.crops[i];
    const dialogue::Crop& y = b.crops[i];
    std::string at = "crops[";
    at += std::to_string(i);
    at += "].";
    if (x.name != y.name) return at + "name";
    if (x.kind != y.kind) return at + "kind";
    for (const auto& [name, p, q] : {
             std::tuple{"acres", x.acres, y.acres},
             std::tuple{"yield_per_acre", x.yield_per_acre, y.yield_per_acre},
             std::tuple{"sale_price", x.sale_price, y.sale_price},
             std::tuple{"cash_cost_per_acre", x.cash_cost_per_acre, y.cash_cost_per_acre},
             std::tuple{"ascs_yield", x.ascs_yield, y.ascs_yield},
             std::tuple{"diversion_acres", x.diversion_acres, y.diversion_acres},
             std::tuple{"payments", x.payments, y.payments},
         }) {
      if (!same(p, q)) return at + name;
    }
  }
  return {};
}

bool same_figures(const dialogue::RentBidResult& a, const dialogue::RentBidResult& b) {
  // memcmp also compares padding, whose bytes are unspecified and could make equal figures differ;
  // a size of exactly 17 doubles leaves no room for it beside 17 figures. Adding a figure breaks
  // the build here, and the count must then be changed.
  static_assert(sizeof(dialogue::RentBidResult) == 17 * sizeof(double),
                "the figures are all doubles");
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string check_tract(std::string_view input) {
  const TractReading first = whatif::inputs::read_tract(file_name, input);
  if (std::string failure = check_error_lines(input, first); !failure.empty()) return failure;
  const TractReading second = whatif::inputs::read_tract(file_name, input);
  // Compared before the return below, so that a refused input is also checked for giving the same
  // errors each time.
  if (second.errors != first.errors) return "the errors differ when read again";
  if (!first.tract) return {};
  if (const std::string d = plan_difference(first.tract->plan, second.tract->plan); !d.empty())
    return "the plan differs when read again, at " + d;
  if (second.tract->notices != first.tract->notices) return "the notices differ when read again";
  if (std::string failure = check_notices(input, *first.tract); !failure.empty()) return failure;
  return check_conversions(*first.tract);
}

namespace {

using whatif::inputs::Node;
using whatif::inputs::NodeType;

std::string place_text(const whatif::inputs::TextPosition& at) {
  return std::to_string(at.line) + ":" + std::to_string(at.column);
}

// Walks both trees together and returns the path and kind of the first difference. The path grows
// with the depth, as in "a.b[2]", and is empty at the root. Types are compared first, because the
// switch picks the members to compare by the type of `a` alone.
std::string difference_at(const Node& a, const Node& b, const std::string& path) {
  const std::string named = path.empty() ? "the document" : path;
  if (a.type != b.type) return named + ": the type";
  if (a.at != b.at) return named + ": the place, " + place_text(a.at) + " and " + place_text(b.at);
  switch (a.type) {
    case NodeType::Table: {
      if (a.entries.size() != b.entries.size()) return named + ": the number of keys";
      for (const whatif::inputs::Entry& entry : a.entries) {
        const std::string key = path.empty() ? entry.key : path + "." + entry.key;
        // Keys are looked up by name, so their order in the table does not matter. Since the sizes
        // are equal, finding each key of `a` in `b` is enough as long as no key of `a` repeats.
        const auto other = std::find_if(b.entries.begin(), b.entries.end(),
                                        [&](const auto& e) { return e.key == entry.key; });
        if (other == b.entries.end()) return key + ": in one only";
        if (other->key_at != entry.key_at) return key + ": the key's place";
        if (std::string d = difference_at(entry.value, other->value, key); !d.empty()) return d;
      }
      return {};
    }
    case NodeType::Array:
      if (a.items.size() != b.items.size()) return named + ": the number of values";
      for (std::size_t i = 0; i < a.items.size(); ++i)
        if (std::string d =
                difference_at(a.items[i], b.items[i], path + "[" + std::to_string(i) + "]");
            !d.empty())
          return d;
      return {};
    case NodeType::String:
      return a.text == b.text ? std::string() : named + ": the string";
    case NodeType::Integer:
      return a.integer == b.integer && a.written == b.written ? std::string()
                                                              : named + ": the integer";
    case NodeType::Float: {
      // Any NaN matches any other, whatever its sign or payload bits. Other values are compared by
      // their bits, so 0.0 and -0.0 differ.
      const bool same_value = std::isnan(a.number)
                                  ? std::isnan(b.number)
                                  : std::memcmp(&a.number, &b.number, sizeof a.number) == 0;
      return same_value && a.written == b.written ? std::string() : named + ": the float";
    }
    case NodeType::Boolean:
      return a.boolean == b.boolean ? std::string() : named + ": the boolean";
    // For these three, the type and the place compared above are all that is checked; their values
    // are not looked at.
    case NodeType::Date:
    case NodeType::Time:
    case NodeType::DateTime:
      return {};
  }
  return {};
}

}  // namespace

std::string document_difference(const Node& a, const Node& b) {
  return difference_at(a, b, "");
}

// The scan ends in one of four ways: refused, with a document, with a fault, or with neither. A
// document must equal the one toml++ reads, and a fault must be one for toml++ too.
std::string check_scan(std::string_view input) {
  using namespace whatif::inputs;
  const Scan scan = scan_tract(input, tract_format());
  // Bounds broken: toml++ is never to read such a file (a deep key would end the run).
  if (!scan.refusals.empty()) {
    if (scan.document) return "a refused file with a document";
    return {};
  }
  // The scan has to come first: both the bytes given to toml++ and the numbers passed beside them
  // are taken from it.
  const ParsedTract read = parse_toml(file_name, parser_bytes(input, scan), scan.numbers);
  if (scan.document) {
    if (scan.fault) return "a document and a fault";
    if (read.error)
      return "the scanner's document, toml++'s fault at " + place_text(read.error->at) + ": " +
             read.error->message;
    // read.document is reached only after an error of toml++ has been ruled out above.
    if (std::string d = document_difference(*scan.document, *read.document); !d.empty())
      return "the scanner's document and toml++'s differ at " + d;
    return {};
  }
  // With neither a document nor a fault the scanner claims nothing, so either outcome of toml++ is
  // accepted.
  if (!scan.fault) return {};  // left to toml++
  // Only the refusal has to agree; the places and messages of the two faults may differ.
  if (!read.error) return "a fault at " + place_text(scan.fault->at) + " that toml++ reads past";
  return {};
}

}  // namespace acrewise::fuzz
