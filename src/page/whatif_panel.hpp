#pragma once
// The page's what-if panel: the questions of acrewise-whatif asked of the answers given
// so far in the page's run, as its command would ask them of the same answer file. The
// answers are replayed through the dialogue in memory, so that the figures are those of
// the run's last computation, exactly what RUN showed.

#include <string>
#include <string_view>

#include "whatif/analysis/analysis.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/drawing.hpp"

namespace acrewise::page {

// The panel's fields as typed: the price and yield changes as --prices and --yields
// take them, and the asking rent and the cushion (empty: not asked).
struct PanelFields {
  std::string_view prices;
  std::string_view yields;
  std::string_view asking_rent;
  std::string_view cushion;
};

enum class PanelOutput {
  View,  // what the panel shows, as JSON (below)
  Csv,   // acrewise-whatif --format csv
  Json,  // acrewise-whatif --format json
};

// Puts the output into `out`, the analysis under the name `file`. The view is one JSON
// object: "errors" (a message for each field that does not read, by the field's name;
// no figures then), "computed" (false until the answers reach a computation), and the
// figures: "prices" and "yields" (the changes, with "text" as a label), "grid" (a row per
// price change of {"per_acre", "text"}, a cell per yield change), "bid_per_acre",
// "asking_rent" and "cushion" (where asked), each figure beside its text: two decimals,
// rounded half up as the report rounds them, '-' before a negative one. CSV and JSON are
// written only when every field reads and a computation was made; false otherwise. The
// view holds in every case "answer_check": the findings of acrewise-whatif --check for
// the answers so far, each {"line", "kind", "message"}; with the figures, "chart" is the
// chart of acrewise-whatif --chart laid out for the page, its text measured by
// `measure`, as the shapes to draw in order (chart_shapes in whatif_panel.cpp).
bool panel_output(std::string_view answers, const PanelFields& fields, std::string_view file,
                  PanelOutput output, const whatif::TextMeasure& measure, std::string& out);

// The chart of `tract` as the panel lays it out (the view's "chart" is its shapes): the
// layout of acrewise-whatif --chart at the panel's size and type.
whatif::ChartLayout panel_chart(const whatif::TractAnalysis& tract,
                                const whatif::TextMeasure& measure);

}  // namespace acrewise::page
