#pragma once
// The page's what-if panel: the questions of acrewise-whatif asked of the answers given
// so far in the page's run, as its command would ask them of the same answer file, or
// of a tract file loaded into the page. The answers are replayed through the dialogue
// in memory, so that the figures are those of the run's last computation, exactly what
// RUN showed; a tract file is read by the command's own reader.

#include <array>
#include <string>
#include <string_view>

#include "page/lease_view.hpp"
#include "whatif/analysis/analysis.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/drawing.hpp"

namespace acrewise::page {

// The panel's fields as typed: the price and yield changes as --prices and --yields
// take them, the cushion (empty: not asked), and the lease and landowner terms, whose
// asking rent is the what-if's asking rent as well.
struct PanelFields {
  std::string_view prices;
  std::string_view yields;
  std::string_view cushion;
  LeaseFields leases;
  // How the view is shown: the charts' width in CSS pixels, and the grid the view holds
  // ("bid", "rent:LEASE" or "margin:LEASE", LEASE a lease's key as the JSON output
  // spells it; a grid the figures do not have is the bid's).
  double chart_width = 640;
  std::string_view grid = "bid";
  // The sheet's date, as its heading shows it ("2026-05-01").
  std::string_view date{};
};

// The fields as the page's script sends them: a JSON object of each field's text by
// the field's name ("prices", "yields", "cushion", "asking_rent", "flexible",
// "crop_share", "land_value", "return_rate", "property_tax", "owner_costs",
// "share_of_gross", "risk") and "more_draws", true or false, with how the view is
// shown: "chart_width" (a number), "grid" and "date" (texts). A field missing, or not of its
// type, is empty (or as PanelFields has it).
class TypedFields {
 public:
  TypedFields() = default;
  TypedFields(const TypedFields&) = delete;  // the fields view the texts held here
  TypedFields& operator=(const TypedFields&) = delete;

  // False, the fields left empty, when `json` is no JSON object.
  bool read(std::string_view json);
  const PanelFields& fields() const { return fields_; }

 private:
  std::array<std::string, 12> texts_;
  std::string grid_;
  std::string date_;
  PanelFields fields_;
};

// What the panel's figures are of: the answers of the run so far, or a tract file's
// bytes, under the name `file`.
struct PanelSource {
  std::string_view bytes;
  std::string_view file;
  bool tract = false;
};

enum class PanelOutput {
  View,   // what the panel shows, as JSON (below)
  Csv,    // acrewise-whatif --format csv
  Json,   // acrewise-whatif --format json
  Tract,  // the tract file of the figures, with the terms in use
  Sheet,  // acrewise-whatif --sheet's pages, as JSON (sheet_json in panel_pictures.hpp)
};

// Puts the output into `out`. The view is one JSON object: "source" ({"file", "tract"}),
// "errors" (a message for each field that does not read, by the field's name; no
// figures then), "tract_errors" (a tract file's errors as the command writes them, no
// figures then), "computed" (false until the answers reach a computation), and the
// figures: "tract" (a tract file's names), "plan" (its acres and crops), "prices" and
// "yields" (the changes, with "text" as a label), "grids" (the grids the figures have,
// each {"key", "label", "short"}: what a red cell means), "grid_key" and "grid" (the
// grid asked for: a row per price change of {"value", "text"}, a cell per yield change,
// null where a rent is not given, and "short" true where the cell is red),
// "bid_per_acre", "asking_rent" and
// "cushion" (where asked), "negotiation" and "risk" (lease_view.hpp; risk where its
// terms are given), each figure beside its text: money as the text output writes it,
// to the cent rounded half up as the report rounds it, with its dollar sign and the
// thousands set apart ("$11,254.25", "-$34.02"), the grid's cells and the plan's prices
// and costs without the dollar sign, which their headings give. For answers, "answer_check" holds
// the findings of acrewise-whatif --check for the answers so far, each {"line", "kind", "message"};
// "to_tract" the reasons the figures cannot be written as a tract file (none: they can): a loaded
// tract's names and plan, or the answers' plan as
// --to-tract writes it, with the terms in use. With the figures, "charts" are the charts of
// acrewise-whatif --chart (tract_charts in panel_pictures.hpp) laid out at the fields' chart width,
// their text measured by `measure`. CSV, JSON, the tract file and the sheet are written only when
// every field reads and there are figures; false otherwise.
bool panel_output(const PanelSource& source, const PanelFields& fields, PanelOutput output,
                  const whatif::TextMeasure& measure, std::string& out);

// The bids chart of `tract` as the panel lays it out `width` pixels wide (the view's
// first chart is its shapes): the layout of acrewise-whatif --chart at the panel's size
// and type.
whatif::ChartLayout panel_chart(const whatif::TractAnalysis& tract,
                                const whatif::TextMeasure& measure, double width = 640);

}  // namespace acrewise::page
