#include "page/whatif_panel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dialogue/replay.hpp"
#include "tests/support/test_support.hpp"
#include "whatif/analysis/changes.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/paint/chart_paint.hpp"

namespace acrewise::page {
namespace {

using whatif::Axis;
using whatif::ChartLayout;
using whatif::Point;

const whatif::FontSet& fonts() {
  static const whatif::FontSet set;
  return set;
}

// A place of the plot as the figures it stands for, read off the layout's own axes.
Point value_at(const ChartLayout& layout, Point at) {
  const auto along = [](const Axis& axis, double from, double length, double position) {
    return axis.low + (position - from) / length * (axis.high - axis.low);
  };
  return {along(layout.x_axis, layout.plot.x, layout.plot.width, at.x),
          along(layout.y_axis, layout.plot.bottom(), -layout.plot.height, at.y)};
}

void expect_same_figure(const ChartLayout& page, Point on_page, const ChartLayout& command,
                        Point on_command, const std::string& what) {
  const Point a = value_at(page, on_page);
  const Point b = value_at(command, on_command);
  EXPECT_NEAR(a.x, b.x, 1e-6 * (1 + std::abs(b.x))) << what;
  EXPECT_NEAR(a.y, b.y, 1e-6 * (1 + std::abs(b.y))) << what;
}

bool same_colour(const whatif::Colour& a, const whatif::Colour& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The page's chart and --chart's for one answer file: the same lines through the same
// figures in the same colours, the same marks and the same labels, whatever the sizes
// each is laid out at; and the page's view draws the whole of its layout.
TEST(PanelChart, TheSameLinesAndLabelsAsTheCommandsChart) {
  const std::string answers =
      test_support::read_file(std::filesystem::path(ACREWISE_TRANSCRIPTS) / "example_worked.in");
  dialogue::Replayer replayer;
  const dialogue::Replay& replay = replayer.run(answers);
  ASSERT_TRUE(replay.computed);
  struct Case {
    const char* name;
    PanelFields fields;
    std::vector<std::string> crops;
  };
  const Case cases[] = {
      {"the default grid", {"-30:30:10", "-30:30:10", "", {}}, {}},
      {"an asking rent on the chart", {"-30:30:10", "-20:20:10", "10", {.asking_rent = "100"}}, {}},
      {"wheat alone, rent off the chart", {"-10,0,10", "0", "", {.asking_rent = "250"}}, {"wheat"}},
      {"one cell", {"0", "0", "", {.asking_rent = "80"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    whatif::WhatIf what_if;
    std::string error;
    ASSERT_TRUE(whatif::parse_changes(c.fields.prices, what_if.price_changes, error));
    ASSERT_TRUE(whatif::parse_changes(c.fields.yields, what_if.yield_changes, error));
    if (!c.fields.leases.asking_rent.empty())
      what_if.leases.asking_rent = std::stod(std::string(c.fields.leases.asking_rent));
    what_if.crops = c.crops;
    const whatif::TractAnalysis tract =
        whatif::analyse_tract("worked.txt", replay.plan, replay.result, what_if);
    const ChartLayout page = panel_chart(tract, fonts());
    // --chart at its default size.
    const ChartLayout command = whatif::layout_tract_chart(
        tract, {0, 0, 1200, 750}, whatif::chart_style_for(1200, 750), fonts());

    ASSERT_EQ(page.series.size(), command.series.size());
    for (std::size_t s = 0; s < page.series.size(); ++s) {
      EXPECT_EQ(page.series[s].yield_change, command.series[s].yield_change);
      EXPECT_TRUE(same_colour(page.series[s].colour, command.series[s].colour)) << s;
      ASSERT_EQ(page.series[s].points.size(), command.series[s].points.size());
      for (std::size_t p = 0; p < page.series[s].points.size(); ++p)
        expect_same_figure(page, page.series[s].points[p], command, command.series[s].points[p],
                           "series " + std::to_string(s) + " point " + std::to_string(p));
    }
    ASSERT_EQ(page.markers.size(), command.markers.size());
    for (std::size_t m = 0; m < page.markers.size(); ++m) {
      EXPECT_EQ(page.markers[m].shape, command.markers[m].shape) << m;
      EXPECT_TRUE(same_colour(page.markers[m].colour, command.markers[m].colour)) << m;
      expect_same_figure(page, page.markers[m].at, command, command.markers[m].at,
                         "marker " + std::to_string(m));
    }
    const auto texts_of = [](const std::vector<whatif::Text>& texts) {
      std::vector<std::string> out;
      for (const whatif::Text& t : texts)
        out.push_back(t.text);
      return out;
    };
    EXPECT_EQ(texts_of(page.labels), texts_of(command.labels));
    for (std::size_t l = 0; l < page.labels.size() && l < command.labels.size(); ++l)
      EXPECT_TRUE(same_colour(page.labels[l].colour, command.labels[l].colour)) << l;
    EXPECT_EQ(page.subtitle.text, command.subtitle.text);
    std::vector<std::string> page_legend;
    std::vector<std::string> command_legend;
    for (const whatif::LegendEntry& e : page.legend)
      page_legend.push_back(e.label.text);
    for (const whatif::LegendEntry& e : command.legend)
      command_legend.push_back(e.label.text);
    EXPECT_EQ(page_legend, command_legend);
    std::size_t rent_lines = 0;
    for (const whatif::Rule& r : page.rules)
      rent_lines += r.dashed ? 1 : 0;
    EXPECT_EQ(rent_lines, c.fields.leases.asking_rent.empty() ? 0u : 1u);

    // The view's chart is this layout's shapes: every polyline through its points,
    // every text.
    std::string out;
    ASSERT_TRUE(panel_output({answers, "worked.txt"}, c.fields, PanelOutput::View, fonts(), out));
    if (!c.crops.empty()) continue;  // the panel has no crop field
    const nlohmann::json view = nlohmann::json::parse(out);
    std::vector<nlohmann::json> polylines;
    std::vector<std::string> texts;
    for (const nlohmann::json& shape : view["chart"]["shapes"]) {
      if (shape["shape"] == "polyline") polylines.push_back(shape);
      if (shape["shape"] == "text") texts.push_back(shape["text"]);
    }
    ASSERT_EQ(polylines.size(), page.series.size());
    for (std::size_t s = 0; s < polylines.size(); ++s) {
      ASSERT_EQ(polylines[s]["points"].size(), page.series[s].points.size());
      EXPECT_EQ(polylines[s]["points"][0][0].get<double>(), page.series[s].points[0].x);
      EXPECT_EQ(polylines[s]["points"][0][1].get<double>(), page.series[s].points[0].y);
    }
    std::vector<std::string> layout_texts;
    for (const whatif::Text* t : whatif::chart_texts(page))
      layout_texts.push_back(t->text);
    EXPECT_EQ(texts, layout_texts);
  }
}

}  // namespace
}  // namespace acrewise::page

namespace acrewise::page {
namespace {

// The fields by their names, whatever their order; a field missing or not a string is
// empty; "more_draws" only when true; no object, no fields.
TEST(TypedFields, EachFieldByItsName) {
  TypedFields typed;
  ASSERT_TRUE(typed.read(R"({"risk": "price_sd=5,yield_sd=5", "prices": "-10,0",
                             "owner_costs": "12", "share_of_gross": "30", "cushion": 5,
                             "asking_rent": "80", "more_draws": true})"));
  const PanelFields& fields = typed.fields();
  EXPECT_EQ(fields.prices, "-10,0");
  EXPECT_EQ(fields.yields, "");
  EXPECT_EQ(fields.cushion, "");  // a number, not a text
  EXPECT_EQ(fields.leases.asking_rent, "80");
  EXPECT_EQ(fields.leases.owner_costs, "12");
  EXPECT_EQ(fields.leases.share_of_gross, "30");
  EXPECT_EQ(fields.leases.property_tax, "");
  EXPECT_EQ(fields.leases.risk, "price_sd=5,yield_sd=5");
  EXPECT_TRUE(fields.leases.more_draws);
  ASSERT_TRUE(typed.read(R"({"yields": "0", "more_draws": "yes"})"));
  EXPECT_EQ(typed.fields().prices, "");
  EXPECT_EQ(typed.fields().yields, "0");
  EXPECT_FALSE(typed.fields().leases.more_draws);
  for (const char* not_an_object : {"[]", "\"prices\"", "{", ""}) {
    EXPECT_FALSE(typed.read(not_an_object)) << not_an_object;
    EXPECT_EQ(typed.fields().yields, "") << not_an_object;
  }
}

}  // namespace
}  // namespace acrewise::page
