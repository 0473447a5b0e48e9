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
#include "whatif/pictures/sheet_layout.hpp"

namespace acrewise::page {
namespace {

using whatif::Axis;
using whatif::ChartLayout;
using whatif::Point;

// Built at the first call and then shared, so that both layouts and the view measure text alike.
const whatif::FontSet& fonts() {
  static const whatif::FontSet set;
  return set;
}

// A place of the plot as the figures it stands for, read off the layout's own axes.
Point value_at(const ChartLayout& layout, Point at) {
  // Linear: with an axis from -30 to 30 over a length of 600 that starts at 100, position 250 is a
  // quarter of the way along and gives -15. The length must not be 0.
  const auto along = [](const Axis& axis, double from, double length, double position) {
    return axis.low + (position - from) / length * (axis.high - axis.low);
  };
  // Positions grow downward while the figures grow upward, so y is measured from the bottom with a
  // negative length: bottom 500, height 400 and position 400 give -100 / -400, a quarter of the
  // way up the axis.
  return {along(layout.x_axis, layout.plot.x, layout.plot.width, at.x),
          along(layout.y_axis, layout.plot.bottom(), -layout.plot.height, at.y)};
}

// The tolerance is relative for large figures and absolute near 0: a figure of 200 may differ by
// 0.000201. The two layouts scale by different sizes, so their rounding can differ and exact
// equality would be too strict.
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
    for (const nlohmann::json& shape : view["charts"][0]["chart"]["shapes"]) {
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
  // How the view is shown, beside the fields; each read anew.
  ASSERT_TRUE(typed.read(R"({"chart_width": 346.5, "grid": "margin:fixed"})"));
  EXPECT_EQ(typed.fields().chart_width, 346.5);
  EXPECT_EQ(typed.fields().grid, "margin:fixed");
  ASSERT_TRUE(typed.read(R"({"chart_width": "wide", "grid": 3})"));
  EXPECT_EQ(typed.fields().chart_width, 640);
  EXPECT_EQ(typed.fields().grid, "bid");
}

// The worked example's view with lease terms: a fixed rent of 80 and a share of gross
// of 30%, on a 3 by 2 grid; `grid` the grid asked for.
nlohmann::json worked_view(std::string_view grid, double width = 640, std::string_view risk = "") {
  static const std::string answers =
      test_support::read_file(std::filesystem::path(ACREWISE_TRANSCRIPTS) / "example_worked.in");
  PanelFields fields{"-20,0,20", "-10,10", "", {.asking_rent = "80", .share_of_gross = "30"}};
  fields.leases.risk = risk;
  fields.grid = grid;
  fields.chart_width = width;
  std::string out;
  EXPECT_TRUE(panel_output({answers, "worked.txt"}, fields, PanelOutput::View, fonts(), out));
  return nlohmann::json::parse(out);
}

// Money reads as in the text output: the worked example's bid of 13,798.00 less a
// cushion of 10% of its gross returns of 25,437.50 is 11,254.25, 70.34 an acre
// (11,254.25 / 160 = 70.339); a margin under the asking rent of 90 is -3.76. The grid's
// cells and the plan's prices and costs leave the dollar sign to their headings.
TEST(PanelView, MoneyWithItsDollarSignAndThousands) {
  static const std::string answers =
      test_support::read_file(std::filesystem::path(ACREWISE_TRANSCRIPTS) / "example_worked.in");
  const PanelFields fields{"0", "0", "10", {.asking_rent = "90"}};
  std::string out;
  ASSERT_TRUE(panel_output({answers, "worked.txt"}, fields, PanelOutput::View, fonts(), out));
  const nlohmann::json view = nlohmann::json::parse(out);
  for (const char* member : {"cushion", "bid_per_acre", "asking_rent", "grid", "plan"})
    ASSERT_TRUE(view.contains(member)) << member << " in " << out;
  EXPECT_EQ(view["cushion"]["max_rent_bid"]["text"], "$11,254.25");
  EXPECT_EQ(view["cushion"]["max_rent_bid_per_acre"]["text"], "$70.34");
  EXPECT_EQ(view["bid_per_acre"]["text"], "$86.24");
  EXPECT_EQ(view["asking_rent"]["margin_per_acre"]["text"], "-$3.76");
  EXPECT_EQ(view["asking_rent"]["rent_per_acre"]["text"], "$90.00");
  EXPECT_EQ(view["grid"][0][0]["text"], "86.24");
  EXPECT_EQ(view["plan"]["crops"][0]["price"], "3.50");
}

// The grids the figures have: the bid's, each moving rent's, each lease's margin, in
// the command's order; each cell the analysis's figure, red where the tenant is short.
TEST(PanelGrids, EveryGridOfTheFiguresByItsKey) {
  const nlohmann::json bid = worked_view("bid");
  std::vector<std::string> keys;
  for (const nlohmann::json& grid : bid["grids"])
    keys.push_back(grid["key"]);
  EXPECT_EQ(keys, (std::vector<std::string>{"bid", "rent:share_of_gross", "margin:fixed",
                                            "margin:share_of_gross"}));
  EXPECT_EQ(bid["grid_key"], "bid");
  ASSERT_EQ(bid["grid"].size(), 3u);
  ASSERT_EQ(bid["grid"][0].size(), 2u);
  // Revenue at a price change p and a yield change y is 15,500 (1 + p)(1 + y); the
  // share of gross 30% of it an acre, 4,650 (1 + p)(1 + y) / 160.
  const nlohmann::json rent = worked_view("rent:share_of_gross");
  EXPECT_EQ(rent["grid_key"], "rent:share_of_gross");
  const double changes[3][2] = {{0.8 * 0.9, 0.8 * 1.1}, {0.9, 1.1}, {1.2 * 0.9, 1.2 * 1.1}};
  for (std::size_t p = 0; p < 3; ++p) {
    for (std::size_t y = 0; y < 2; ++y) {
      SCOPED_TRACE(p * 2 + y);
      const double share = 4650 * changes[p][y] / 160;
      const nlohmann::json& rent_cell = rent["grid"][p][y];
      EXPECT_NEAR(rent_cell["value"].get<double>(), share, 0.01);
      const nlohmann::json& bid_cell = bid["grid"][p][y];
      const double bid_value = bid_cell["value"];
      // Red: the bid under the asking rent of 80; the rent above the cell's bid.
      EXPECT_EQ(bid_cell.value("short", false), bid_value < 80);
      EXPECT_EQ(rent_cell.value("short", false), share > bid_value);
      const nlohmann::json margin = worked_view("margin:share_of_gross")["grid"][p][y];
      EXPECT_NEAR(margin["value"].get<double>(), bid_value - share, 1e-4);
      EXPECT_EQ(margin.value("short", false), bid_value - share < 0);
      const nlohmann::json fixed = worked_view("margin:fixed")["grid"][p][y];
      EXPECT_NEAR(fixed["value"].get<double>(), bid_value - 80, 1e-4);
    }
  }
  // Some of both in this grid, so that each flag is seen either way.
  int short_cells = 0;
  for (const nlohmann::json& row : bid["grid"])
    for (const nlohmann::json& cell : row)
      short_cells += cell.value("short", false) ? 1 : 0;
  EXPECT_GT(short_cells, 0);
  EXPECT_LT(short_cells, 6);
  // A grid the figures do not have is the bid's.
  for (const char* missing : {"rent:flexible", "margin:crop_share", "rent:fixed", "nothing"})
    EXPECT_EQ(worked_view(missing)["grid_key"], "bid") << missing;
}

// Each chart the figures give, laid out at the width shown: every text inside the
// picture, 11 pixels or more, and clear of the others, down to a phone's panel; with
// the default seven yield changes and a lease of each kind.
TEST(PanelCharts, EachChartAtTheWidthShownWithTextOfElevenPixelsOrMore) {
  static const std::string answers =
      test_support::read_file(std::filesystem::path(ACREWISE_TRANSCRIPTS) / "example_worked.in");
  for (const double width : {300.0, 346.0, 559.0, 640.0, 1100.0}) {
    SCOPED_TRACE(width);
    PanelFields fields{"-30:30:10", "-30:30:10", "", {}};
    fields.leases = {.asking_rent = "80",
                     .flexible = "base=70,trigger=90,bonus=30",
                     .crop_share = "40",
                     .land_value = "3000",
                     .return_rate = "2",
                     .share_of_gross = "30",
                     .risk = "price_sd=20,yield_sd=10,draws=2000,seed=3"};
    fields.chart_width = width;
    std::string out;
    ASSERT_TRUE(panel_output({answers, "worked.txt"}, fields, PanelOutput::View, fonts(), out));
    const nlohmann::json view = nlohmann::json::parse(out);
    std::vector<std::string> kinds;
    for (const nlohmann::json& chart : view["charts"]) {
      kinds.push_back(chart["kind"]);
      SCOPED_TRACE(chart["kind"].get<std::string>());
      const nlohmann::json& picture = chart["chart"];
      EXPECT_EQ(picture["width"].get<double>(), width);
      EXPECT_GE(picture["height"].get<double>(), 240);
      std::vector<nlohmann::json> boxes;
      for (const nlohmann::json& shape : picture["shapes"]) {
        if (shape["shape"] != "text") continue;
        for (const nlohmann::json& other : boxes) {
          const nlohmann::json& a = other["box"];
          const nlohmann::json& b = shape["box"];
          const double across = std::min(a["x"].get<double>() + a["width"].get<double>(),
                                         b["x"].get<double>() + b["width"].get<double>()) -
                                std::max(a["x"].get<double>(), b["x"].get<double>());
          const double down = std::min(a["y"].get<double>() + a["height"].get<double>(),
                                       b["y"].get<double>() + b["height"].get<double>()) -
                              std::max(a["y"].get<double>(), b["y"].get<double>());
          EXPECT_FALSE(across > 1 && down > 1) << other["text"] << " over " << shape["text"];
        }
        boxes.push_back(shape);
        const nlohmann::json& box = shape["box"];
        EXPECT_GE(shape["size"].get<double>(), 11) << shape["text"];
        EXPECT_GE(box["x"].get<double>(), 0) << shape["text"];
        EXPECT_GE(box["y"].get<double>(), 0) << shape["text"];
        EXPECT_LE(box["x"].get<double>() + box["width"].get<double>(), width + 0.5)
            << shape["text"];
        EXPECT_LE(box["y"].get<double>() + box["height"].get<double>(),
                  picture["height"].get<double>() + 0.5)
            << shape["text"];
      }
      EXPECT_GT(boxes.size(), 5u);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"bids", "rents", "risk"}));
  }
  // Without lease or risk terms, the bids alone.
  std::string out;
  ASSERT_TRUE(
      panel_output({answers, "worked.txt"}, {"0", "0", "", {}}, PanelOutput::View, fonts(), out));
  EXPECT_EQ(nlohmann::json::parse(out)["charts"].size(), 1u);
}

}  // namespace
}  // namespace acrewise::page

