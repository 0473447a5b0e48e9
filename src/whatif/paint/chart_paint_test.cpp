/*
 * Paints real charts through the public functions and checks the files from outside: cairo decodes
 * the PNG, xmllint parses the SVG, and pdfinfo and pdftotext read the PDF, so those programs must
 * be installed. Most tests paint the worked plan into memory, save it in a scratch directory and
 * examine the saved file; the last uses a sink that refuses everything.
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

namespace acrewise::whatif {
namespace {

namespace fs = std::filesystem;
using fixtures::analysed;
using fixtures::steps;
using fixtures::worked_plan;
using test_support::read_file;
using testing::command_output;
using testing::ScratchDirectory;

// One tract, the worked plan, whose base bid of $86.24 the PDF tests look for. The default rent is
// the $100.00 they expect as the asking rent.
std::vector<TractAnalysis> worked(std::optional<double> rent = 100.0) {
  return {
      analysed("examples/worked.txt", worked_plan(), steps(-30, 30, 10), steps(-30, 30, 10), rent)};
}

// The chart painted in memory and put in `path`: cairo's cause where painting failed.
std::optional<std::string> painted(const std::string& path, ChartFormat format, ChartSize size,
                                   std::span<const TractAnalysis> tracts, bool compare = false) {
  testing::KeptBytes out;
  std::optional<std::string> failure = paint_chart_picture(out, format, size, tracts, compare);
  // Saving is tried only after a good painting, and its failure is reported in the same way, so a
  // test that expects nullopt covers both.
  if (!failure && !out.save(path)) failure = "cannot save " + path;
  return failure;
}

// The last three have no usable extension: no dot at all, a dot that belongs to the directory, and
// nothing after the dot.
TEST(ChartFormatFor, TheExtensionInAnyCase) {
  EXPECT_EQ(chart_format_for("bid.svg"), ChartFormat::Svg);
  EXPECT_EQ(chart_format_for("out/bid.PNG"), ChartFormat::Png);
  EXPECT_EQ(chart_format_for("a.b/bid.Pdf"), ChartFormat::Pdf);
  EXPECT_EQ(chart_format_for("bid.jpg"), std::nullopt);
  EXPECT_EQ(chart_format_for("png"), std::nullopt);
  EXPECT_EQ(chart_format_for("charts.png/bid"), std::nullopt);
  EXPECT_EQ(chart_format_for("bid."), std::nullopt);
}

TEST(PaintChartPicture, APngThatDecodesToTheSizeAsked) {
  const ScratchDirectory dir;
  // The default 1200 by 750, a smaller size and twice the default; each turn overwrites the same
  // file.
  for (const ChartSize size : {ChartSize{}, ChartSize{640, 400}, ChartSize{2400, 1500}}) {
    const std::string path = dir.path("bid.png");
    ASSERT_EQ(painted(path, ChartFormat::Png, size, worked()), std::nullopt);
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    // cairo reports an unreadable file through the status of the surface it returns, not by a null
    // pointer.
    EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << size.width;
    EXPECT_EQ(cairo_image_surface_get_width(image), size.width);
    EXPECT_EQ(cairo_image_surface_get_height(image), size.height);
    cairo_surface_destroy(image);
  }
}

TEST(PaintChartPicture, AnSvgThatIsWellFormedXml) {
  const ScratchDirectory dir;
  const std::string path = dir.path("bid.svg");
  ASSERT_EQ(painted(path, ChartFormat::Svg, {}, worked()), std::nullopt);
  // xmllint's complaints go to standard error, which is joined to the output so that a failure
  // shows them.
  const testing::CommandResult lint = command_output("xmllint --noout '" + path + "' 2>&1");
  EXPECT_EQ(lint.status, 0) << lint.output;
  // Being well formed is not enough: other XML would pass the check above.
  EXPECT_NE(read_file(path).find("<svg"), std::string::npos);
}

TEST(PaintChartPicture, APdfOfOnePageWithRealText) {
  const ScratchDirectory dir;
  const std::string path = dir.path("bid.pdf");
  ASSERT_EQ(painted(path, ChartFormat::Pdf, {}, worked()), std::nullopt);
  const testing::CommandResult info = command_output("pdfinfo '" + path + "'");
  EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
  // A PDF is sized in points, so the default 1200 by 750 comes out as that many points.
  EXPECT_NE(info.output.find("Page size:       1200 x 750 pts"), std::string::npos) << info.output;
  const testing::CommandResult text = command_output("pdftotext '" + path + "' -");
  // pdftotext finds these only where the chart's words are stored as text, not as drawn outlines.
  for (const char* expected :
       {"Maximum cash rent bid per acre: examples/worked.txt", "Price change (%)",
        "Bid per acre ($)", "Base case $86.24", "Asking rent $100.00",
        "Break-even price change +14.3%", "Yield change", "0% (base)"}) {
    EXPECT_NE(text.output.find(expected), std::string::npos) << expected << " in\n" << text.output;
  }
}

TEST(PaintChartPicture, APdfDatedBySourceDateEpochWhereSet) {
  const ScratchDirectory dir;
  // The value is 365 days of 86400 seconds. It is set for both paintings and removed before the
  // files are examined.
  setenv("SOURCE_DATE_EPOCH", "31536000", 1);  // 1971-01-01 00:00:00 UTC
  ASSERT_EQ(painted(dir.path("a.pdf"), ChartFormat::Pdf, {}, worked()), std::nullopt);
  ASSERT_EQ(painted(dir.path("b.pdf"), ChartFormat::Pdf, {}, worked()), std::nullopt);
  unsetenv("SOURCE_DATE_EPOCH");
  const std::string info = command_output("pdfinfo -isodates '" + dir.path("a.pdf") + "'").output;
  EXPECT_NE(info.find("1971-01-01T00:00:00Z"), std::string::npos) << info;
  // With the date fixed, two paintings of the same chart must match byte for byte, so nothing else
  // in the file may vary from run to run.
  EXPECT_EQ(read_file(dir.path("a.pdf")), read_file(dir.path("b.pdf")));
}

TEST(PaintChartPicture, ComparisonAsAPicture) {
  const ScratchDirectory dir;
  dialogue::FarmPlan dearer = worked_plan();
  // Only the second crop's price differs between the two plans. Both tracts have the same asking
  // rent, which the picture must name.
  dearer.crops[1].sale_price = 2.60f;
  const std::vector<TractAnalysis> tracts{analysed("worked.txt", worked_plan(), {0}, {0}, 90.0),
                                          analysed("dearer.txt", dearer, {0}, {0}, 90.0)};
  const std::string path = dir.path("compare.pdf");
  ASSERT_EQ(painted(path, ChartFormat::Pdf, {}, tracts, true), std::nullopt);
  const std::string text = command_output("pdftotext '" + path + "' -").output;
  for (const char* expected : {"worked.txt", "dearer.txt", "$86.24", "Asking rent $90.00"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

// A sink that takes nothing: the picture stops there, and the cause is the sink's.
class Refusing final : public PictureSink {
 public:
  bool write(const void*, std::size_t) override {
    ++calls;
    return false;
  }
  int calls = 0;
};

TEST(PaintChartPicture, ASinkThatRefusesStopsThePictureWithoutACairoCause) {
  for (const ChartFormat format : {ChartFormat::Svg, ChartFormat::Png, ChartFormat::Pdf}) {
    Refusing out;
    // The sink's refusal reaches cairo as a write error, which is not returned as a cause: the
    // result is none although no picture was made.
    EXPECT_EQ(paint_chart_picture(out, format, {}, worked(), false), std::nullopt);
    // How many writes cairo attempts is its own affair; one call is enough to show that the
    // refusal was met in each format.
    EXPECT_GE(out.calls, 1);
  }
}

}  // namespace
}  // namespace acrewise::whatif
