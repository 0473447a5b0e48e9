/*
 * Writes real charts from a worked farm plan and reads them back with cairo, xmllint, pdfinfo and
 * pdftotext, so what is checked is the finished file rather than the drawing calls. The command
 * line tools must therefore be installed where the tests run. Tests that write do so in a
 * ScratchDirectory, and the later ones list it to prove that no temporary file stays behind. The
 * last test drives OutputFile directly, without a chart.
 */
#include "whatif/paint/chart_paint.hpp"

#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/picture_test_tools.hpp"
#include "tests/support/test_support.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/paint/output_file.hpp"

namespace acrewise::whatif {
namespace {

namespace fs = std::filesystem;
using fixtures::analysed;
using fixtures::steps;
using fixtures::worked_plan;
using test_support::read_file;
using testing::command_output;
using testing::ScratchDirectory;

// A single tract, so that write_chart without `compare` draws the tract chart. The name and the
// rent given here reappear in the texts that the PDF test looks for.
std::vector<TractAnalysis> worked(std::optional<double> rent = 100.0) {
  return {
      analysed("examples/worked.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), rent)};
}

TEST(ChartFormatFor, TheExtensionInAnyCase) {
  EXPECT_EQ(chart_format_for("bid.svg"), ChartFormat::Svg);
  EXPECT_EQ(chart_format_for("out/bid.PNG"), ChartFormat::Png);
  // Of two dots the last one counts: it is at 7, after the slash at 3.
  EXPECT_EQ(chart_format_for("a.b/bid.Pdf"), ChartFormat::Pdf);
  EXPECT_EQ(chart_format_for("bid.jpg"), std::nullopt);
  EXPECT_EQ(chart_format_for("png"), std::nullopt);
  EXPECT_EQ(chart_format_for("charts.png/bid"), std::nullopt);
  // The dot is found but nothing follows it, and an empty extension matches no format.
  EXPECT_EQ(chart_format_for("bid."), std::nullopt);
}

TEST(WriteChart, APngThatDecodesToTheSizeAsked) {
  const ScratchDirectory dir;
  // The path is the same for all three sizes, so the second and third rounds also replace an
  // existing file.
  for (const ChartSize size : {ChartSize{}, ChartSize{640, 400}, ChartSize{2400, 1500}}) {
    const std::string path = dir.path("bid.png");
    std::string error;
    ASSERT_TRUE(write_chart(path, ChartFormat::Png, size, worked(), false, error)) << error;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    // Cairo returns an error surface rather than null for a file it cannot decode, so the status
    // has to be asked for.
    EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << size.width;
    EXPECT_EQ(cairo_image_surface_get_width(image), size.width);
    EXPECT_EQ(cairo_image_surface_get_height(image), size.height);
    cairo_surface_destroy(image);
  }
}

TEST(WriteChart, AnSvgThatIsWellFormedXml) {
  const ScratchDirectory dir;
  const std::string path = dir.path("bid.svg");
  std::string error;
  ASSERT_TRUE(write_chart(path, ChartFormat::Svg, {}, worked(), false, error)) << error;
  // The redirection brings xmllint's complaints into the output, where a failure can show them.
  const testing::CommandResult lint = command_output("xmllint --noout '" + path + "' 2>&1");
  EXPECT_EQ(lint.status, 0) << lint.output;
  EXPECT_NE(read_file(path).find("<svg"), std::string::npos);
}

TEST(WriteChart, APdfOfOnePageWithRealText) {
  const ScratchDirectory dir;
  const std::string path = dir.path("bid.pdf");
  std::string error;
  ASSERT_TRUE(write_chart(path, ChartFormat::Pdf, {}, worked(), false, error)) << error;
  const testing::CommandResult info = command_output("pdfinfo '" + path + "'");
  // The spaces are those of pdfinfo's own columns and must match exactly.
  EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Page size:       1200 x 750 pts"), std::string::npos) << info.output;
  const testing::CommandResult text = command_output("pdftotext '" + path + "' -");
  // pdftotext finds these only if the PDF holds its text as characters, not as drawn outlines.
  for (const char* expected :
       {"Maximum cash rent bid per acre: examples/worked.txt", "Price change (%)",
        "Bid per acre ($)", "Base case $86.24", "Asking rent $100.00",
        "Break-even price change +14.3%", "Yield change", "0% (base)"}) {
    EXPECT_NE(text.output.find(expected), std::string::npos) << expected << " in\n" << text.output;
  }
}

TEST(WriteChart, APdfDatedBySourceDateEpochWhereSet) {
  const ScratchDirectory dir;
  std::string error;
  // 365 days of 86400 seconds, which is exactly one year after the epoch.
  setenv("SOURCE_DATE_EPOCH", "31536000", 1);  // 1971-01-01 00:00:00 UTC
  ASSERT_TRUE(write_chart(dir.path("a.pdf"), ChartFormat::Pdf, {}, worked(), false, error));
  ASSERT_TRUE(write_chart(dir.path("b.pdf"), ChartFormat::Pdf, {}, worked(), false, error));
  unsetenv("SOURCE_DATE_EPOCH");
  const std::string info = command_output("pdfinfo -isodates '" + dir.path("a.pdf") + "'").output;
  EXPECT_NE(info.find("1971-01-01T00:00:00Z"), std::string::npos) << info;
  // Equal bytes show that nothing else in the PDF varies between two runs, such as a clock time or
  // a random name.
  EXPECT_EQ(read_file(dir.path("a.pdf")), read_file(dir.path("b.pdf")));
}

TEST(WriteChart, ComparisonAsAPicture) {
  const ScratchDirectory dir;
  dialogue::FarmPlan dearer = worked_plan();
  // The two plans differ in this one price, so the worked plan keeps its own figures.
  dearer.crops[1].sale_price = 2.60f;
  const std::vector<TractAnalysis> tracts{analysed("worked.txt", worked_plan(), {0}, {0}, 90.0),
                                          analysed("dearer.txt", dearer, {0}, {0}, 90.0)};
  const std::string path = dir.path("compare.pdf");
  std::string error;
  ASSERT_TRUE(write_chart(path, ChartFormat::Pdf, {}, tracts, true, error)) << error;
  const std::string text = command_output("pdftotext '" + path + "' -").output;
  // $86.24 is also the base case in the single tract PDF, so both kinds of chart must agree on it,
  // although the asking rent here is 90 instead of 100.
  for (const char* expected : {"worked.txt", "dearer.txt", "$86.24", "Asking rent $90.00"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST(WriteChart, AFileThatCannotBeWrittenIsNamedWithItsCauseAndNothingIsLeft) {
  const ScratchDirectory dir;
  std::string error;
  // The parent directory does not exist, so open() fails before anything is laid out or drawn.
  const std::string missing = dir.path("no/such/bid.png");
  EXPECT_FALSE(write_chart(missing, ChartFormat::Png, {}, worked(), false, error));
  EXPECT_EQ(error, missing + ": No such file or directory");

  // A directory where the file should go: everything is written, then the rename fails.
  fs::create_directory(dir.path("taken.svg"));
  const std::string taken = dir.path("taken.svg");
  // Cleared so that the message of the first case cannot pass for that of the second.
  error.clear();
  EXPECT_FALSE(write_chart(taken, ChartFormat::Svg, {}, worked(), false, error));
  // Only the start is compared, as the system words the cause; the 2 is for the colon and the
  // space.
  EXPECT_EQ(error.substr(0, taken.size() + 2), taken + ": ") << error;
  EXPECT_TRUE(fs::is_directory(taken));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path("")))
    left.push_back(entry.path().filename().string());
  // The directory alone remains, so the temporary file was removed after the failed rename.
  EXPECT_EQ(left, std::vector<std::string>{"taken.svg"});
}

TEST(OutputFile, TheTargetChangesOnlyWhenCommitted) {
  const ScratchDirectory dir;
  const std::string path = dir.path("out.txt");
  // The unnamed stream closes at the end of this statement, so "old" is on disk before the
  // OutputFile opens.
  std::ofstream(path) << "old";
  std::string error;
  {
    OutputFile out;
    ASSERT_TRUE(out.open(path, error)) << error;
    EXPECT_TRUE(out.write("new", 3));
    // The new bytes are in the temporary file, or still buffered, and the target is untouched.
    EXPECT_EQ(read_file(path), "old");
  }  // dropped without commit: the old file stands and nothing else is left
  EXPECT_EQ(read_file(path), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path("")), fs::directory_iterator()), 1);
  {
    OutputFile out;
    ASSERT_TRUE(out.open(path, error)) << error;
    // A second writer beside it gets a name of its own.
    OutputFile other;
    // Never committed, so its destructor removes its own temporary file and leaves the one that
    // `out` has renamed.
    ASSERT_TRUE(other.open(path, error)) << error;
    EXPECT_TRUE(out.write("new", 3));
    EXPECT_TRUE(out.commit(error)) << error;
  }
  EXPECT_EQ(read_file(path), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path("")), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace acrewise::whatif
