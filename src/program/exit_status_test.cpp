/*
 * Runs end_report over a table of endings and joins the lines of each report as the process would
 * write them, so that status, wording and line order are checked together.
 */
#include "program/exit_status.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace acrewise::program {
namespace {

// Each way a run ends, as the process reports it: the exit status and standard error.
TEST(EndReport, StatusAndLinesForEachEnd) {
  struct Case {
    RunEnd end;
    std::string_view read_failure, write_failure;
    ExitStatus status;
    std::string standard_error;
  };
  const Case cases[] = {
      {RunEnd::Stopped, "", "", ExitStatus::Success, ""},
      {RunEnd::InputEndedAtPause, "", "", ExitStatus::PauseEndOfInput,
       "acrewise: the input ended during a pause\n"},
      {RunEnd::ReadFailed, "Is a directory", "", ExitStatus::InputError,
       "acrewise: cannot read the input: Is a directory\n"},
      {RunEnd::OutputFailed, "", "Broken pipe", ExitStatus::OutputError,
       "acrewise: cannot write the output: Broken pipe\n"},
      // The read failed first, then the output that ended the run.
      {RunEnd::OutputFailed, "Input/output error", "No space left on device",
       ExitStatus::OutputError,
       "acrewise: cannot read the input: Input/output error\n"
       "acrewise: cannot write the output: No space left on device\n"},
  };
  for (const Case& c : cases) {
    // The report's lines are views, some into the texts of `c`, so the report must not outlive its
    // case.
    const EndReport report = end_report(c.end, c.read_failure, c.write_failure);
    std::string standard_error;
    // Only the first line_count of the two slots are filled; going over the whole array would add
    // a bare "acrewise: " line for each unused slot, two of them for a Stopped run.
    for (std::size_t i = 0; i < report.line_count; ++i) {
      standard_error += "acrewise: ";
      standard_error += report.lines[i].text;
      standard_error += report.lines[i].cause;
      standard_error += '\n';
    }
    // The expected text is printed with a wrong status to tell which case failed; for Stopped it
    // is empty.
    EXPECT_EQ(report.status, c.status) << c.standard_error;
    EXPECT_EQ(standard_error, c.standard_error);
  }
}

}  // namespace
}  // namespace acrewise::program
