#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/chart_test_tools.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/paint/chart_paint.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/sheet_layout.hpp"

namespace acrewise::whatif {
namespace {

using testing::fonts;

ChartLayout rents_chart(const TractAnalysis& tract) {
  return layout_rents_chart(tract, {0, 0, 1200, 750}, chart_style_for(1200, 750), fonts());
}

// The worked example (bid 86.2375 per acre, less 0.000003 for the single sum of its
// gross returns; crop sales 15500 on 160 acres, so R = 96.875 and the bid moves 0.96875
// per acre for each percent of change in price, the payments not depending on it) with:
//   fixed 90: met at (90 - 86.2375) / 0.96875 = +3.884%, so first covered at +3.9%;
//   the floor 3000 x 2.5% + 10 = 85: met at (85 - 86.2375) / 0.96875 = -1.277%, so
//     first covered at -1.2%;
//   flexible 80 + 40% above 90: for a change d, 82.75 + 0.4 x 96.875 d = 82.75 +
//     38.75 d (R above 90 while d > -7.1%), met where 86.2375 + 96.875 d = 82.75 +
//     38.75 d, d = -3.4875 / 58.125 = -6.0% exactly, where the bid is 80.424997 and the
//     rent 80.425: first covered at -5.9%, R 91.159 and the rent 80.46375;
//   share of gross 25% (24.22 + 24.22 d) and crop share 50/40 less 10% (58.61 + 43.59 d)
//     stay below the bid from -30% to +30%.
TractAnalysis worked_with_terms() {
  WhatIf what_if;
  what_if.price_changes = fixtures::steps(-30, 30, 10);
  what_if.yield_changes = {-10, 0, 10};
  what_if.leases.asking_rent = 90;
  LeaseTerms& terms = what_if.leases;
  terms.flexible = FlexibleLease{80, 90, 40, std::nullopt, std::nullopt, 120, false};
  terms.crop_share = CropShareLease{50, 40, 10, {}};
  terms.land_value = 3000;
  terms.return_rate = 2.5;
  terms.property_tax = 10;
  terms.share_of_gross = 25;
  const dialogue::FarmPlan plan = fixtures::worked_plan();
  return analyse_tract("worked.txt", plan, fixtures::computed(plan), what_if);
}

const Series& series_named(const ChartLayout& layout, const std::string& name) {
  const auto at = std::find_if(layout.series.begin(), layout.series.end(),
                               [&](const Series& series) { return series.name == name; });
  EXPECT_NE(at, layout.series.end()) << name;
  return *at;
}

bool same(const Colour& a, const Colour& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A lease has one colour wherever it is drawn: its rent's line here, its margin's curve
// on the risk chart; the fixed rent that of the asking rent on the bids chart.
TEST(LeaseColours, EachLeaseTheSameOnEveryChart) {
  TractAnalysis tract = worked_with_terms();
  WhatIf what_if;
  what_if.price_changes = {-10, 0, 10};
  what_if.yield_changes = {0};
  what_if.leases = tract.terms;
  what_if.leases.risk = RiskTerms{20, 10, 0, 500, 1};
  what_if.risk_curve_points = 21;
  const dialogue::FarmPlan plan = fixtures::worked_plan();
  const TractAnalysis risky = analyse_tract("worked.txt", plan, fixtures::computed(plan), what_if);
  const ChartLayout rents = rents_chart(risky);
  const ChartLayout risk =
      layout_risk_chart(risky, {0, 0, 1200, 750}, chart_style_for(1200, 750), fonts());
  ASSERT_EQ(risky.risk->leases.size(), lease_kind_count);
  ASSERT_EQ(risk.series.size(), lease_kind_count);
  for (std::size_t k = 0; k < lease_kind_count; ++k) {
    const Lease& lease = whatif::lease(risky.risk->leases[k].lease);
    SCOPED_TRACE(lease.line.key);
    const Series& line = series_named(rents, lease.line.legend(risky.terms));
    EXPECT_TRUE(same(line.colour, risk.series[k].colour));
    EXPECT_TRUE(same(line.colour, lease.line.colour));
  }
  const ChartLayout bids =
      layout_tract_chart(risky, {0, 0, 1200, 750}, chart_style_for(1200, 750), fonts());
  const auto dashed = std::find_if(bids.rules.begin(), bids.rules.end(),
                                   [](const Rule& rule) { return rule.dashed; });
  ASSERT_NE(dashed, bids.rules.end());
  EXPECT_TRUE(same(dashed->colour, series_named(rents, "Fixed rent $90.00").colour));
  EXPECT_TRUE(same(series_named(rents, "Owner's floor $85.00").colour, owner_floor_line.colour));
}

TEST(RentsChart, OneLinePerRentAndTheBidDrawnLast) {
  const ChartLayout layout = rents_chart(worked_with_terms());
  std::vector<std::string> names;
  for (const Series& series : layout.series)
    names.push_back(series.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Owner's floor $85.00", "Crop share (50%)",
                                             "Share of gross (25%)", "Flexible rent",
                                             "Fixed rent $90.00", "Tenant's bid"}));
  // The legend from the bid down, then the band.
  std::vector<std::string> legend;
  for (const LegendEntry& entry : layout.legend)
    legend.push_back(entry.label.text);
  EXPECT_EQ(legend, (std::vector<std::string>{"Tenant's bid", "Fixed rent $90.00", "Flexible rent",
                                              "Share of gross (25%)", "Crop share (50%)",
                                              "Owner's floor $85.00", "Band: floor to bid"}));
  EXPECT_TRUE(series_named(layout, "Fixed rent $90.00").dashed);
}

TEST(RentsChart, TheLinesCarryTheFiguresAtTheBaseYield) {
  const TractAnalysis tract = worked_with_terms();
  const ChartLayout layout = rents_chart(tract);
  const Series& bid = series_named(layout, "Tenant's bid");
  ASSERT_FALSE(bid.cells.empty());
  EXPECT_EQ(bid.cells.front().price_change, -30);
  EXPECT_EQ(bid.cells.back().price_change, 30);
  for (std::size_t i = 0; i < tract.grid.cells.size(); ++i) {
    const GridCell& cell = tract.grid.cells[i];
    if (cell.yield_change != 0) continue;
    const auto at = std::find_if(bid.cells.begin(), bid.cells.end(), [&](const GridCell& drawn) {
      return drawn.price_change == cell.price_change;
    });
    ASSERT_NE(at, bid.cells.end()) << cell.price_change;
    EXPECT_EQ(at->max_rent_bid_per_acre, cell.max_rent_bid_per_acre);
    const auto flexible = series_named(layout, "Flexible rent").cells[at - bid.cells.begin()];
    EXPECT_EQ(flexible.max_rent_bid_per_acre, tract.rent_cells[i].rents.flexible->rent);
  }
  // Each rent rises with the price, or stays where it is; the fixed and the floor flat.
  for (const Series& series : layout.series) {
    for (std::size_t i = 1; i < series.cells.size(); ++i)
      EXPECT_GE(series.cells[i].max_rent_bid_per_acre, series.cells[i - 1].max_rent_bid_per_acre)
          << series.name << " at " << series.cells[i].price_change;
    // Drawn higher on the page the higher the figure.
    for (std::size_t i = 1; i < series.points.size(); ++i)
      EXPECT_LE(series.points[i].y, series.points[i - 1].y + 1e-9) << series.name;
  }
  for (const char* flat : {"Fixed rent $90.00", "Owner's floor $85.00"}) {
    const Series& series = series_named(layout, flat);
    EXPECT_EQ(series.cells.front().max_rent_bid_per_acre,
              series.cells.back().max_rent_bid_per_acre);
  }
}

// The marks are the break-even price changes that the text prints, at the rent there:
// one rule for both.
TEST(RentsChart, TheCrossingsAreTheBreakEvenChanges) {
  const TractAnalysis tract = worked_with_terms();
  const ChartLayout layout = rents_chart(tract);
  struct Expected {
    const char* with;
    double price_change;
    double rent;
  };
  const Expected expected[] = {
      {"Fixed rent $90.00", 3.9, 90},
      {"Flexible rent", -5.9, 80.46375},
      {"Owner's floor $85.00", -1.2, 85},
  };
  ASSERT_EQ(layout.crossings.size(), std::size(expected));
  for (const Expected& e : expected) {
    const auto at = std::find_if(layout.crossings.begin(), layout.crossings.end(),
                                 [&](const Crossing& crossing) { return crossing.with == e.with; });
    ASSERT_NE(at, layout.crossings.end()) << e.with;
    EXPECT_EQ(at->price_change, e.price_change) << e.with;
    EXPECT_NEAR(at->rent, e.rent, 1e-4) << e.with;
    const auto same = std::find_if(
        tract.negotiation->break_even.begin(), tract.negotiation->break_even.end(),
        [&](const BreakEven& rent) { return rent.line().legend(tract.terms) == e.with; });
    ASSERT_NE(same, tract.negotiation->break_even.end()) << e.with;
    EXPECT_EQ(at->price_change, same->price_change) << e.with;
    EXPECT_EQ(at->rent, same->rent_at_price_change) << e.with;
    // Marked on the plot, with a marker at the very point.
    EXPECT_TRUE(std::any_of(layout.markers.begin(), layout.markers.end(), [&](const Marker& m) {
      return m.at.x == at->at.x && m.at.y == at->at.y;
    })) << e.with;
    EXPECT_GT(at->at.x, layout.plot.x);
    EXPECT_LT(at->at.x, layout.plot.right());
  }
}

TEST(RentsChart, TheBandLiesBetweenTheFloorAndTheBid) {
  const ChartLayout layout = rents_chart(worked_with_terms());
  ASSERT_EQ(layout.shades.size(), 1u);
  const Series& floor = series_named(layout, "Owner's floor $85.00");
  const Series& bid = series_named(layout, "Tenant's bid");
  const double floor_y = floor.points.front().y;
  for (const Point& point : layout.shades.front().outline) {
    EXPECT_LE(point.y, floor_y + 1e-9);              // never below the floor
    EXPECT_GE(point.y, bid.points.back().y - 1e-9);  // never above the highest bid
    EXPECT_GE(point.x, layout.plot.x - 1e-9);
    EXPECT_LE(point.x, layout.plot.right() + 1e-9);
  }
  // Left of the floor's crossing the bid is below the floor: the band has no height.
  EXPECT_EQ(layout.shades.front().outline.front().y, floor_y);
}

TEST(RentsChart, AGridOfOnePriceIsDrawnAroundIt) {
  const dialogue::FarmPlan plan = fixtures::worked_plan();
  const ChartLayout layout = rents_chart(fixtures::analysed("worked.txt", plan, {0}, {0}, 90));
  const Series& bid = series_named(layout, "Tenant's bid");
  EXPECT_EQ(bid.cells.front().price_change, -10);
  EXPECT_EQ(bid.cells.back().price_change, 10);
  // The fixed rent first covered at +3.9%, as the break-even change has it.
  ASSERT_EQ(layout.crossings.size(), 1u);
  EXPECT_EQ(layout.crossings.front().price_change, 3.9);
}

TEST(RentsChart, WithoutTermsTheBidAlone) {
  const dialogue::FarmPlan plan = fixtures::worked_plan();
  const ChartLayout layout = rents_chart(fixtures::analysed("worked.txt", plan));
  ASSERT_EQ(layout.series.size(), 1u);
  EXPECT_EQ(layout.series.front().name, "Tenant's bid");
  EXPECT_TRUE(layout.crossings.empty());
  EXPECT_TRUE(layout.shades.empty());
}

TEST(RentsChart, EveryTextInsideThePictureAndApart) {
  const ChartLayout layout = rents_chart(worked_with_terms());
  // The notes stand beside the plot, where no line runs; a crossing's change has its
  // decimal, as a break-even change has.
  for (const Text& label : layout.labels) {
    EXPECT_FALSE(layout.plot.overlaps(label.box)) << label.text;
    if (label.text.find(" at ") != std::string::npos) {
      EXPECT_EQ(label.text[label.text.size() - 3], '.') << label.text;
    }
  }
  const std::vector<const Text*> texts = chart_texts(layout);
  for (const Text* text : texts)
    EXPECT_TRUE(layout.area.contains(text->box)) << text->text;
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(texts[i]->box.overlaps(texts[j]->box))
          << texts[i]->text << " over " << texts[j]->text;
}

// Marks that would cover each other are one mark, and one line of the legend names
// each crossing it stands for. Fixed 86 is first covered at (86 - 86.2375) / 0.96875 =
// -0.245%, so -0.2%; the floor 85 at -1.2%: a percent apart, some 14 units on a plot
// of 60 percent over 850, within two and a half marks' radius.
TEST(RentsChart, CrossingsTooCloseAreOneMarkWithOneLabel) {
  TractAnalysis tract = worked_with_terms();
  WhatIf what_if;
  what_if.price_changes = fixtures::steps(-30, 30, 10);
  what_if.yield_changes = {0};
  what_if.leases = tract.terms;
  what_if.leases.asking_rent = 86;
  const dialogue::FarmPlan plan = fixtures::worked_plan();
  tract = analyse_tract("worked.txt", plan, fixtures::computed(plan), what_if);
  const ChartLayout layout = rents_chart(tract);
  ASSERT_EQ(layout.crossings.size(), 3u);
  const std::vector<Marker>& marks = layout.markers;
  ASSERT_EQ(marks.size(), 2u);
  for (std::size_t i = 0; i < marks.size(); ++i)
    for (std::size_t j = i + 1; j < marks.size(); ++j)
      EXPECT_GT(std::hypot(marks[i].at.x - marks[j].at.x, marks[i].at.y - marks[j].at.y),
                marks[i].radius + marks[j].radius);
  // The notes' lines as one text, the blanks that indent them one each.
  std::string notes;
  for (const Text& label : layout.labels)
    for (const char c : " " + label.text)
      if (c != ' ' || notes.empty() || notes.back() != ' ') notes += c;
  notes += ' ';
  EXPECT_NE(notes.find(" Owner's floor at -1.2%, fixed rent at -0.2% (one mark) "),
            std::string::npos)
      << notes;
  EXPECT_NE(notes.find(" Flexible rent at -5.9% "), std::string::npos) << notes;
}

// No text of the legend is cut, at any size, whatever its names: each whole, inside the
// picture and apart from the others.
TEST(RentsChart, EveryLegendTextWholeAtEverySize) {
  TractAnalysis tract = worked_with_terms();
  tract.name = "A tract of land whose name runs on for a good many words indeed";
  for (const auto& [width, height] :
       {std::pair{400.0, 300.0}, std::pair{640.0, 400.0}, std::pair{900.0, 560.0},
        std::pair{1200.0, 750.0}, std::pair{2400.0, 1500.0}}) {
    SCOPED_TRACE(std::to_string(width));
    const ChartLayout layout =
        layout_rents_chart(tract, {0, 0, width, height}, chart_style_for(width, height), fonts());
    std::vector<const Text*> legend;
    for (const LegendEntry& entry : layout.legend)
      legend.push_back(&entry.label);
    for (const Text& label : layout.labels)
      legend.push_back(&label);
    ASSERT_FALSE(legend.empty());
    for (const Text* text : legend) {
      EXPECT_EQ(text->text.find("\xe2\x80\xa6"), std::string::npos) << text->text;  // no ellipsis
      EXPECT_TRUE(layout.area.contains(text->box)) << text->text;
      EXPECT_LE(text->box.width, fonts().measure(text->text, text->style).width + 1e-9);
    }
    // Every crossing is told of in the legend, its change whole.
    std::string notes;
    for (const Text& label : layout.labels)
      notes += label.text + " ";
    for (const Crossing& crossing : layout.crossings)
      EXPECT_NE(notes.find(break_even_text(crossing.price_change)), std::string::npos)
          << crossing.with << " in " << notes;
  }
}

// Of an answer file with findings, the footnote as on the bids chart, below the axis.
TEST(RentsChart, TheAnswerFilesLinesNotTakenAsWrittenAtTheFoot) {
  TractAnalysis tract = worked_with_terms();
  tract.notes = {1, {"13: refused: 'bogus' at command menu is no word it knows"}, false};
  const ChartLayout layout = rents_chart(tract);
  ASSERT_FALSE(layout.footnotes.empty());
  std::string foot;
  for (const Text& line : layout.footnotes)
    foot += (foot.empty() ? "" : " ") + line.text;
  EXPECT_EQ(foot,
            "1 line of the answer file was not taken as written (acrewise-whatif --check lists "
            "them): line 13: refused: 'bogus' at command menu is no word it knows.");
  EXPECT_GT(layout.footnotes[0].box.y, layout.x_axis.title.box.bottom());
  const std::vector<const Text*> texts = chart_texts(layout);
  for (const Text* text : texts)
    EXPECT_TRUE(layout.area.contains(text->box)) << text->text;
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(texts[i]->box.overlaps(texts[j]->box))
          << texts[i]->text << " over " << texts[j]->text;
  EXPECT_TRUE(rents_chart(worked_with_terms()).footnotes.empty());
}

}  // namespace
}  // namespace acrewise::whatif

