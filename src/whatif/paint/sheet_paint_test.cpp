/*
 * Paints sheets into PDF files and reads them back with pdfinfo and pdftotext, so that the checks
 * rest on the finished document and not on the layout's own figures. The helper painted takes a
 * sheet from memory to a file, and words_of takes such a file back to words with their boxes, page
 * by page. The tests cover the date, the pages' number, size and text, and the room between words.
 * Those on pages need both PDF tools to run.
 */
#include "whatif/paint/sheet_paint.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/picture_test_tools.hpp"
#include "tests/support/test_support.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/what_if.hpp"

namespace acrewise::whatif {
namespace {

using fixtures::analysed;
using fixtures::steps;
using fixtures::twenty_crops;
using fixtures::worked_plan;
using testing::command_output;
using testing::ScratchDirectory;

// The sheet painted in memory and put in `path`: cairo's cause where painting failed.
std::optional<std::string> painted(const std::string& path, std::span<const TractAnalysis> tracts,
                                   Paper paper, std::string_view date) {
  // The bytes stay in memory until painting has succeeded, so a failed painting saves nothing.
  testing::KeptBytes out;
  std::optional<std::string> failure = paint_sheet_picture(out, tracts, paper, date);
  // A failed save is reported like a failed painting, so no value means that the file is there to
  // be read.
  if (!failure && !out.save(path)) failure = "cannot save " + path;
  return failure;
}

TEST(SheetDate, TheUtcDateOfSourceDateEpochWhereSet) {
  setenv("SOURCE_DATE_EPOCH", "31536000", 1);  // 365 days after 1970-01-01
  EXPECT_EQ(sheet_date(), "1971-01-01");
  // The last second of 30 April in UTC: one second more is 1 May, and so would be the local date
  // in any zone east of UTC.
  setenv("SOURCE_DATE_EPOCH", "1714521599", 1);
  EXPECT_EQ(sheet_date(), "2024-04-30");
  // Without the variable sheet_date takes the local clock's branch. Removing it also keeps it from
  // the tests that run later in this process.
  unsetenv("SOURCE_DATE_EPOCH");
  const std::string today = sheet_date();
  // The day itself depends on when the test runs, so only the form is checked: ten characters with
  // a dash after the year.
  EXPECT_EQ(today.size(), 10u);
  EXPECT_EQ(today[4], '-');
}

TEST(PaintSheetPicture, OnePagePerFileWithItsTextReal) {
  const ScratchDirectory dir;
  dialogue::FarmPlan dearer = worked_plan();
  // Changing one price gives the third page figures of its own, though its plan is otherwise the
  // first page's.
  dearer.crops[0].sale_price = 4.10f;
  const std::vector<TractAnalysis> tracts{
      analysed("examples/worked.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), 100.0),
      analysed("twenty.txt", twenty_crops()),
      analysed("dearer.txt", dearer),
  };
  for (const Paper paper : {Paper::Letter, Paper::A4}) {
    const std::string path = dir.path("sheet.pdf");
    ASSERT_EQ(painted(path, tracts, paper, "2024-05-01"), std::nullopt);
    const std::string info = command_output("pdfinfo '" + path + "'").output;
    // Three tracts make three pages, as painted asks for no comparison and so no summary page
    // comes first.
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    // Points are 72 to the inch: Letter's 8.5 by 11 inches give 612 by 792, and A4's 210 mm give
    // 210 / 25.4 * 72 = 595.276.
    EXPECT_NE(
        info.find(paper == Paper::Letter ? "612 x 792 pts (letter)" : "595.276 x 841.89 pts (A4)"),
        std::string::npos)
        << info;
    for (std::size_t page = 0; page < tracts.size(); ++page) {
      // pdftotext counts pages from 1 and the tracts from 0. Taking the first and last page alike
      // reads one page alone, so a figure on another tract's page cannot satisfy the check.
      const std::string number = std::to_string(page + 1);
      const std::string text =
          command_output("pdftotext -layout -f " + number + " -l " + number + " '" + path + "' -")
              .output;
      EXPECT_NE(text.find("Cash rent bid: " + tracts[page].file), std::string::npos) << text;
      EXPECT_NE(text.find("2024-05-01"), std::string::npos);
      // The figures and the grid under their headings' dollar signs.
      EXPECT_NE(text.find(money_text(tracts[page].result.max_rent_bid, DollarSign::InHeading)),
                std::string::npos)
          << text;
      // Each cell's figure must occur somewhere on the page; its place in the grid is not checked.
      for (const GridCell& cell : tracts[page].grid.cells) {
        EXPECT_NE(text.find(money_text(cell.max_rent_bid_per_acre, DollarSign::InHeading)),
                  std::string::npos)
            << cell.max_rent_bid_per_acre << " on page " << number;
      }
    }
  }
}

// A word of the page as pdftotext -bbox places it, in points from the top left.
struct Word {
  // As it stands in the XHTML, with escapes such as &amp; left in; it serves only the failure
  // messages.
  std::string text;
  Box box;
};

// The words of each page.
std::vector<std::vector<Word>> words_of(const std::string& path) {
  const std::string xhtml = command_output("pdftotext -bbox '" + path + "' -").output;
  // Static, so that the pattern is compiled once for all calls. The groups are the left, top,
  // right and bottom edges, then the text.
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<std::vector<Word>> pages;
  for (std::size_t at = xhtml.find("<page "); at != std::string::npos;
       at = xhtml.find("<page ", at + 1)) {
    // Cut at the page's closing tag, so that the search finds this page's words only.
    const std::string page = xhtml.substr(at, xhtml.find("</page>", at) - at);
    std::vector<Word>& words = pages.emplace_back();
    for (auto it = std::sregex_iterator(page.begin(), page.end(), word);
         it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      const double x0 = std::stod(m[1]);
      const double y0 = std::stod(m[2]);
      // Edges become a corner and a size: xMin 100 and xMax 130 give x 100 and width 30.
      words.push_back({m[5], {x0, y0, std::stod(m[3]) - x0, std::stod(m[4]) - y0}});
    }
  }
  return pages;
}

// Every word of the printed page inside its margins (40 points at the sides, 30 at the
// head and the foot) and no two words over one another, for every shape of grid on
// both papers with short names and names of 80 bytes (the most a crop's name holds).
TEST(PaintSheetPicture, EveryWordInsideTheMarginsAndClearOfEveryOther) {
  const ScratchDirectory dir;
  const std::string long_crop =
      "CORN FOR GRAIN AND SILAGE ON THE IRRIGATED LAND NORTH OF THE RIVER AND EAST OF T";
  // 12 bytes of directory, 59 of k and 9 of ending make the 80 asserted below.
  const std::string long_file = "tracts/2026/" + std::string(59, 'k') + "ansas.txt";
  ASSERT_EQ(long_crop.size(), 80u);
  ASSERT_EQ(long_file.size(), 80u);
  struct Shape {
    const char* name;
    std::vector<double> prices;
    std::vector<double> yields;
  };
  // The names give price changes by yield changes: steps of 5 from -50 to 50 are 21 values, and
  // from -40 to 40 they are 17.
  const Shape shapes[] = {
      {"1x1", {0}, {0}},
      {"1x21", {0}, steps(-50, 50, 5)},
      {"21x1", steps(-50, 50, 5), {0}},
      {"21x17", steps(-50, 50, 5), steps(-40, 40, 5)},
      {"3x3", {-10, 0, 10}, {-10, 0, 10}},
  };
  for (const bool long_names : {false, true}) {
    dialogue::FarmPlan plan = worked_plan();
    if (long_names) {
      plan.crops[0].name = test_support::crop_name(long_crop);
      // The 7 bytes of "BARLEY " and 73 more make 80 again, in one unbroken run that offers no
      // space to wrap at.
      plan.crops[1].name = test_support::crop_name("BARLEY " + std::string(73, 'B'));
    }
    for (const Shape& shape : shapes) {
      WhatIf what_if;
      what_if.price_changes = shape.prices;
      what_if.yield_changes = shape.yields;
      what_if.leases.asking_rent = 95;
      what_if.crops = {long_names ? "CORN" : "WHEAT"};
      TractAnalysis tract = analyse_tract(long_names ? long_file : "worked.txt", plan,
                                          fixtures::computed(plan), what_if);
      // Set by hand, as no answer file is read here; the count of 2 is looked for in the page's
      // text at the end.
      tract.notes = {2, {"13: refused: 'bogus' at command menu is no word it knows"}, true};
      for (const Paper paper : {Paper::Letter, Paper::A4}) {
        const std::string name = std::string(shape.name) + (long_names ? " long" : " short") +
                                 (paper == Paper::A4 ? " A4" : " Letter");
        // Names the shape, name length and paper in each failure message of this pass.
        SCOPED_TRACE(name);
        const std::string path = dir.path("sheet.pdf");
        ASSERT_EQ(painted(path, std::vector<TractAnalysis>{tract}, paper, "2026-05-01"),
                  std::nullopt);
        const PaperSize size = paper_size(paper);
        // Half a point of slack on each side: on Letter the box runs from 39.5 to 572.5 across and
        // from 29.5 to 762.5 down.
        const Box inside{40 - 0.5, 30 - 0.5, size.width - 80 + 1, size.height - 60 + 1};
        const std::vector<std::vector<Word>> pages = words_of(path);
        // Guards the loops below, which would pass without checking anything if no words were
        // found.
        ASSERT_GT(pages.front().size(), 50u);
        for (const std::vector<Word>& words : pages) {
          for (const Word& word : words)
            EXPECT_TRUE(inside.contains(word.box))
                << "\"" << word.text << "\" at " << word.box.x << ", " << word.box.y << " to "
                << word.box.right() << ", " << word.box.bottom();
          // The fonts' boxes reach a little into the next line's: a half point apart is
          // over one another.
          for (std::size_t i = 0; i < words.size(); ++i) {
            // Only one box of the pair is shrunk. With a word ending at y 112, this box ends at
            // 111.5, so a next line starting at 111.6 passes and one starting at 111.4 fails.
            const Box a{words[i].box.x + 0.5, words[i].box.y + 0.5, words[i].box.width - 1,
                        words[i].box.height - 1};
            // Starting after i compares each pair once and no word with itself.
            for (std::size_t j = i + 1; j < words.size(); ++j) {
              EXPECT_FALSE(a.overlaps(words[j].box))
                  << "\"" << words[i].text << "\" over \"" << words[j].text << "\"";
            }
          }
        }
        // What the figures assume is on the page.
        const std::string text = command_output("pdftotext '" + path + "' -").output;
        EXPECT_NE(text.find("only."), std::string::npos) << text;
        EXPECT_NE(text.find("2 lines of the answer file"), std::string::npos) << text;
      }
    }
  }
}

}  // namespace
}  // namespace acrewise::whatif
