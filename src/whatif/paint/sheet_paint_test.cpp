#include "whatif/paint/sheet_paint.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "tests/support/picture_test_tools.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/number_text.hpp"

namespace acrewise::whatif {
namespace {

using fixtures::analysed;
using fixtures::steps;
using fixtures::twenty_crops;
using fixtures::worked_plan;
using testing::command_output;
using testing::ScratchDirectory;

TEST(SheetDate, TheUtcDateOfSourceDateEpochWhereSet) {
  setenv("SOURCE_DATE_EPOCH", "31536000", 1);  // 365 days after 1970-01-01
  EXPECT_EQ(sheet_date(), "1971-01-01");
  setenv("SOURCE_DATE_EPOCH", "1714521599", 1);
  EXPECT_EQ(sheet_date(), "2024-04-30");
  unsetenv("SOURCE_DATE_EPOCH");
  const std::string today = sheet_date();
  EXPECT_EQ(today.size(), 10u);
  EXPECT_EQ(today[4], '-');
}

TEST(WriteSheet, OnePagePerFileWithItsTextReal) {
  const ScratchDirectory dir;
  dialogue::FarmPlan dearer = worked_plan();
  dearer.crops[0].sale_price = 4.10f;
  const std::vector<TractAnalysis> tracts{
      analysed("examples/worked.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), 100.0),
      analysed("twenty.txt", twenty_crops()),
      analysed("dearer.txt", dearer),
  };
  for (const Paper paper : {Paper::Letter, Paper::A4}) {
    const std::string path = dir.path("sheet.pdf");
    std::string error;
    ASSERT_TRUE(write_sheet(path, tracts, paper, "2024-05-01", error)) << error;
    const std::string info = command_output("pdfinfo '" + path + "'").output;
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    EXPECT_NE(
        info.find(paper == Paper::Letter ? "612 x 792 pts (letter)" : "595.276 x 841.89 pts (A4)"),
        std::string::npos)
        << info;
    for (std::size_t page = 0; page < tracts.size(); ++page) {
      const std::string number = std::to_string(page + 1);
      const std::string text =
          command_output("pdftotext -layout -f " + number + " -l " + number + " '" + path + "' -")
              .output;
      EXPECT_NE(text.find("Cash rent bid: " + tracts[page].file), std::string::npos) << text;
      EXPECT_NE(text.find("2024-05-01"), std::string::npos);
      EXPECT_NE(text.find(money_text(tracts[page].result.max_rent_bid)), std::string::npos) << text;
      for (const GridCell& cell : tracts[page].grid.cells) {
        EXPECT_NE(text.find(money_text(cell.max_rent_bid_per_acre)), std::string::npos)
            << cell.max_rent_bid_per_acre << " on page " << number;
      }
    }
  }
}

TEST(WriteSheet, AFileThatCannotBeWrittenIsNamed) {
  const ScratchDirectory dir;
  const std::string path = dir.path("none/sheet.pdf");
  std::string error;
  const std::vector<TractAnalysis> tracts{analysed("worked.txt", worked_plan())};
  EXPECT_FALSE(write_sheet(path, tracts, Paper::Letter, "2024-05-01", error));
  EXPECT_EQ(error, path + ": No such file or directory");
}

}  // namespace
}  // namespace acrewise::whatif