namespace acrewise::page {
namespace {

// Print sheet is acrewise-whatif --sheet: the panel's pages are the sheet's layout of
// the same analysis, text for text, the grid on pages of its own where the command's
// is.
TEST(PanelSheet, TheCommandsSheetPageForPage) {
  const std::string answers =
      test_support::read_file(std::filesystem::path(ACREWISE_TRANSCRIPTS) / "example_worked.in");
  dialogue::Replayer replayer;
  const dialogue::Replay& replay = replayer.run(answers);
  ASSERT_TRUE(replay.computed);
  for (const char* changes : {"-30:30:10", "-30:30:5", "-30:30:1"}) {
    SCOPED_TRACE(changes);
    PanelFields fields{changes, changes, "", {.asking_rent = "80"}};
    fields.date = "2026-05-01";
    std::string out;
    ASSERT_TRUE(panel_output({answers, "worked.txt"}, fields, PanelOutput::Sheet, fonts(), out));
    const nlohmann::json sheet = nlohmann::json::parse(out);
    whatif::WhatIf what_if;
    std::string error;
    ASSERT_TRUE(whatif::parse_changes(changes, what_if.price_changes, error));
    what_if.yield_changes = what_if.price_changes;
    what_if.leases.asking_rent = 80;
    const std::vector<whatif::SheetLayout> pages = whatif::layout_sheet(
        whatif::analyse_tract("worked.txt", replay.plan, replay.result, what_if),
        whatif::Paper::Letter, "2026-05-01", fonts());
    EXPECT_EQ(sheet["width"], 612);
    EXPECT_EQ(sheet["height"], 792);
    ASSERT_EQ(sheet["pages"].size(), pages.size());
    for (std::size_t k = 0; k < pages.size(); ++k) {
      std::vector<std::string> texts;
      for (const nlohmann::json& text : sheet["pages"][k]["texts"])
        texts.push_back(text["text"]);
      std::vector<std::string> expected;
      for (const whatif::Text& text : pages[k].texts)
        expected.push_back(text.text);
      EXPECT_EQ(texts, expected) << "page " << k + 1;
      EXPECT_EQ(sheet["pages"][k]["chart"].is_null(), !pages[k].chart) << "page " << k + 1;
    }
    if (std::string(changes) == "-30:30:1") {
      EXPECT_GT(pages.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace acrewise::page
