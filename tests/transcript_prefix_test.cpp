// Whole runs in-process on the transcripts' inputs, and on every prefix of them:
// when the input stops early, nothing already shown may change, and the run ends
// with the end-of-input ending.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/run_dialogue.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise {
namespace {

using dialogue::RunEnd;
using test_support::read_file;
using test_support::run_whole;
using test_support::WholeRun;

std::vector<std::filesystem::path> transcripts() {
  return test_support::files_in(ACREWISE_TRANSCRIPTS, ".in");
}

WholeRun run(std::string_view input, bool record = false) {
  return run_whole(
      input, {.read_size = record ? 1 : static_cast<std::size_t>(-1), .record_reads = record});
}

// What the run had written when it asked for the byte at `offset`, or nothing
// when the run ended before it.
const console::MemoryDevice::ReadMark* mark_at(const WholeRun& full, std::size_t offset) {
  for (const auto& mark : full.marks) {
    if (mark.input_offset == offset) return &mark;
  }
  return nullptr;
}

bool ends_at_pause(const std::string& output) {
  const std::string pause = "Press ENTER key to continue ...\r\n";
  return output.size() >= pause.size() &&
         output.compare(output.size() - pause.size(), pause.size(), pause) == 0;
}

TEST(Transcripts, InProcessRunsGiveTheSameBytes) {
  ASSERT_FALSE(transcripts().empty());
  for (const auto& input_path : transcripts()) {
    SCOPED_TRACE(input_path.filename().string());
    auto base = input_path;
    const WholeRun outcome = run(read_file(input_path));
    EXPECT_EQ(outcome.output, read_file(base.replace_extension(".out")));
    EXPECT_EQ(outcome.end, test_support::run_end_of_status(
                               std::stoi(read_file(base.replace_extension(".status")))));
  }
}

TEST(Transcripts, InputCutShortEndsWithNothingShownChanged) {
  int prefixes = 0;
  for (const auto& input_path : transcripts()) {
    const std::string input = read_file(input_path);
    const WholeRun full = run(input, true);
    std::vector<std::size_t> line_starts{0};
    for (std::size_t i = 0; i < input.size(); ++i) {
      if (input[i] == '\n') line_starts.push_back(i + 1);
    }
    for (const std::size_t start : line_starts) {
      SCOPED_TRACE(testing::Message()
                   << input_path.filename().string() << " cut after byte " << start);
      const WholeRun cut = run(std::string_view(input).substr(0, start));
      ++prefixes;
      const auto* mark = mark_at(full, start);
      if (mark == nullptr) {  // the full run had ended before this line
        EXPECT_EQ(cut.output, full.output);
        EXPECT_EQ(cut.end, full.end);
        continue;
      }
      const std::string shown = full.output.substr(0, mark->output_size);
      const bool pause = ends_at_pause(shown);
      // The engine stands in for the Enter that never came, then the run ends.
      EXPECT_EQ(cut.output, shown + "\r\n" +
                                (pause ? "End of input during a pause - ACREWISE stopped\r\n"
                                       : "End of ACREWISE\r\n"));
      EXPECT_EQ(cut.end, pause ? RunEnd::InputEndedAtPause : RunEnd::Stopped);
    }
  }
  RecordProperty("prefixes", prefixes);
}

// Cut anywhere inside a line: the partial line is the last answer, ended by the
// input's end instead of a line feed. The run is then the one in which that line
// does end with a line feed, except for the CR LF that the engine writes in place
// of the Enter when it takes the line.
TEST(Transcripts, InputCutInsideALineIsItsLastAnswer) {
  int prefixes = 0;
  for (const auto& input_path : transcripts()) {
    const std::string input = read_file(input_path);
    std::size_t line_start = 0;
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
      if (input[cut - 1] == '\n') {
        line_start = cut;
        continue;
      }
      const std::string_view partial = std::string_view(input).substr(line_start, cut - line_start);
      // A CR is dropped only before a line feed, so a line that ends on one is
      // another answer once the line feed is added.
      if (partial.back() == '\r') continue;
      SCOPED_TRACE(testing::Message()
                   << input_path.filename().string() << " cut after byte " << cut);
      const std::string prefix = input.substr(0, cut);
      const WholeRun cut_run = run(prefix);
      const WholeRun ended = run(prefix + "\n", true);
      ++prefixes;
      std::string expected = ended.output;
      const auto* mark = mark_at(ended, line_start);
      // A Ctrl-Z ends the line before the line feed in both runs.
      if (mark != nullptr && partial.find('\x1a') == std::string_view::npos) {
        expected.insert(mark->output_size, "\r\n");
      }
      EXPECT_EQ(cut_run.output, expected);
      EXPECT_EQ(cut_run.end, ended.end);
    }
  }
  RecordProperty("prefixes", prefixes);
}

}  // namespace
}  // namespace acrewise
