#pragma once
// Tract files: a tract described in TOML by its names and its figures, read into the
// farm plan that the dialogue would hold, so that the rent-bid computation and every
// analysis treat it as they treat an answer file. The reader takes the file's bytes
// (the caller reads the file) and gives the tract, or every error it found, each at
// its line and column. Each top-level table has its own reader in tract_file.cpp;
// a new table is a new entry there and a new member of Tract.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/leases.hpp"

namespace acrewise::whatif::inputs {

// A place in the file, 1-based; columns count characters, as the TOML parser does.
struct TextPosition {
  std::uint32_t line = 1;
  std::uint32_t column = 1;

  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// What a file says that it may not mean: it is read all the same, and --check and the
// count of findings tell of it.
enum class TractNoticeKind : std::uint8_t {
  // A crop without `kind` taken as other crops while a word of its name names a kind.
  CropKind,
  // Labor hours given for a kind that no crop has (or for fallow without fallow acres).
  UnusedHours,
  // A percent key given a value below 1 that reads like a fraction (0.02 for 2).
  Percent,
};

struct TractNotice {
  TextPosition at;
  TractNoticeKind kind = TractNoticeKind::CropKind;
  std::string message;  // one line of printable text, no line end

  friend bool operator==(const TractNotice&, const TractNotice&) = default;
};

struct Tract {
  std::string name;
  std::optional<std::string> operator_name;
  std::optional<std::string> landowner;
  std::optional<std::string> location;
  // Crops, kinds, farm program answers and assumptions as the dialogue holds them; a
  // crop's name is its text padded with blanks, as a crop line stores it.
  dialogue::FarmPlan plan;
  // The label of each crop's yield unit ("bu"), one per crop in use.
  std::vector<std::string> units;
  // Where the tract's acres stand, for what is said about them.
  TextPosition acres_at;
  // The lease, the landowner's side and the risk ([lease], [lease.flexible],
  // [lease.crop_share], [landowner], [risk]) and each crop's own terms, as given;
  // term_problems finds nothing in them.
  LeaseTerms terms;
  // In order of position.
  std::vector<TractNotice> notices;
};

struct TractError {
  TextPosition at;
  std::string message;  // one line of printable text, no line end

  friend bool operator==(const TractError&, const TractError&) = default;
};

// Either the tract or the errors: `tract` is set exactly when `errors` is empty.
struct TractReading {
  std::optional<Tract> tract;
  // In order of position; past max_error_lines, one more at the next one's place that
  // says how many more there are ("and 4900 more errors").
  std::vector<TractError> errors;
};
inline constexpr std::size_t max_error_lines = 100;

// Reads the tract file `bytes`; `file_name` only names it in the syntax errors' source.
TractReading read_tract(std::string_view file_name, std::string_view bytes);

// The error as compilers write one: "FILE:LINE:COLUMN: error: message", the file's
// name escaped as every name a person reads is (shown_name).
std::string error_line(std::string_view file_name, const TractError& error);

// When the crops' acres and the fallow acres, summed as the dialogue sums them, are
// more than the tract's acres, what is wrong: a tract file with it is not read (it is
// an error at the tract's acres), and a plan with it cannot be written as one.
std::optional<std::string> acres_fault(const dialogue::FarmPlan& plan);

// What is wrong with the text of a name (its length, at most `longest` bytes; its UTF-8;
// a control character: C0, DEL or C1), said after the key's name ("must not be empty");
// none for a good one.
inline constexpr std::size_t name_bytes = 80;
// The lease's texts beside its figures (sources, dates) may be longer than a name.
inline constexpr std::size_t agreement_text_bytes = 200;
std::optional<std::string> name_fault(std::string_view text, std::size_t longest = name_bytes);

// The tract's names on its analysis, in place of the file's: the command and the page
// title a tract's outputs alike.
void name_analysis(const Tract& tract, TractAnalysis& analysis);

}  // namespace acrewise::whatif::inputs
