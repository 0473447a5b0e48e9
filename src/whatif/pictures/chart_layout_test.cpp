#include "whatif/pictures/chart_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/chart_test_tools.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/paint/chart_paint.hpp"

namespace acrewise::whatif {
namespace {

using fixtures::analysed;
using fixtures::steps;
using fixtures::twenty_crops;
using fixtures::worked_plan;
using testing::expect_readable;
using testing::fonts;
using testing::label_starting;
using testing::touches;

// The style is derived from the same width and height as the area; a test that needs another style
// has to call layout_tract_chart itself, as the one for the sheet's chart does.
ChartLayout tract_chart(const TractAnalysis& tract, double width = 1200, double height = 750) {
  return layout_tract_chart(tract, {0, 0, width, height}, chart_style_for(width, height), fonts());
}

ChartLayout compare_chart(const std::vector<TractAnalysis>& tracts, double width = 1200,
                          double height = 750) {
  return layout_compare_chart(tracts, {0, 0, width, height}, chart_style_for(width, height),
                              fonts());
}

// The value at `position` along an axis, read off its first two ticks.
double value_at(const Axis& axis, double position) {
  // Needs two ticks at different positions. The sign of the slope takes care of the direction, so
  // the same sum serves the upright axis: with 0 at y 600 and 20 at y 500, position 550 gives 0 +
  // (-50) * 20 / (-100) = 10.
  const Tick& a = axis.ticks[0];
  const Tick& b = axis.ticks[1];
  return a.value + (position - a.position) * (b.value - a.value) / (b.position - a.position);
}

bool is_round_step(double step) {
  // Splits the step into a power of ten and a factor from 1 up to 10, so the size of the figures
  // does not matter: 20 gives 10 and 2, 0.025 gives 0.01 and 2.5. The step must be above 0 for the
  // logarithm to exist.
  const double magnitude = std::pow(10.0, std::floor(std::log10(step)));
  const double factor = step / magnitude;
  return std::any_of(std::begin({1.0, 2.0, 2.5, 5.0}), std::end({1.0, 2.0, 2.5, 5.0}),
                     [&](double f) { return std::abs(factor - f) < 1e-9; });
}

TEST(RoundTicks, CoverTheDataInRoundStepsNearTheCountWanted) {
  struct Case {
    double low;
    double high;
    int target;
    TickRange expected;
  };
  // Worked by hand, the score being 4 times the part of the axis wasted plus how far
  // (as a log) the count of steps is from the target: 0..153 in about 8 is 0..160 by 20
  // (by 25 would waste 22 of 175); -30..30 in 6 is exactly by 10; 0.013..0.087 in 4 is
  // 0.01..0.09 by 0.01 (8 steps, but by 0.025 wastes a third); -7.25..239.15 in 10 is
  // -20..240 by 20; a single value is widened by a tenth either side, 51.45..62.89, and
  // then by 1.
  const Case cases[] = {
      {0, 153, 8, {0, 160, 20}},
      {-30, 30, 6, {-30, 30, 10}},
      {0.013, 0.087, 4, {0.01, 0.09, 0.01}},
      {-7.25, 239.15, 10, {-20, 240, 20}},
      {57.17, 57.17, 4, {51, 63, 1}},
  };
  for (const Case& c : cases) {
    const TickRange range = round_ticks(c.low, c.high, c.target);
    // Compared within a hair rather than exactly, since steps such as 0.01 have no exact binary
    // form and multiples of them carry rounding.
    EXPECT_NEAR(range.low, c.expected.low, 1e-12) << c.low << ".." << c.high;
    EXPECT_NEAR(range.high, c.expected.high, 1e-12) << c.low << ".." << c.high;
    EXPECT_NEAR(range.step, c.expected.step, 1e-12) << c.low << ".." << c.high;
  }
}

TEST(TractChart, OneSeriesPerYieldChangeThroughTheGridsOwnFigures) {
  // Prices out of order: each line still runs left to right through its cells.
  const TractAnalysis tract = analysed("examples/worked.txt", worked_plan(),
                                       {20, -30, 0, 10, -10, 30, -20}, steps(-30, 30, 10));
  const ChartLayout layout = tract_chart(tract);
  EXPECT_EQ(layout.title.text, "Maximum cash rent bid per acre: examples/worked.txt");
  EXPECT_EQ(layout.x_axis.title.text, "Price change (%)");
  EXPECT_EQ(layout.y_axis.title.text, "Bid per acre ($)");
  EXPECT_TRUE(layout.y_axis.title.upright);

  // Stops the test on a mismatch, because the loop below uses one index for both the series and
  // the grid's yield changes.
  ASSERT_EQ(layout.series.size(), tract.grid.yield_changes.size());
  for (std::size_t j = 0; j < layout.series.size(); ++j) {
    const Series& series = layout.series[j];
    EXPECT_EQ(series.yield_change, tract.grid.yield_changes[j]);
    std::vector<GridCell> expected;
    for (std::size_t p = 0; p < tract.grid.price_changes.size(); ++p)
      expected.push_back(tract.grid.at(p, j));
    // The grid is read by the index of the price as given, 20 first and -20 last, so the column
    // has to be put in rising order before it can be matched with the line, cell by cell.
    std::sort(expected.begin(), expected.end(),
              [](const GridCell& a, const GridCell& b) { return a.price_change < b.price_change; });
    ASSERT_EQ(series.cells.size(), expected.size());
    ASSERT_EQ(series.points.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      // Exact equality on purpose: the line has to carry the grid's own cells. A bid worked out a
      // second time could differ in its last bits and would fail here.
      EXPECT_EQ(series.cells[k].price_change, expected[k].price_change);
      EXPECT_EQ(series.cells[k].yield_change, expected[k].yield_change);
      EXPECT_EQ(series.cells[k].max_rent_bid_per_acre, expected[k].max_rent_bid_per_acre);
      // Drawn where the axes say these figures belong.
      EXPECT_NEAR(value_at(layout.x_axis, series.points[k].x), expected[k].price_change, 1e-9);
      // The point's height is turned back into dollars through the ticks, so this fails if either
      // the points or the ticks are placed on a different scale.
      EXPECT_NEAR(value_at(layout.y_axis, series.points[k].y), expected[k].max_rent_bid_per_acre,
                  1e-9);
    }
  }
  // The base line is the heavier, black one.
  EXPECT_EQ(layout.series[3].yield_change, 0);
  // steps(-30, 30, 10) gives seven changes with 0 the fourth, hence index 3; series 0, the line
  // for -30%, stands for the ordinary width.
  EXPECT_GT(layout.series[3].width, layout.series[0].width);

  std::vector<std::string> legend;
  for (const LegendEntry& entry : layout.legend)
    legend.push_back(entry.label.text);
  // The legend runs from the highest yield change down, the reverse of the order of the series,
  // and only the line for 0 carries the words for the base.
  EXPECT_EQ(legend, (std::vector<std::string>{"+30%", "+20%", "+10%", "0% (base)", "-10%", "-20%",
                                              "-30%"}));
  EXPECT_EQ(layout.legend_title.text, "Yield change");

  const Text* base = label_starting(layout, "Base case");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->text, "Base case $86.24");
  expect_readable(layout, "worked");
}

std::vector<std::string> tick_labels(const Axis& axis) {
  std::vector<std::string> labels;
  for (const Tick& tick : axis.ticks)
    labels.push_back(tick.label.text);
  return labels;
}

// As many round ticks as the labels leave room for, fewer only where they would touch.
// At 1200 wide the plot's 1000-odd units over 8 tick sizes of 16 ask for 7 steps: over
// -50..50 a step of 10 (10 steps) beats 25 (4) and 20 (-60..60, a fifth wasted), while
// a single step would be 50: 11 labels, not 3.
TEST(TractChart, ThePriceAxisLabelsEveryTickThatFits) {
  const TractAnalysis wide = analysed("worked.txt", worked_plan(), steps(-50, 50, 5));
  EXPECT_EQ(tick_labels(tract_chart(wide).x_axis),
            (std::vector<std::string>{"-50", "-40", "-30", "-20", "-10", "0", "+10", "+20", "+30",
                                      "+40", "+50"}));
  const TractAnalysis tract = analysed("worked.txt", worked_plan());
  EXPECT_EQ(tick_labels(tract_chart(tract, 640, 400).x_axis),
            (std::vector<std::string>{"-30", "-20", "-10", "0", "+10", "+20", "+30"}));
  for (const double width : {320.0, 240.0, 200.0}) {
    SCOPED_TRACE(width);
    const ChartLayout layout = tract_chart(wide, width, 400);
    const std::vector<Tick>& ticks = layout.x_axis.ticks;
    ASSERT_GE(ticks.size(), 2u);
    for (std::size_t i = 1; i < ticks.size(); ++i)
      EXPECT_LE(ticks[i - 1].label.box.right(), ticks[i].label.box.x) << ticks[i].label.text;
  }
}

TEST(TractChart, AxesFromRoundTicksThatHoldTheDataAndZero) {
  const TractAnalysis tract = analysed("worked.txt", worked_plan());
  const ChartLayout layout = tract_chart(tract);
  for (const Axis* axis : {&layout.x_axis, &layout.y_axis}) {
    // The step below is read from the first two ticks, so the test must stop here if they are
    // missing.
    ASSERT_GE(axis->ticks.size(), 3u);
    const double step = axis->ticks[1].value - axis->ticks[0].value;
    EXPECT_TRUE(is_round_step(step)) << step;
    // The lowest tick has to be the axis's end exactly; the highest is allowed a trace of
    // rounding.
    EXPECT_EQ(axis->ticks.front().value, axis->low);
    EXPECT_NEAR(axis->ticks.back().value, axis->high, 1e-9);
    // Dividing by the step must leave a whole number, so the ticks are multiples of the step and
    // not just evenly spaced. Ticks at -5, 5 and 15 would fail, -5 / 10 being a half, and such an
    // axis would have no tick at 0.
    for (const Tick& tick : axis->ticks)
      EXPECT_NEAR(tick.value / step, std::round(tick.value / step), 1e-9) << tick.value;
  }
  EXPECT_EQ(layout.x_axis.low, -30);
  EXPECT_EQ(layout.x_axis.high, 30);
  EXPECT_EQ(layout.x_axis.ticks.front().label.text, "-30");
  EXPECT_EQ(layout.x_axis.ticks.back().label.text, "+30");
  // Bids from 36.83 to 153.08 per acre: the axis starts at 0, as a reader expects of
  // money, and ends at the first round value above.
  EXPECT_EQ(layout.y_axis.low, 0);
  EXPECT_GE(layout.y_axis.high, 153.08);
  // Together with the line above this pins the top to the first tick at or over the data. With a
  // step of 20, 160 passes, while 180 is not below 173.08 and would show an empty band.
  EXPECT_LT(layout.y_axis.high,
            153.08 + (layout.y_axis.ticks[1].value - layout.y_axis.ticks[0].value));
}

TEST(TractChart, AskingRentLineAndTheBreakEvenOnTheBaseLine) {
  const TractAnalysis tract =
      analysed("worked.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), 100.0);
  // The price change is optional, being empty when no break-even is found, so it is checked before
  // it is read.
  ASSERT_TRUE(tract.asking_rent->price_change);
  const double break_even = *tract.asking_rent->price_change;
  const ChartLayout layout = tract_chart(tract);
  // Being dashed is what marks the asking rent among the rules; the other rules in the layout are
  // solid.
  const auto rent = std::find_if(layout.rules.begin(), layout.rules.end(),
                                 [](const Rule& rule) { return rule.dashed; });
  ASSERT_NE(rent, layout.rules.end());
  EXPECT_EQ(rent->from.y, rent->to.y);
  EXPECT_NEAR(value_at(layout.y_axis, rent->from.y), 100, 1e-9);
  // Exact equality with the plot's edges: the rent's line has to run the full width and stop
  // there.
  EXPECT_EQ(rent->from.x, layout.plot.x);
  EXPECT_EQ(rent->to.x, layout.plot.right());

  const auto diamond =
      std::find_if(layout.markers.begin(), layout.markers.end(),
                   [](const Marker& m) { return m.shape == Marker::Shape::Diamond; });
  ASSERT_NE(diamond, layout.markers.end());
  // The diamond's place across is read back through the ticks and has to give the break-even that
  // the analysis found, not the nearest price on the grid.
  EXPECT_NEAR(value_at(layout.x_axis, diamond->at.x), break_even, 1e-9);
  // On the base line as drawn, to within a pixel: the bid is close to straight in price.
  const Series& base = layout.series[3];
  ASSERT_EQ(base.yield_change, 0);
  // Looks for the stretch of the base line that holds the diamond. Starting at 1 keeps k - 1
  // valid, and stopping at the last point keeps k valid. Here the prices are -30 to 30 by 10 and
  // the break-even is +14.3, so k ends at 5, between the points for +10 and +20.
  std::size_t k = 1;
  while (k + 1 < base.points.size() && base.points[k].x < diamond->at.x)
    ++k;
  const Point a = base.points[k - 1];
  const Point b = base.points[k];
  // Height of the straight stretch from a to b at the diamond's x, by proportion: the share of the
  // way across is applied to the rise.
  EXPECT_NEAR(a.y + (diamond->at.x - a.x) * (b.y - a.y) / (b.x - a.x), diamond->at.y, 1.0);

  const Text* label = label_starting(layout, "Break-even");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Break-even price change +14.3%");
  ASSERT_NE(label_starting(layout, "Asking rent"), nullptr);
  EXPECT_EQ(label_starting(layout, "Asking rent")->text, "Asking rent $100.00");
  expect_readable(layout, "asking rent 100");
}

TEST(TractChart, ABreakEvenOffTheChartOrNoneIsSaidInTheRentLabel) {
  const TractAnalysis far =
      analysed("worked.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), 250.0);
  // A rent of 250 lies above 153.08, the highest bid on this grid, so the base line can meet it
  // only at a price change beyond the chart's right end at +30.
  const ChartLayout off = tract_chart(far);
  EXPECT_EQ(label_starting(off, "Break-even"), nullptr);
  ASSERT_NE(label_starting(off, "Asking rent"), nullptr);
  // The percentage is formatted from the analysed figure, so this checks the wording and the
  // choice of words without fixing the break-even itself.
  EXPECT_EQ(label_starting(off, "Asking rent")->text,
            "Asking rent $250.00; break-even price change " +
                percent_text(*far.asking_rent->price_change) + ", off the chart");

  // Only the price change is emptied in the copy; the rent stays 250. The label must choose its
  // wording by whether a price change is there.
  TractAnalysis never = far;
  never.asking_rent->price_change.reset();
  // The temporary layout lives until the comparison is finished, so the pointer into its labels is
  // still good when the text is read.
  EXPECT_EQ(label_starting(tract_chart(never), "Asking rent")->text,
            "Asking rent $250.00; no price change up to +1000% reaches it");
}

TEST(TractChart, LabelsStayReadableWhateverTheFigures) {
  dialogue::FarmPlan losing = worked_plan();
  losing.crops[0].cash_cost_per_acre = 160;  // bids below 0 at most changes
  struct Case {
    const char* name;
    TractAnalysis tract;
    // Defaults for the picture's size, so that only the cases about size have to give one.
    double width = 1200;
    double height = 750;
  };
  // The file's name goes into the title, so 300 letters test whether the title still stays inside
  // the picture and off the other texts.
  const std::string long_name(300, 'x');
  const Case cases[] = {
      {"no asking rent", analysed("worked.txt", worked_plan())},
      {"rent at the base bid",
       analysed("worked.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), 86.24, 10.0)},
      {"break-even at the left end",
       analysed("worked.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), 57.0)},
      {"negative bids",
       analysed("losing.txt", losing, steps(-30, 30, 10), steps(-30, 30, 10), 0.0)},
      {"31 yield changes",
       analysed("worked.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 2), 100.0)},
      {"one cell", analysed("worked.txt", worked_plan(), {0}, {0}, 90.0)},
      {"a long file name", analysed(long_name, worked_plan())},
      {"small",
       analysed("worked.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), 100.0), 400,
       250},
      {"large", analysed("worked.txt", worked_plan(), steps(-50, 50, 5), steps(-30, 30, 10), 100.0),
       3000, 2000},
  };
  for (const Case& c : cases) {
    const ChartLayout layout = tract_chart(c.tract, c.width, c.height);
    expect_readable(layout, c.name);
    // Zero has to be on the axis whatever the sign of the bids: this line matters when they are
    // all above it, the next when they are all below.
    EXPECT_LE(layout.y_axis.low, 0) << c.name;
    EXPECT_GE(layout.y_axis.high, 0) << c.name;
    // Guards against texts that are readable only because they squeezed the plot away. In the
    // small case, 400 by 250, the plot has to be more than 120 wide and 75 high.
    EXPECT_GT(layout.plot.width, c.width * 0.3) << c.name;
    EXPECT_GT(layout.plot.height, c.height * 0.3) << c.name;
  }
}

TEST(TractChart, NoLabelNorItsGroundCoversALine) {
  const auto only = [](TractAnalysis tract, const std::vector<std::string>& crops,
                       const dialogue::FarmPlan& plan) {
    WhatIf what_if;
    what_if.price_changes = tract.grid.price_changes;
    what_if.yield_changes = tract.grid.yield_changes;
    if (tract.asking_rent) what_if.leases.asking_rent = tract.asking_rent->rent_per_acre;
    what_if.crops = crops;
    return analyse_tract(tract.file, plan, tract.result, what_if);
  };
  struct Case {
    const char* name;
    TractAnalysis tract;
    double width = 1200;
    double height = 750;
  };
  const Case cases[] = {
      {"wheat alone, rent 250",
       only(analysed("w.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), 250.0),
            {"wheat"}, worked_plan())},
      {"17 yield lines across the base and the rent",
       analysed("w.txt", worked_plan(), steps(-50, 50, 5), steps(-40, 40, 5), 100.0)},
      {"the same on a sheet's width",
       analysed("w.txt", worked_plan(), steps(-50, 50, 5), steps(-40, 40, 5), 100.0), 515, 300},
      {"twenty crops, rent 150",
       analysed("t.txt", twenty_crops(), steps(-30, 30, 10), steps(-30, 30, 10), 150.0)},
      {"twenty crops, small",
       analysed("t.txt", twenty_crops(), steps(-30, 30, 10), steps(-30, 30, 10), 150.0), 600, 400},
      {"no rent", analysed("w.txt", worked_plan())},
      {"one line", analysed("w.txt", worked_plan(), steps(-30, 30, 10), {0}, 90.0), 800, 500},
      {"rent at the base bid",
       analysed("w.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), 86.24)},
  };
  for (const Case& c : cases) {
    const ChartLayout layout = tract_chart(c.tract, c.width, c.height);
    std::vector<std::pair<Point, Point>> lines;
    for (const Series& series : layout.series) {
      for (std::size_t i = 1; i < series.points.size(); ++i)
        lines.emplace_back(series.points[i - 1], series.points[i]);
    }
    for (const Rule& rule : layout.rules) {
      if (rule.dashed) lines.emplace_back(rule.from, rule.to);  // the asking rent
    }
    ASSERT_FALSE(lines.empty()) << c.name;
    for (const Text& label : layout.labels) {
      const double m = label.style.size * backing_margin;
      const Box ground{label.box.x - m, label.box.y - m, label.box.width + 2 * m,
                       label.box.height + 2 * m};
      for (const auto& [a, b] : lines) {
        EXPECT_FALSE(touches(ground, a, b))
            << c.name << ": \"" << label.text << "\" over the line from (" << a.x << ", " << a.y
            << ") to (" << b.x << ", " << b.y << ")";
      }
    }
    // A label standing off from its point is tied to it by a leader.
    const Text* base = label_starting(layout, "Base case");
    ASSERT_NE(base, nullptr) << c.name;
    const auto circle =
        std::find_if(layout.markers.begin(), layout.markers.end(),
                     [](const Marker& m) { return m.shape == Marker::Shape::Circle; });
    ASSERT_NE(circle, layout.markers.end()) << c.name;
    const double dx = std::max({base->box.x - circle->at.x, 0.0, circle->at.x - base->box.right()});
    const double dy =
        std::max({base->box.y - circle->at.y, 0.0, circle->at.y - base->box.bottom()});
    if (std::hypot(dx, dy) > circle->radius * 4) {
      EXPECT_TRUE(std::any_of(layout.rules.begin(), layout.rules.end(),
                              [&](const Rule& rule) {
                                return rule.from.x == circle->at.x && rule.from.y == circle->at.y;
                              }))
          << c.name << ": the base case's label stands off without a leader";
    }
    expect_readable(layout, c.name);
  }
}

TEST(CompareChart, OneBarPerFileInTheOrderGivenCushionedWhereAsked) {
  dialogue::FarmPlan dearer = worked_plan();
  dearer.crops[0].sale_price = 4.10f;
  dialogue::FarmPlan losing = worked_plan();
  losing.crops[0].cash_cost_per_acre = 160;
  const std::vector<TractAnalysis> tracts{
      analysed("examples/worked.txt", worked_plan(), {0}, {0}, 80.0, 10.0),
      analysed("dearer.txt", dearer, {0}, {0}, 80.0, 10.0),
      analysed("losing.txt", losing, {0}, {0}, 80.0, 10.0),
  };
  const ChartLayout layout = compare_chart(tracts);
  EXPECT_EQ(layout.title.text, "Maximum cash rent bid per acre less a 10% cushion");
  ASSERT_EQ(layout.bars.size(), 3u);
  for (std::size_t i = 0; i < tracts.size(); ++i) {
    const Bar& bar = layout.bars[i];
    EXPECT_EQ(bar.file, tracts[i].file);
    EXPECT_EQ(bar.name.text, tracts[i].file);
    EXPECT_EQ(bar.value, tracts[i].cushion->max_rent_bid_per_acre);
    if (i > 0) {
      EXPECT_GT(bar.box.y, layout.bars[i - 1].box.bottom());
    }
    // From the zero line to the figure.
    const double zero = std::find_if(layout.rules.begin(), layout.rules.end(), [](const Rule& r) {
                          return !r.dashed && r.from.x == r.to.x;
                        })->from.x;
    EXPECT_NEAR(value_at(layout.x_axis, zero), 0, 1e-9);
    const double end = bar.value < 0 ? bar.box.x : bar.box.right();
    EXPECT_NEAR(value_at(layout.x_axis, end), bar.value, 1e-9);
  }
  // 86.24 less 10% of 25,437.50 over 160 acres: 70.34.
  EXPECT_EQ(layout.bars[0].label.text, "$70.34");
  EXPECT_LT(layout.bars[2].value, 0);
  EXPECT_LT(layout.bars[2].label.box.right(), layout.bars[2].box.x);
  // The rent asked of every tract, on each bar, and the legend says it is every one's.
  for (const Bar& bar : layout.bars)
    EXPECT_EQ(bar.asking_rent, 80.0) << bar.file;
  ASSERT_EQ(layout.legend.size(), 1u);
  EXPECT_EQ(layout.legend[0].label.text, "Asking rent $80.00, every tract's");
  expect_readable(layout, "three tracts", false);
}

// Each bar against its own tract's asking rent: a mark across the bar at that rent,
// found among the rules that every painter draws; a tract that asks none has none. The
// order of the tracts changes no bar's mark.
TEST(CompareChart, EachBarAgainstItsOwnAskingRent) {
  const std::vector<TractAnalysis> given{
      analysed("dear.txt", worked_plan(), {0}, {0}, 120.0),
      analysed("cheap.txt", worked_plan(), {0}, {0}, 40.0),
      analysed("unasked.txt", worked_plan(), {0}, {0}),
  };
  for (const bool reversed : {false, true}) {
    std::vector<TractAnalysis> tracts = given;
    if (reversed) std::reverse(tracts.begin(), tracts.end());
    const ChartLayout layout = compare_chart(tracts);
    ASSERT_EQ(layout.bars.size(), 3u);
    for (const Bar& bar : layout.bars) {
      SCOPED_TRACE(bar.file);
      const std::optional<double> asked = bar.file == "dear.txt"    ? std::optional(120.0)
                                          : bar.file == "cheap.txt" ? std::optional(40.0)
                                                                    : std::nullopt;
      EXPECT_EQ(bar.asking_rent, asked);
      ASSERT_EQ(bar.rent_mark.has_value(), asked.has_value());
      if (!asked) continue;
      const Rule& mark = *bar.rent_mark;
      EXPECT_EQ(mark.from.x, mark.to.x);
      EXPECT_NEAR(value_at(layout.x_axis, mark.from.x), *asked, 1e-9);
      // Across the bar, standing out on either side of it.
      EXPECT_LT(mark.from.y, bar.box.y);
      EXPECT_GT(mark.to.y, bar.box.bottom());
      EXPECT_TRUE(std::any_of(layout.rules.begin(), layout.rules.end(), [&](const Rule& rule) {
        return rule.from.x == mark.from.x && rule.from.y == mark.from.y && rule.to.y == mark.to.y;
      }));
    }
    ASSERT_EQ(layout.legend.size(), 1u);
    EXPECT_EQ(layout.legend[0].label.text, "Each tract's own asking rent, where asked");
    // The legend's sample is a mark as the bars have.
    EXPECT_EQ(layout.legend[0].sample.from.x, layout.legend[0].sample.to.x);
    expect_readable(layout, reversed ? "reversed" : "given", false);
  }
  // Rents that differ, every tract asked.
  const std::vector<TractAnalysis> both{given[0], given[1]};
  EXPECT_EQ(compare_chart(both).legend.at(0).label.text, "Each tract's own asking rent");
  // No rent asked: no marks, no legend.
  const ChartLayout none = compare_chart({given[2], given[2]});
  EXPECT_TRUE(none.legend.empty());
  for (const Bar& bar : none.bars)
    EXPECT_FALSE(bar.rent_mark);
}

// The farm's bar after the tracts', in bold and a colour of its own: its bid per acre of
// the farm, the tracts' bids over their acres.
TEST(CompareChart, TheFarmsBarLast) {
  dialogue::FarmPlan half = worked_plan();
  half.total_acres = 80;
  half.fallow_acres = 5;
  half.crops[0].acres = 50;
  half.crops[1].acres = 25;
  const std::vector<TractAnalysis> tracts{analysed("worked.txt", worked_plan(), {0}, {0}, 80.0),
                                          analysed("half.txt", half, {0}, {0}, 80.0)};
  FarmTotals farm;
  for (const TractAnalysis& tract : tracts)
    add_tract(farm, tract);
  const ChartLayout layout =
      layout_compare_chart(tracts, {0, 0, 1200, 750}, chart_style_for(1200, 750), fonts(), &farm);
  ASSERT_EQ(layout.bars.size(), 3u);
  const Bar& bar = layout.bars[2];
  EXPECT_EQ(bar.name.text, "Farm total");
  EXPECT_TRUE(bar.name.style.bold);
  EXPECT_EQ(bar.file, "");
  EXPECT_EQ(bar.value, (tracts[0].result.max_rent_bid + tracts[1].result.max_rent_bid) / 240);
  EXPECT_EQ(bar.label.text, money_text(bar.value));
  EXPECT_NE(bar.colour.blue, layout.bars[0].colour.blue);
  EXPECT_GT(bar.box.y, layout.bars[1].box.bottom());
  expect_readable(layout, "a farm of two tracts", false);
}

// A tract file's name stands where an answer file's file name stands.
TEST(NamedTracts, TheTractsNameTitlesItsChartAndNamesItsBar) {
  TractAnalysis named = analysed("home.toml", worked_plan(), {0}, {0});
  // Set after the analysis, so the file's name stays in place beside it. The chart shows the name
  // when there is one, and the other tract, left unnamed, still appears under its file.
  named.name = "Home quarter";
  EXPECT_EQ(tract_chart(named).title.text, "Maximum cash rent bid per acre: Home quarter");
  const ChartLayout layout =
      compare_chart({analysed("worked.txt", worked_plan(), {0}, {0}), named});
  ASSERT_EQ(layout.bars.size(), 2u);
  EXPECT_EQ(layout.bars[0].name.text, "worked.txt");
  EXPECT_EQ(layout.bars[1].name.text, "Home quarter");
  // The bar goes on carrying the file even when a name is shown, so the two can be told apart.
  EXPECT_EQ(layout.bars[1].file, "home.toml");
}

TEST(CompareChart, NoFigureLiesUnderItsAskingRentsMark) {
  dialogue::FarmPlan losing = worked_plan();
  losing.crops[0].cash_cost_per_acre = 160;  // -9.39 an acre
  // The worked plan bids 86.24 an acre: a rent just past its end, or just short of it,
  // would run through the figure beside the bar; far off, it meets nothing.
  struct Case {
    const char* name;
    double rent;
    dialogue::FarmPlan plan;
  };
  const Case cases[] = {
      {"just past the end", 88, worked_plan()},
      {"just short of the end", 85, worked_plan()},
      {"far off", 10, worked_plan()},
      {"a short bar", 4, worked_plan()},
      {"below zero", -11, losing},
  };
  for (const Case& c : cases) {
    // A short bar: little enough rent income that the figure cannot go inside.
    dialogue::FarmPlan small = worked_plan();
    small.crops[0].sale_price = 2.2f;
    const std::vector<TractAnalysis> tracts{
        analysed("one.txt", c.plan, {0}, {0}, c.rent),
        analysed("small.txt", small, {0}, {0}, c.rent),
    };
    const ChartLayout layout = compare_chart(tracts);
    for (const Bar& bar : layout.bars) {
      ASSERT_TRUE(bar.rent_mark) << c.name;
      const Rule& rent = *bar.rent_mark;
      EXPECT_FALSE(bar.label.box.x < rent.from.x + rent.width &&
                   rent.from.x - rent.width < bar.label.box.right())
          << c.name << ": " << bar.label.text << " under the rent's mark";
      // A figure inside its bar stands in white, out of it in the ink of the text.
      const bool inside = bar.box.contains(bar.label.box);
      EXPECT_EQ(bar.label.colour.red == 1, inside) << c.name << ": " << bar.label.text;
    }
    expect_readable(layout, c.name, false);
  }
}

// What the figures rest on: the crops changed under a tract chart's title, and the
// answer file's lines not taken as written at the foot of a chart that stands alone.
TEST(ChartNotes, TheCropsChangedAndTheLinesNotTakenAsWritten) {
  TractAnalysis noted =
      analysed("north.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), 100.0);
  noted.notes = {2, {"4: comma: '3,50' was read as 3 and 50", "7: refused: '32'"}, false};
  const ChartLayout tract = tract_chart(noted);
  EXPECT_EQ(tract.subtitle.text, "Prices and yields changed for every crop.");
  std::string foot;
  // A long note is broken over several texts, so they are joined with spaces before comparing. The
  // expected sentence then holds wherever the breaks fall.
  for (const Text& line : tract.footnotes)
    foot += (foot.empty() ? "" : " ") + line.text;
  EXPECT_EQ(foot,
            "2 lines of the answer file were not taken as written (acrewise-whatif --check lists "
            "them): line 4: comma: '3,50' was read as 3 and 50; line 7: refused: '32'.");
  ASSERT_FALSE(tract.footnotes.empty());
  EXPECT_GT(tract.footnotes.front().box.y, tract.x_axis.title.box.bottom());
  expect_readable(tract, "tract with notes");
  // Narrow: the note broken over lines, each inside the picture.
  const ChartLayout narrow = tract_chart(noted, 500, 400);
  // Proves that the note really was broken at this width; otherwise the readability check after it
  // would not be testing a broken note.
  EXPECT_GT(narrow.footnotes.size(), 1u);
  expect_readable(narrow, "narrow tract with notes");

  // The sheet's chart has neither: the sheet says both itself.
  ChartStyle untitled = chart_style_for(600, 300);
  // With titled off, both the subtitle and the footnotes have to go, although the same tract with
  // the same notes is passed in.
  untitled.titled = false;
  const ChartLayout on_sheet = layout_tract_chart(noted, {0, 0, 600, 300}, untitled, fonts());
  EXPECT_TRUE(on_sheet.subtitle.text.empty());
  EXPECT_TRUE(on_sheet.footnotes.empty());

  const std::vector<TractAnalysis> tracts{analysed("worked.txt", worked_plan()), noted};
  const ChartLayout compare = compare_chart(tracts);
  // Only the tract with notes is mentioned; the first one has none and adds nothing to the line.
  ASSERT_EQ(compare.footnotes.size(), 1u);
  EXPECT_EQ(
      compare.footnotes[0].text,
      "Answers not taken as written (acrewise-whatif --check lists them): north.txt 2 lines.");
  expect_readable(compare, "comparison with notes", false);
  // Without any notes there must be no footnote at all, not an empty one.
  EXPECT_TRUE(compare_chart({analysed("worked.txt", worked_plan())}).footnotes.empty());
}

TEST(CompareChart, TooManyTractsToNameAreDrawnUnnamed) {
  std::vector<TractAnalysis> tracts;
  for (int i = 0; i < 500; ++i) {
    dialogue::FarmPlan plan = worked_plan();
    // Prices from 2.00 to 4.495 in steps of 0.005, so the bars differ in length along the list.
    plan.crops[0].sale_price = 2.0f + 0.005f * static_cast<float>(i);
    tracts.push_back(analysed("tract" + std::to_string(i) + ".txt", plan, {0}, {0}, 60.0));
  }
  const ChartLayout layout = compare_chart(tracts);
  ASSERT_EQ(layout.bars.size(), 500u);
  // At a height of 750, 500 bars have at most 1.5 each, too little for a line of text, so the
  // names are left empty and the axis title gives the number of tracts instead.
  EXPECT_TRUE(layout.bars[0].name.text.empty());
  EXPECT_EQ(layout.x_axis.title.text, "Bid per acre ($), 500 tracts in the order given");
  expect_readable(layout, "500 tracts", false);
}

TEST(Displayable, BadBytesAndControlsAreEscaped) {
  EXPECT_EQ(displayable("examples/worked.txt"), "examples/worked.txt");
  // Valid UTF-8 of two and three bytes passes unchanged. In these literals a hex escape goes on
  // for as long as hex digits follow, so a letter from a to f straight after one would be taken
  // into it.
  EXPECT_EQ(displayable("M\xC3\xBCller \xE2\x82\xAC.txt"), "M\xC3\xBCller \xE2\x82\xAC.txt");
  // The newline becomes two visible characters, a backslash and an n, so a name cannot break a
  // line of text.
  EXPECT_EQ(displayable("a\nb"), "a\\nb");
  EXPECT_EQ(displayable("\xFC.txt"), "\\xfc.txt");     // Latin-1
  EXPECT_EQ(displayable("\xC0\xAF"), "\\xc0\\xaf");    // overlong
  // The first byte announces three and only two are there; each of them is escaped on its own.
  EXPECT_EQ(displayable("x\xE2\x82"), "x\\xe2\\x82");  // cut short
}

}  // namespace
}  // namespace acrewise::whatif
