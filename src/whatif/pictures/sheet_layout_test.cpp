#include "whatif/pictures/sheet_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/chart_test_tools.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/paint/chart_paint.hpp"

namespace acrewise::whatif {
namespace {

using fixtures::analysed;
using fixtures::steps;
using fixtures::twenty_crops;
using fixtures::worked_plan;
using testing::fonts;

// The first page of a tract's sheet that has one page only.
SheetLayout one_page(const TractAnalysis& tract, Paper paper = Paper::Letter) {
  std::vector<SheetLayout> pages = layout_sheet(tract, paper, "2024-05-01", fonts());
  EXPECT_EQ(pages.size(), 1u);
  return std::move(pages.front());
}

// Matches a whole placed text, not a part of one: "100.00" is not found inside "$100.00 an acre".
// It says nothing of where the text stands or how often, so one "100.00" on the page satisfies
// each list that names it.
bool has_text(const SheetLayout& layout, const std::string& text) {
  return std::any_of(layout.texts.begin(), layout.texts.end(),
                     [&](const Text& t) { return t.text == text; });
}

// Inside the page's margins, no text over another, the chart below the texts above it.
void expect_readable(const SheetLayout& layout, const std::string& name) {
  // Thirty points off each side: a letter page of 612 by 792 points leaves a box of 552 by 732.
  const Box inside{30, 30, layout.page.width - 60, layout.page.height - 60};
  std::vector<const Text*> texts;
  for (const Text& text : layout.texts)
    texts.push_back(&text);
  // The chart's labels must stay within the chart's area, and they join the list below so that
  // they are also compared with the sheet's own texts.
  if (layout.chart) {
    EXPECT_TRUE(inside.contains(layout.chart->area)) << name;
    for (const Text* text : chart_texts(*layout.chart)) {
      EXPECT_TRUE(layout.chart->area.contains(text->box)) << name << ": \"" << text->text << "\"";
      texts.push_back(text);
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_TRUE(inside.contains(texts[i]->box))
        << name << ": \"" << texts[i]->text << "\" off the page";
    // A fixed-width report field fills with asterisks when its figure is too wide; the sheet must
    // not carry such a field over.
    EXPECT_EQ(texts[i]->text.find('*'), std::string::npos) << name << ": " << texts[i]->text;
    // Starting at i + 1 takes each pair once and keeps a text from being compared with itself.
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(texts[i]->box.overlaps(texts[j]->box))
          << name << ": \"" << texts[i]->text << "\" over \"" << texts[j]->text << "\"";
    }
  }
}

TEST(SheetLayout, ThePlanTheFourteenFiguresAndTheGrid) {
  const TractAnalysis tract = analysed("examples/worked.txt", worked_plan(), steps(-30, 30, 10),
                                       steps(-30, 30, 10), 100.0, 10.0);
  const SheetLayout layout = one_page(tract);
  EXPECT_TRUE(has_text(layout, "Cash rent bid: examples/worked.txt"));
  EXPECT_TRUE(has_text(layout, "2024-05-01"));
  EXPECT_TRUE(has_text(layout, "acrewise-whatif " ACREWISE_VERSION));
  EXPECT_TRUE(has_text(layout,
                       "Total cropland 160.00 acres, of which 10.00 acres summerfallow and "
                       "setaside and 150.00 acres in crops."));
  for (const char* figure : {"WHEAT", "100.00", "30.00", "3.50", "40.00", "32.00", "NA", "BARLEY",
                             "50.00", "2.00", "35.00", "45.00", "10.00"})
    EXPECT_TRUE(has_text(layout, figure)) << figure;
  EXPECT_TRUE(has_text(layout,
                       "Additional machinery $5,000.00; hired labor 20.00 hours at $5.00 an "
                       "hour;"));
  EXPECT_TRUE(has_text(layout, "Every assumption at its default."));
  // The worked example's fourteen figures, as the long report shows them, the thousands
  // set apart under the heading's dollar sign.
  for (const char* figure :
       {"15,500.00", "9,217.50", "720.00", "25,437.50", "5,750.00", "100.00", "357.00", "6,307.00",
        "900.00", "4,432.50", "11,639.50", "13,798.00", "86.24"})
    EXPECT_TRUE(has_text(layout, figure)) << figure;
  for (const char* label :
       {"The figures ($)", "Return from government payments:", "Deficiency payment",
        "Diversion payment", "Gross returns", "Less:", "Total cash costs",
        "Total costs other than rent", "Maximum cash rent bid per acre", "Bid per acre ($)"})
    EXPECT_TRUE(has_text(layout, label)) << label;
  // Every cell of the grid, and its heads.
  EXPECT_EQ(layout.prices_shown.size(), 7u);
  EXPECT_EQ(layout.yields_shown.size(), 7u);
  for (const GridCell& cell : tract.grid.cells)
    EXPECT_TRUE(has_text(layout, money_text(cell.max_rent_bid_per_acre, DollarSign::InHeading)))
        << cell.max_rent_bid_per_acre;
  for (const char* head : {"-30%", "0%", "+30%"})
    EXPECT_TRUE(has_text(layout, head)) << head;
  for (const char* line :
       {"Asking rent $100.00 an acre", "Margin -$13.76 an acre", "Break-even price change +14.3%",
        "Break-even yield change +14.3%",
        "With a cushion of 10% of the gross returns:", "    bid $11,254.25, $70.34 an acre"})
    EXPECT_TRUE(has_text(layout, line)) << line;
  ASSERT_TRUE(layout.chart);
  EXPECT_EQ(layout.chart->series.size(), 7u);
  EXPECT_TRUE(layout.chart->title.text.empty());
  EXPECT_GE(layout.body_size, 9);
  expect_readable(layout, "worked");
}

// Red says one thing on the sheet: a bid below the asking rent, with its legend; with
// no asking rent nothing is red, and no line of the chart is ever red.
TEST(SheetLayout, RedOnlyForABidBelowTheAskingRent) {
  // A strong colour whose hue lies within 15 degrees of pure red (orange is at 30).
  const auto red = [](const Colour& c) {
    const double high = std::max({c.red, c.green, c.blue});
    const double low = std::min({c.red, c.green, c.blue});
    if (high != c.red || high - low < 0.4) return false;
    const double hue = 60 * (c.green - c.blue) / (high - low);
    return hue < 15 && hue > -15;
  };
  // An asking rent of exactly the base case's bid leaves that cell black: it is not below.
  const double base_bid =
      analysed("worked.txt", worked_plan(), steps(-30, 30, 10), steps(-40, 40, 5))
          .grid.at(3, 8)
          .max_rent_bid_per_acre;
  for (const std::optional<double> rent :
       {std::optional<double>(100.0), std::optional<double>(base_bid), std::optional<double>()}) {
    SCOPED_TRACE(rent ? "asking rent " + std::to_string(*rent) : "no asking rent");
    const TractAnalysis tract =
        analysed("worked.txt", worked_plan(), steps(-30, 30, 10), steps(-40, 40, 5), rent);
    // Seventeen yield changes: the grid on pages of its own, each with the legend.
    const std::vector<SheetLayout> pages =
        layout_sheet(tract, Paper::Letter, "2026-05-01", fonts());
    ASSERT_GT(pages.size(), 1u);
    const SheetLayout& layout = pages.front();
    std::size_t red_cells = 0;
    std::size_t legend = 0;
    for (const SheetLayout& page : pages) {
      for (const Text& text : page.texts) {
        if (!red(text.colour)) continue;
        if (text.text == "In red: below the asking rent.") {
          ++legend;
          continue;
        }
        // A figure of the grid: the worked example's bids below the rent (the base case's
        // 86.2375 shown as 86.24, above it).
        ++red_cells;
        EXPECT_LT(std::stod(text.text), *rent) << text.text;
      }
    }
    // The base bid is 86.24 and +30% on prices gives 115.30 (0.97 an acre a percent):
    // some cells are below 100 and some not.
    EXPECT_EQ(legend, rent ? pages.size() - 1 : 0);
    if (rent) {
      EXPECT_GT(red_cells, 20u);
      EXPECT_LT(red_cells, tract.grid.cells.size());
    } else {
      EXPECT_EQ(red_cells, 0u);
    }
    ASSERT_TRUE(layout.chart);
    for (const Series& series : layout.chart->series)
      EXPECT_FALSE(red(series.colour)) << series.yield_change;
    for (const Marker& marker : layout.chart->markers)
      EXPECT_FALSE(red(marker.colour));
  }
}

// The comparison's first page: a band below 0 (the floor above the bid) in red, and
// the caption says so only where some band is. The worked bid is 86.24 an acre: a
// floor of 3000 x 3% + 10 = 100 is above it by 13.76, one of 2000 x 2.5% = 50 below it
// by 36.24.
TEST(SummarySheet, RedForAFloorAboveTheBidAsTheCaptionSays) {
  const auto red = [](const Colour& c) { return c.red > 0.6 && c.green < 0.2 && c.blue < 0.2; };
  const auto with_floor = [](const std::string& file, double land_value, double rate,
                             std::optional<double> tax) {
    WhatIf what_if;
    what_if.price_changes = {0};
    what_if.yield_changes = {0};
    what_if.leases.land_value = land_value;
    what_if.leases.return_rate = rate;
    what_if.leases.property_tax = tax;
    const dialogue::FarmPlan plan = worked_plan();
    return analyse_tract(file, plan, fixtures::computed(plan), what_if);
  };
  const TractAnalysis above = with_floor("above.txt", 3000, 3, 10);
  const TractAnalysis below = with_floor("below.txt", 2000, 2.5, std::nullopt);
  const std::string caption =
      "Dollars per acre. In red: a band below 0, the floor above the bid, where no rent "
      "satisfies both.";

  const std::vector<TractAnalysis> mixed{above, below};
  const SheetLayout layout = layout_summary_sheet(mixed, Paper::Letter, "2026-05-01", fonts());
  std::vector<std::string> reds;
  for (const Text& text : layout.texts)
    if (red(text.colour)) reds.push_back(text.text);
  EXPECT_EQ(reds, std::vector<std::string>{"-13.76"});
  EXPECT_TRUE(has_text(layout, "36.24"));
  EXPECT_TRUE(has_text(layout, caption));

  const std::vector<TractAnalysis> none{below, below};
  const SheetLayout plain = layout_summary_sheet(none, Paper::Letter, "2026-05-01", fonts());
  for (const Text& text : plain.texts)
    EXPECT_FALSE(red(text.colour)) << text.text;
  EXPECT_FALSE(has_text(plain, caption));
  EXPECT_TRUE(has_text(plain, "Dollars per acre."));
}

// Every rent's break-even a column of one table headed by its lease's label. The
// worked plan's figures by hand (as in the text's test): the fixed 90 and the floor of
// 3000 x 2.5% + 10 + 5 = 90 met at +3.9% (3.7625 / 0.96875 = +3.88%), wheat at $3.71 or
// 31.73 bu, barley at $2.25 or 56.03 bu; the flexible rent (82.75 as planned) met at
// -5.9% where it is 80 + 0.4 x (91.159 - 90) = 80.46, wheat at $3.20 or 27.35, barley
// at $1.63 or 40.71. With twenty crops, a row for each crop's price and yield.
TEST(SheetLayout, EveryRentsBreakEvenAColumnHeadedByItsLease) {
  const auto with_terms = [](const std::string& file, const dialogue::FarmPlan& plan) {
    WhatIf what_if;
    what_if.price_changes = {-10, 0, 10};
    what_if.yield_changes = {0};
    LeaseTerms& terms = what_if.leases;
    terms.asking_rent = 90;
    terms.flexible = FlexibleLease{80, 90, 40, std::nullopt, std::nullopt, 120, false};
    terms.land_value = 3000;
    terms.return_rate = 2.5;
    terms.property_tax = 10;
    terms.other_costs = 5;
    return analyse_tract(file, plan, fixtures::computed(plan), what_if);
  };
  // The texts at the height of `first`, from it rightwards, left to right.
  const auto row = [](const SheetLayout& layout, const Text& first) {
    std::vector<const Text*> cells;
    for (const Text& text : layout.texts)
      if (std::abs(text.box.y - first.box.y) < 0.5 && text.box.x >= first.box.x)
        cells.push_back(&text);
    std::sort(cells.begin(), cells.end(),
              [](const Text* a, const Text* b) { return a->box.x < b->box.x; });
    std::vector<std::string> texts;
    for (const Text* cell : cells)
      texts.push_back(cell->text);
    return texts;
  };
  const auto first_of = [](const SheetLayout& layout, const std::string& text) {
    const auto found = std::find_if(layout.texts.begin(), layout.texts.end(),
                                    [&](const Text& t) { return t.text == text; });
    return found == layout.texts.end() ? nullptr : &*found;
  };

  const SheetLayout worked = one_page(with_terms("worked.txt", worked_plan()));
  expect_readable(worked, "worked");
  const struct {
    const char* label;
    std::vector<std::string> cells;
  } rows[] = {
      {"Break-even", {"fixed", "flexible", "owner's floor"}},
      {"price change", {"+3.9%", "-5.9%", "+3.9%"}},
      {"yield change", {"+3.9%", "-5.9%", "+3.9%"}},
      {"rent there", {"$90.00", "$80.46", "$90.00"}},
      {"WHEAT price", {"$3.71", "$3.20", "$3.71"}},
      {"WHEAT yield", {"31.73", "27.35", "31.73"}},
      {"BARLEY price", {"$2.25", "$1.63", "$2.25"}},
      {"BARLEY yield", {"56.03", "40.71", "56.03"}},
  };
  for (const auto& expected : rows) {
    SCOPED_TRACE(expected.label);
    const Text* label = first_of(worked, expected.label);
    ASSERT_NE(label, nullptr);
    std::vector<std::string> cells{expected.label};
    cells.insert(cells.end(), expected.cells.begin(), expected.cells.end());
    EXPECT_EQ(row(worked, *label), cells);
  }

  // Twenty crops: the table wherever both sides of the rent are, every crop's two rows
  // in it once.
  const dialogue::FarmPlan plan = twenty_crops();
  const std::vector<SheetLayout> pages =
      layout_sheet(with_terms("twenty.txt", plan), Paper::Letter, "2024-05-01", fonts());
  for (const SheetLayout& page : pages)
    expect_readable(page, "twenty crops");
  const SheetLayout& twenty = pages.front().sides_apart ? pages.back() : pages.front();
  const Text* head = first_of(twenty, "Break-even");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(row(twenty, *head),
            (std::vector<std::string>{"Break-even", "fixed", "flexible", "owner's floor"}));
  // Each crop's two rows once, its name whole or cut at its end ("CORN FOR GRAIN…").
  const auto heads_of = [&](const std::string& name, const std::string& figure) {
    return std::count_if(twenty.texts.begin(), twenty.texts.end(), [&](const Text& t) {
      if (!t.text.ends_with(figure)) return false;
      const std::string shown = t.text.substr(0, t.text.size() - figure.size());
      const std::string ellipsis = "\xE2\x80\xA6";
      return shown == name || (shown.ends_with(ellipsis) && shown.size() > ellipsis.size() + 4 &&
                               name.starts_with(shown.substr(0, shown.size() - ellipsis.size())));
    });
  };
  for (std::size_t c = 0; c < static_cast<std::size_t>(plan.crop_count); ++c) {
    const std::string name = displayable(trimmed_crop_name(plan.crops[c]));
    for (const char* figure : {" price", " yield"})
      EXPECT_EQ(heads_of(name, figure), 1) << name << figure;
  }
}

// The whole grid on the first page where it fits there with its text at 7 points or
// more; else on pages of its own after it, which the first says, each with the heading
// and the changes' labels, every cell on one of them only, and nothing off a page or
// over another; the chart a line for each yield change or for an even choice of them.
TEST(SheetLayout, TheWholeGridOnTheFirstPageOrOnPagesOfItsOwn) {
  struct Case {
    const char* name;
    TractAnalysis tract;
    Paper paper;
    double smallest_type;
    bool one_page;
  };
  const Case cases[] = {
      {"twenty crops", analysed("twenty.txt", twenty_crops()), Paper::Letter, 7, true},
      {"twenty crops on A4",
       analysed("twenty.txt", twenty_crops(), steps(-30, 30, 10), steps(-30, 30, 10), 150.0, 15.0),
       Paper::A4, 7, true},
      {"a 13 by 13 grid",
       analysed("twenty.txt", twenty_crops(), steps(-30, 30, 5), steps(-30, 30, 5), 250.0),
       Paper::Letter, 6, false},
      {"a 13 by 13 grid of two crops",
       analysed("worked.txt", worked_plan(), steps(-30, 30, 5), steps(-30, 30, 5), 80.0),
       Paper::Letter, 7, true},
      {"a 51 by 31 grid",
       analysed("twenty.txt", twenty_crops(), steps(-50, 50, 2), steps(-30, 30, 2)), Paper::Letter,
       6, false},
      {"a long name", analysed(std::string(400, 'n'), worked_plan()), Paper::Letter, 9, true},
      {"a 1000 by 200 grid",
       analysed("worked.txt", worked_plan(), steps(-50, 949, 1), steps(-99, 896, 5), 80.0),
       Paper::Letter, 6, false},
      // No change at the third of 203 yield changes, which an even choice of the
      // chart's lines would pass over.
      {"a 3 by 203 grid",
       analysed("worked.txt", worked_plan(), steps(-10, 10, 10), steps(-2, 200, 1)), Paper::Letter,
       6, false},
      {"a 1000 by 3 grid on A4",
       analysed("worked.txt", worked_plan(), steps(-50, 949, 1), steps(-10, 10, 10)), Paper::A4, 6,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SheetLayout> pages = layout_sheet(c.tract, c.paper, "2024-05-01", fonts());
    const SheetLayout& first = pages.front();
    const Grid& grid = c.tract.grid;
    EXPECT_GE(first.body_size, c.smallest_type);
    ASSERT_TRUE(first.chart);
    EXPECT_EQ(pages.size() == 1, c.one_page);
    for (const SheetLayout& page : pages)
      expect_readable(page, c.name);
    if (pages.size() == 1) {
      EXPECT_GE(first.body_size, 7);
      EXPECT_EQ(first.prices_shown.size(), grid.price_changes.size());
      EXPECT_EQ(first.yields_shown.size(), grid.yield_changes.size());
      EXPECT_EQ(first.chart->series.size(), grid.yield_changes.size());
      continue;
    }
    // The first page says where the grid is, and holds none of it.
    EXPECT_EQ(first.grid_pages, pages.size() - 1);
    EXPECT_TRUE(first.prices_shown.empty());
    const std::string pages_after =
        (pages.size() == 2 ? std::string("the page")
                           : "the " + std::to_string(pages.size() - 1) + " pages") +
        " after this one";
    std::string words;  // the first page's texts, as lines of one paragraph
    for (const Text& text : first.texts)
      words += text.text + " ";
    EXPECT_NE(words.find(pages_after), std::string::npos) << pages_after;
    // The chart's lines: each yield change, or an even choice keeping the ends and 0.
    const std::vector<std::size_t>& lines = first.chart_yields;
    EXPECT_EQ(first.chart->series.size(), lines.size());
    EXPECT_EQ(lines.front(), 0u);
    EXPECT_EQ(lines.back(), grid.yield_changes.size() - 1);
    const auto zero = [&](std::size_t i) { return grid.yield_changes[i] == 0; };
    const std::vector<std::size_t> every = [&] {
      std::vector<std::size_t> all(grid.yield_changes.size());
      for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
      return all;
    }();
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(), zero),
              std::any_of(every.begin(), every.end(), zero));
    // Every cell on one grid page, with its row's and its column's labels there.
    std::vector<int> held(grid.cells.size(), 0);
    for (std::size_t k = 1; k < pages.size(); ++k) {
      const SheetLayout& page = pages[k];
      EXPECT_GE(page.body_size, 7);
      EXPECT_TRUE(has_text(page, "Cash rent bid: " + c.tract.file)) << k;
      EXPECT_TRUE(has_text(page, "acrewise-whatif " ACREWISE_VERSION)) << k;
      EXPECT_TRUE(std::any_of(page.texts.begin(), page.texts.end(), [&](const Text& text) {
        return text.text == "Bid per acre ($), page " + std::to_string(k) + " of " +
                                std::to_string(pages.size() - 1) + " of the grid";
      })) << k;
      for (const std::size_t p : page.prices_shown) {
        EXPECT_TRUE(has_text(page, percent_text(grid.price_changes[p]))) << k << " " << p;
        for (const std::size_t y : page.yields_shown)
          ++held[p * grid.yield_changes.size() + y];
      }
      for (const std::size_t y : page.yields_shown)
        EXPECT_TRUE(has_text(page, percent_text(grid.yield_changes[y]))) << k << " " << y;
    }
    EXPECT_EQ(std::count(held.begin(), held.end(), 1), static_cast<std::ptrdiff_t>(held.size()));
  }
}

TractAnalysis with_risk(const dialogue::FarmPlan& plan, RiskTerms terms, double rent,
                        std::vector<double> changes = steps(-30, 30, 10)) {
  WhatIf what_if;
  what_if.price_changes = changes;
  what_if.yield_changes = std::move(changes);
  what_if.leases.asking_rent = rent;
  what_if.leases.risk = terms;
  return analyse_tract("risk.txt", plan, fixtures::computed(plan), what_if);
}

// Without spread every draw is the base case: the worked plan's bid, 86.2375 an acre,
// is always short of a rent of 90, by 3.76.
TEST(SheetLayout, TheRiskTableOnTheSamePage) {
  const SheetLayout layout = one_page(with_risk(worked_plan(), {0, 0, 0, 50, 1}, 90));
  ASSERT_TRUE(layout.chart);
  expect_readable(layout, "worked");
  for (const char* text : {"Risk over 50 draws of price and yield ($ an acre)", "Chance short",
                           "fixed", "100.00% \u00b1 0.00%", "-3.76", "3.76", "90.00"})
    EXPECT_TRUE(has_text(layout, text)) << text;
  for (const Paper paper : {Paper::Letter, Paper::A4}) {
    const SheetLayout full =
        layout_sheet(with_risk(twenty_crops(), {20, 10, 0, 200, 1}, 150, steps(-30, 30, 5)), paper,
                     "2024-05-01", fonts())
            .front();
    ASSERT_TRUE(full.chart);
    expect_readable(full, "twenty crops with risk");
    EXPECT_TRUE(has_text(full, "Chance short"));
  }
}

// The fullest tract the format allows: twenty crops of 80-byte names, named to 80 bytes
// too, with every lease and landowner term and the risk, on both papers and with a grid
// small enough for the first page or too large for it. Every page inside its frame;
// both sides of the rent and the risk on a last page where the first cannot hold them,
// the first saying so.
TEST(SheetLayout, TheFullestTractInsideItsFrame) {
  dialogue::FarmPlan plan = twenty_crops();
  for (std::size_t i = 0; i < plan.crops.size(); ++i)
    plan.crops[i].name =
        fixtures::crop_name("CROP " + std::to_string(10 + i) + " " + std::string(72, 'W'));
  WhatIf what_if;
  LeaseTerms& terms = what_if.leases;
  terms.asking_rent = 150;
  terms.flexible = FlexibleLease{100, 300, 30, std::nullopt, std::nullopt, 200, true};
  terms.crop_share = CropShareLease{40, 30, 5};
  terms.land_value = 5000;
  terms.return_rate = 3;
  terms.property_tax = 30;
  terms.other_costs = 10;
  terms.share_of_gross = 30;
  terms.risk = RiskTerms{20, 10, -0.3, 500, 7};
  struct Case {
    const char* name;
    std::vector<double> changes;
    Paper paper;
  };
  const Case cases[] = {
      {"7 by 7 on letter", steps(-30, 30, 10), Paper::Letter},
      {"7 by 7 on A4", steps(-30, 30, 10), Paper::A4},
      {"13 by 13 on letter", steps(-30, 30, 5), Paper::Letter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    what_if.price_changes = what_if.yield_changes = c.changes;
    TractAnalysis tract = analyse_tract("full.toml", plan, fixtures::computed(plan), what_if);
    tract.name = std::string(80, 'N');
    tract.operator_name = std::string(80, 'O');
    tract.landowner = std::string(80, 'L');
    tract.location = std::string(80, 'P');
    tract.from_tract_file = true;
    ASSERT_TRUE(tract.negotiation && tract.risk);
    const std::vector<SheetLayout> pages = layout_sheet(tract, c.paper, "2024-05-01", fonts());
    for (const SheetLayout& page : pages)
      expect_readable(page, c.name);

    const SheetLayout& first = pages.front();
    ASSERT_TRUE(first.sides_apart);
    EXPECT_TRUE(has_text(first, first.grid_pages > 0
                                    ? "Both sides of the rent and the risk are on the page after "
                                      "the grid's."
                                    : "Both sides of the rent and the risk are on the page after "
                                      "this one."));
    EXPECT_EQ(pages.size(), first.grid_pages + 2);
    EXPECT_EQ(first.grid_pages > 0, c.changes.size() > 7);
    EXPECT_FALSE(has_text(first, "Both sides of the rent"));
    EXPECT_FALSE(has_text(first, "Chance short"));
    const SheetLayout& last = pages.back();
    EXPECT_GE(last.body_size, 6);
    for (const char* text :
         {"Both sides of the rent", "Break-even", "price change", "Chance short", "crop share"})
      EXPECT_TRUE(has_text(last, text)) << text;
  }
}

// A tract file's analysis: named, with kinds, labor hours and payments; the widest
// with the farm program's answers too, on twenty crops: the widest crop table there is.
TractAnalysis named_tract(bool widest) {
  dialogue::FarmPlan plan = widest ? twenty_crops() : worked_plan();
  if (!widest) {
    for (dialogue::Crop& crop : plan.crops)
      crop.ascs_yield = crop.diversion_acres = 0;
  }
  plan.crops[0].payments = 25;
  plan.crops[1].kind = dialogue::CropKind::Other;
  TractAnalysis tract = analysed("home.toml", plan);
  tract.name = "Home quarter";
  tract.operator_name = "A. Operator";
  tract.landowner = "B. Owner";
  tract.location = "Cass County";
  tract.from_tract_file = true;
  return tract;
}

TEST(SheetLayout, ATractsNamesKindsLaborHoursAndPayments) {
  const SheetLayout layout = one_page(named_tract(false));
  EXPECT_TRUE(has_text(layout, "Cash rent bid: Home quarter"));
  EXPECT_TRUE(has_text(layout, "Operator A. Operator; Landowner B. Owner; Location Cass County"));
  // WHEAT is wheat (1.83 hours); BARLEY made other (2.00 hours); 25 a planted acre of
  // wheat's 100 acres are the other payments.
  for (const char* text :
       {"Kind", "Labor h/acre", "Payments ($/acre)", "wheat", "other crops", "1.83", "25.00",
        "Return from government payments:", "Other payments", "2,500.00"})
    EXPECT_TRUE(has_text(layout, text)) << text;
  // Without the 1987 program's answers a tract file has no rows for its payments.
  for (const char* text : {"Deficiency payment", "Diversion payment"})
    EXPECT_FALSE(has_text(layout, text)) << text;
  expect_readable(layout, "named tract");

  // Nor, without other payments, the heading they stood under.
  TractAnalysis unpaid = named_tract(false);
  for (dialogue::Crop& crop : unpaid.plan.crops)
    crop.payments = 0;
  unpaid.result = fixtures::computed(unpaid.plan);
  const SheetLayout plain = one_page(unpaid);
  for (const char* text : {"Return from government payments:", "Deficiency payment",
                           "Diversion payment", "Other payments"})
    EXPECT_FALSE(has_text(plain, text)) << text;
  EXPECT_TRUE(has_text(plain, "Return from sale of crop"));

  // Twenty crops with every column: the headings give their units to a note.
  const SheetLayout widest = one_page(named_tract(true));
  for (const char* text : {"Labor", "Payments", "ASCS yield", "Deficiency payment",
                           "Yield in units an acre, price in dollars a unit, costs and payments "
                           "in dollars an acre, labor in hours an acre."})
    EXPECT_TRUE(has_text(widest, text)) << text;
  expect_readable(widest, "named tract of twenty crops");
}

// An answer file's sheet has neither the payments nor their figure.
TEST(SheetLayout, NoPaymentsNoColumnOrFigureForThem) {
  const SheetLayout layout = one_page(analysed("worked.txt", worked_plan()));
  EXPECT_FALSE(has_text(layout, "Payments ($/acre)"));
  EXPECT_FALSE(has_text(layout, "Other payments"));
  EXPECT_FALSE(has_text(layout, "Operator"));
}

TEST(SheetLayout, FiguresTooWideForTheReportAreWrittenInFull) {
  dialogue::FarmPlan plan;
  plan.set_defaults();
  plan.total_acres = 10000;
  plan.begin_crop_list();
  plan.add_crop(10000, 10000, 999, 0, fixtures::crop_name("CORN"));
  const TractAnalysis tract = analysed("big.txt", plan);
  const SheetLayout layout = one_page(tract);
  // 10000 acres of 10000 units at $999: about 99.9 billion dollars (in single precision),
  // 11 digits before the point where F10.2 holds 7, their thousands set apart.
  const std::string sales = money_text(tract.result.crop_sales_return, DollarSign::InHeading);
  EXPECT_TRUE(std::regex_match(sales, std::regex(R"(99,[89]\d\d,\d{3},\d{3}\.\d{2})"))) << sales;
  EXPECT_TRUE(has_text(layout, sales)) << sales;
  expect_readable(layout, "big figures");  // no asterisks anywhere
}

}  // namespace
}  // namespace acrewise::whatif
