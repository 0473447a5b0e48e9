/*
 * Checks the picture writers against the paint step and against paths that cannot be written. The
 * first test paints into memory and into a file and compares the bytes. The others expect false
 * and an error that begins with the path, and the chart test also lists the scratch directory for
 * leftovers.
 */
#include "whatif/program/picture_files.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/picture_test_tools.hpp"
#include "tests/support/test_support.hpp"
#include "tests/support/tract_fixtures.hpp"

namespace acrewise::whatif {
namespace {

namespace fs = std::filesystem;
using fixtures::analysed;
using fixtures::steps;
using fixtures::worked_plan;
using test_support::read_file;
using testing::ScratchDirectory;

// steps(-30, 30, 10) gives -30, -20, -10, 0, 10, 20 and 30, both ends included, so the grid is
// seven by seven.
std::vector<TractAnalysis> worked(std::optional<double> rent = 100.0) {
  return {
      analysed("examples/worked.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), rent)};
}

TEST(PictureFiles, TheFileHoldsWhatThePaintStepGives) {
  const ScratchDirectory dir;
  // 31536000 seconds are 365 days, so the date is 1 January 1971 UTC; the final 1 overwrites a
  // value already in the environment.
  setenv("SOURCE_DATE_EPOCH", "31536000", 1);  // the PDFs' dates the same
  // (An SVG names its surface by a count that runs on in the process: it is left out.)
  for (const ChartFormat format : {ChartFormat::Png, ChartFormat::Pdf}) {
    testing::KeptBytes painted;
    ASSERT_EQ(paint_chart_picture(painted, format, {}, worked(), false), std::nullopt);
    std::string error;
    // Both formats go to one name, so the second pass replaces the file of the first.
    ASSERT_TRUE(write_chart(dir.path("chart"), format, {}, worked(), false, error)) << error;
    // Compared inside EXPECT_TRUE, so that a mismatch does not print the bytes of two binary
    // files.
    EXPECT_TRUE(read_file(dir.path("chart")) == painted.bytes) << static_cast<int>(format);
  }
  testing::KeptBytes painted;
  ASSERT_EQ(paint_sheet_picture(painted, worked(), Paper::A4, "2024-05-01"), std::nullopt);
  std::string error;
  ASSERT_TRUE(write_sheet(dir.path("sheet.pdf"), worked(), Paper::A4, "2024-05-01", error))
      << error;
  unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_TRUE(read_file(dir.path("sheet.pdf")) == painted.bytes);
}

TEST(WriteChart, AFileThatCannotBeWrittenIsNamedWithItsCauseAndNothingIsLeft) {
  const ScratchDirectory dir;
  std::string error;
  const std::string missing = dir.path("no/such/bid.png");
  // Creating the temporary file fails with ENOENT, yet the error names the path that was asked
  // for.
  EXPECT_FALSE(write_chart(missing, ChartFormat::Png, {}, worked(), false, error));
  EXPECT_EQ(error, missing + ": No such file or directory");

  // A directory where the file should go: everything is written, then the rename fails.
  fs::create_directory(dir.path("taken.svg"));
  const std::string taken = dir.path("taken.svg");
  error.clear();
  EXPECT_FALSE(write_chart(taken, ChartFormat::Svg, {}, worked(), false, error));
  EXPECT_EQ(error.substr(0, taken.size() + 2), taken + ": ") << error;
  EXPECT_TRUE(fs::is_directory(taken));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path("")))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"taken.svg"});
}

TEST(WriteSheet, AFileThatCannotBeWrittenIsNamed) {
  const ScratchDirectory dir;
  const std::string path = dir.path("none/sheet.pdf");
  std::string error;
  const std::vector<TractAnalysis> tracts{analysed("worked.txt", worked_plan())};
  // The open fails first, so nothing is painted.
  EXPECT_FALSE(write_sheet(path, tracts, Paper::Letter, "2024-05-01", error));
  EXPECT_EQ(error, path + ": No such file or directory");
}

}  // namespace
}  // namespace acrewise::whatif