namespace acrewise::whatif {
namespace {

// A tract file's name titles its rents chart and its row of a comparison's first page.
TEST(NamedTracts, TheTractsNameTitlesItsRentsChartAndItsSummaryRow) {
  TractAnalysis named = worked_with_terms();
  named.name = "Home quarter";
  EXPECT_EQ(rents_chart(named).title.text.find("Home quarter"),
            rents_chart(named).title.text.size() - std::string("Home quarter").size());
  const TractAnalysis tracts[] = {worked_with_terms(), named};
  const SheetLayout summary = layout_summary_sheet(tracts, Paper::Letter, "2024-05-01", fonts());
  for (const char* name : {"worked.txt", "Home quarter"})
    EXPECT_TRUE(std::any_of(summary.texts.begin(), summary.texts.end(), [&](const Text& text) {
      return text.text == name;
    })) << name;
}

// The farm's row last, in bold: its bid per acre and each rent per acre of its tracts.
TEST(SummarySheet, TheFarmsRowLast) {
  const TractAnalysis tracts[] = {worked_with_terms(), worked_with_terms()};
  FarmTotals farm;
  for (const TractAnalysis& tract : tracts)
    add_tract(farm, tract);
  const SheetLayout summary =
      layout_summary_sheet(tracts, Paper::Letter, "2024-05-01", fonts(), &farm);
  const auto farm_name = std::find_if(summary.texts.begin(), summary.texts.end(),
                                      [](const Text& text) { return text.text == "Farm total"; });
  ASSERT_NE(farm_name, summary.texts.end());
  EXPECT_TRUE(farm_name->style.bold);
  // Two like tracts: the farm's figures per acre are each tract's.
  std::vector<std::string> row;
  for (const Text& text : summary.texts)
    if (std::abs(text.box.y - farm_name->box.y) < 0.01 && &text != &*farm_name)
      row.push_back(text.text);
  std::vector<std::string> expected{money_text(tracts[0].result.max_rent_bid_per_acre)};
  if (tracts[0].negotiation->floor_per_acre) expected.insert(expected.end(), {"-", "-"});
  for (const RentMethod& method : tracts[0].negotiation->methods)
    expected.push_back(money_text(method.rent));
  EXPECT_EQ(row, expected);
}

}  // namespace
}  // namespace acrewise::whatif
