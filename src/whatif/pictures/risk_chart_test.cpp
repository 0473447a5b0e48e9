/*
 * Checks the risk chart as plain layout data, without painting it. Tests take a tract either
 * analysed from the worked plan or with its risk figures filled in by hand, lay it out through one
 * helper, and compare the resulting curves, axes, legend, notes and labels with the figures that
 * went in. The analysed tract gives a dense curve, the handmade one exact percentages. Geometry is
 * checked by turning page positions back into margins and percentages. The last test also lays out
 * the bid and rent charts, to compare their titles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/chart_test_tools.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/utf8.hpp"
#include "whatif/pictures/chart_layout.hpp"

namespace acrewise::whatif {
namespace {

using fixtures::analysed;
using fixtures::worked_plan;
using testing::expect_readable;
using testing::fonts;
using testing::label_starting;
using testing::touches;

// The style is chosen from the same width and height as the area, so a test that changes the size
// changes both together.
ChartLayout risk_chart(const TractAnalysis& tract, double width = 1200, double height = 750) {
  return layout_risk_chart(tract, {0, 0, width, height}, chart_style_for(width, height), fonts());
}

// The worked plan against a fixed rent of $60, its curve of 201 points.
TractAnalysis risky_tract(std::vector<std::string> crops = {}) {
  WhatIf what_if;
  what_if.price_changes = {0};
  what_if.yield_changes = {0};
  what_if.leases.asking_rent = 60;
  what_if.crops = std::move(crops);
  // In order: price spread 25%, yield spread 15%, their correlation, 4000 draws and the seed. The
  // legend test reads the spreads, correlation and seed back from the notes, so changing them here
  // changes what it must expect.
  what_if.leases.risk = RiskTerms{25, 15, -0.3, 4000, 3};
  what_if.risk_curve_points = 201;
  const dialogue::FarmPlan plan = worked_plan();
  return analyse_tract("worked.txt", plan, fixtures::computed(plan), what_if);
}

// Two leases by hand: a fixed rent whose margins lie wholly below 0 and a flexible one
// whose margins run from -10 to +30, each of three points.
TractAnalysis two_lease_tract() {
  TractAnalysis tract = analysed("two.txt", worked_plan(), {0}, {0});
  RiskFigures risk;
  risk.terms = RiskTerms{20, 10, 0, 4, 1};
  // Leases and curves are paired by position, and each chance is typed in, so it must be kept in
  // step with its curve. With 4 draws, the flexible lease has one at -10 and the rest above 0,
  // hence 0.25; the fixed lease has all four below 0, hence 1.
  risk.leases = {LeaseRisk{LeaseKind::Fixed, 1.0}, LeaseRisk{LeaseKind::Flexible, 0.25}};
  risk.leases[0].owner_mean_rent = 120;
  risk.curves = {{{-50, 0.25}, {-40, 0.5}, {-20, 1}}, {{-10, 0.25}, {10, 0.5}, {30, 1}}};
  // The tract gets a copy, so the figures have to be complete before this line.
  tract.risk = risk;
  return tract;
}

// The value at `position` along an axis from its ends.
double along(const Axis& axis, double from, double to, double position) {
  // The ends may run either way, which lets one formula serve both axes. With the bottom at 700
  // standing for 0 and the top at 100 for 100, position 250 gives (250 - 700) * 100 / (100 - 700)
  // = 75. The two ends must differ.
  return axis.low + (position - from) * (axis.high - axis.low) / (to - from);
}

TEST(RiskChart, OneRisingCurvePerLeaseInsideTheAxesAndTheZeroLineAtMarginZero) {
  for (const TractAnalysis& tract : {risky_tract(), two_lease_tract()}) {
    const ChartLayout layout = risk_chart(tract);
    const Box& plot = layout.plot;
    // These two stop the test on a mismatch because the loop below indexes the legend by the
    // series' number.
    ASSERT_EQ(layout.series.size(), tract.risk->leases.size()) << tract.file;
    ASSERT_EQ(layout.legend.size(), tract.risk->leases.size()) << tract.file;
    EXPECT_EQ(layout.y_axis.low, 0);
    EXPECT_EQ(layout.y_axis.high, 100);
    EXPECT_EQ(layout.y_axis.ticks.front().label.text, "0");
    EXPECT_EQ(layout.y_axis.ticks.back().label.text, "100");
    // The axis has to take in 0, or the zero line could not stand inside the plot.
    EXPECT_LE(layout.x_axis.low, 0);
    EXPECT_GE(layout.x_axis.high, 0);
    for (std::size_t k = 0; k < layout.series.size(); ++k) {
      const Series& series = layout.series[k];
      const std::vector<CurvePoint>& curve = tract.risk->curves[k];
      ASSERT_EQ(series.points.size(), curve.size());
      EXPECT_EQ(layout.legend[k].sample.colour.red, series.colour.red);
      for (std::size_t i = 0; i < series.points.size(); ++i) {
        const Point& p = series.points[i];
        // The small allowance absorbs floating-point rounding in points that lie exactly on the
        // plot's edge.
        EXPECT_GE(p.x, plot.x - 1e-9);
        EXPECT_LE(p.x, plot.right() + 1e-9);
        EXPECT_GE(p.y, plot.y - 1e-9);
        EXPECT_LE(p.y, plot.bottom() + 1e-9);
        // Each point where its margin and its percentage say.
        EXPECT_NEAR(along(layout.x_axis, plot.x, plot.right(), p.x), curve[i].margin, 1e-9);
        EXPECT_NEAR(along(layout.y_axis, plot.bottom(), plot.y, p.y), curve[i].fraction * 100,
                    1e-9);
        if (i == 0) continue;
        // Rightwards and upwards (y grows down the page), never back.
        EXPECT_GE(p.x, series.points[i - 1].x);
        // Equal neighbours pass, so a curve may have level or upright stretches.
        EXPECT_LE(p.y, series.points[i - 1].y);
      }
      EXPECT_DOUBLE_EQ(series.points.back().y, plot.y);  // every draw at the last margin
    }
    // The zero line: dashed, upright, across the whole plot, at the margin 0.
    const auto zero = std::find_if(layout.rules.begin(), layout.rules.end(),
                                   [](const Rule& rule) { return rule.dashed; });
    // Must stop here on failure, since the iterator is dereferenced next.
    ASSERT_NE(zero, layout.rules.end()) << tract.file;
    EXPECT_EQ(zero->from.x, zero->to.x);
    EXPECT_NEAR(along(layout.x_axis, plot.x, plot.right(), zero->from.x), 0, 1e-9);
    EXPECT_EQ(zero->from.y, plot.y);
    EXPECT_EQ(zero->to.y, plot.bottom());
    ASSERT_NE(label_starting(layout, "Margin 0"), nullptr);
  }
}

TEST(RiskChart, TheLegendNamesEachLeaseItsChanceAndWhatTheDrawsAssumed) {
  const ChartLayout layout = risk_chart(two_lease_tract());
  // The rent shown is the owner's mean rent set by hand, 120, and the percentage is the lease's
  // chance of 1 times 100.
  EXPECT_EQ(layout.legend[0].label.text, "fixed $120.00: short 100.00%");
  EXPECT_EQ(layout.legend[1].label.text, "flexible: short 25.00%");
  std::vector<std::string> notes;
  for (const Text& note : layout.notes)
    notes.push_back(note.text);
  EXPECT_EQ(notes, (std::vector<std::string>{"Price sd 20%, yield sd 10%", "Correlation 0, seed 1",
                                             "Drawn for every crop"}));
  // The crops are asked for in mixed case, but the note shows them as the plan names them.
  const ChartLayout chosen = risk_chart(risky_tract({"WHEAT", "barley"}));
  EXPECT_EQ(chosen.notes.back().text, "Drawn for WHEAT and BARLEY");
  EXPECT_EQ(chosen.notes[1].text, "Correlation -0.3, seed 3");
}

// Too long for the legend's column, the crops drawn for keep their start, cut between
// characters, their names escaped once.
TEST(RiskChart, ACropListTooLongForTheColumnKeepsItsStart) {
  dialogue::FarmPlan plan = worked_plan();
  // The literal is split after the accented letter's two bytes because a hex escape takes every
  // hex digit that follows: unsplit, the A would be read as part of \x89.
  plan.crops[0].name = fixtures::crop_name(
      "WH\xC3\x89"
      "AT\tOF THE NORTH QUARTER");
  plan.crops[1].name = fixtures::crop_name(
      "BARLEY BY THE RIVER \xC3\x89"
      "AST");
  WhatIf what_if;
  what_if.price_changes = {0};
  what_if.yield_changes = {0};
  what_if.leases.asking_rent = 60;
  // The start of a name is enough to choose a crop; the note then shows the plan's full name.
  what_if.crops = {"WH", "BA"};
  what_if.leases.risk = RiskTerms{25, 15, -0.3, 500, 3};
  what_if.risk_curve_points = 21;
  const TractAnalysis tract = analyse_tract("worked.txt", plan, fixtures::computed(plan), what_if);
  const ChartLayout layout = risk_chart(tract, 800, 500);
  const Text& note = layout.notes.back();
  EXPECT_TRUE(
      note.text.starts_with("Drawn for WH\xC3\x89"
                            "AT\\tOF"))
      << note.text;
  // These three bytes are the ellipsis character in UTF-8, the mark of a cut name.
  EXPECT_TRUE(note.text.ends_with("\xE2\x80\xA6")) << note.text;
  EXPECT_TRUE(is_utf8(note.text));                       // cut between characters
  // The pattern is two backslashes in a row, which a second escaping of \t would leave behind.
  EXPECT_EQ(note.text.find("\\\\"), std::string::npos);  // the tab escaped once
  EXPECT_LE(note.box.right(), layout.area.right());
}

TEST(RiskChart, LabelsStayReadableAtEverySize) {
  for (const auto& [width, height] : {std::pair(1200.0, 750.0), std::pair(600.0, 400.0),
                                      std::pair(400.0, 800.0), std::pair(2400.0, 900.0)}) {
    for (const TractAnalysis& tract : {risky_tract({"WHEAT"}), two_lease_tract()}) {
      // Names the tract and size in a failure, for example "two.txt 600.000000x400.000000".
      const std::string name =
          tract.file + " " + std::to_string(width) + "x" + std::to_string(height);
      expect_readable(risk_chart(tract, width, height), name);
    }
  }
}

TEST(RiskChart, NoLabelNorItsGroundCoversACurveOrTheZeroLine) {
  for (const auto& [width, height] : {std::pair(1200.0, 750.0), std::pair(600.0, 400.0),
                                      std::pair(400.0, 800.0), std::pair(2400.0, 900.0)}) {
    for (const TractAnalysis& tract : {risky_tract(), risky_tract({"WHEAT"}), two_lease_tract()}) {
      const std::string name =
          tract.file + " " + std::to_string(width) + "x" + std::to_string(height);
      const ChartLayout layout = risk_chart(tract, width, height);
      // Each curve of n points gives n - 1 segments, so the handmade tract yields 2 + 2 and, with
      // the zero line, 5. Checking segments rather than points catches a label lying between two
      // points.
      std::vector<std::pair<Point, Point>> lines;
      for (const Series& series : layout.series) {
        for (std::size_t i = 1; i < series.points.size(); ++i)
          lines.emplace_back(series.points[i - 1], series.points[i]);
      }
      for (const Rule& rule : layout.rules) {
        // Undashed rules are left out, so a label over one of those does not fail.
        if (rule.dashed) lines.emplace_back(rule.from, rule.to);  // the margin 0
      }
      // Without a label the loop below would check nothing and still pass.
      ASSERT_FALSE(layout.labels.empty()) << name;
      for (const Text& label : layout.labels) {
        const double m = label.style.size * backing_margin;
        // The label's box grown by m on all four sides, hence twice m in width and height: with m
        // = 2, a 50 by 10 box at (100, 40) becomes 54 by 14 at (98, 38).
        const Box ground{label.box.x - m, label.box.y - m, label.box.width + 2 * m,
                         label.box.height + 2 * m};
        for (const auto& [a, b] : lines) {
          EXPECT_FALSE(touches(ground, a, b))
              << name << ": \"" << label.text << "\" over the line from (" << a.x << ", " << a.y
              << ") to (" << b.x << ", " << b.y << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace acrewise::whatif

namespace acrewise::whatif {
namespace {

// A tract file's chart of any kind is titled with its tract's name, not its file's.
TEST(NamedTracts, EveryChartOfATractIsTitledWithItsName) {
  TractAnalysis named = risky_tract();
  // File and name are made different so that the title shows which of them it was built from.
  named.file = "home.toml";
  named.name = "Home quarter";
  const Box area{0, 0, 1200, 750};
  const ChartStyle style = chart_style_for(1200, 750);
  const std::pair<const char*, ChartLayout> charts[] = {
      {"bids", layout_tract_chart(named, area, style, fonts())},
      {"rents", layout_rents_chart(named, area, style, fonts())},
      {"risk", layout_risk_chart(named, area, style, fonts())},
  };
  for (const auto& [kind, layout] : charts) {
    EXPECT_TRUE(layout.title.text.ends_with(": Home quarter")) << kind << ": " << layout.title.text;
    EXPECT_EQ(layout.title.text.find("home.toml"), std::string::npos) << kind;
  }
}

}  // namespace
}  // namespace acrewise::whatif
