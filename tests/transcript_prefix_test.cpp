// Whole runs in-process on the transcripts' inputs, and on every prefix of them:
// when the input stops early, nothing already shown may change, and the run ends
// with the end-of-input ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/memory_device.hpp"
#include "dialogue/run_dialogue.hpp"

namespace acrewise {
namespace {

using dialogue::ExitStatus;

struct Outcome {
  std::string output;
  ExitStatus status;
  std::vector<console::MemoryDevice::ReadMark> marks;
};

Outcome run(std::string_view input, bool record = false) {
  console::MemoryDevice device(input);
  if (record) {
    device.set_read_size(1);
    device.record_reads();
  }
  console::Console console(device);
  const ExitStatus status = dialogue::run_dialogue(console);
  return {device.output(), status, device.read_marks()};
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::filesystem::path> transcripts() {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(ACREWISE_TRANSCRIPTS)) {
    if (entry.path().extension() == ".in") inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// What the run had written when it asked for the byte at `offset`, or nothing
// when the run ended before it.
const console::MemoryDevice::ReadMark* mark_at(const Outcome& full, std::size_t offset) {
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
    const Outcome outcome = run(read_file(input_path));
    EXPECT_EQ(outcome.output, read_file(base.replace_extension(".out")));
    EXPECT_EQ(static_cast<int>(outcome.status),
              std::stoi(read_file(base.replace_extension(".status"))));
  }
}

TEST(Transcripts, InputCutShortEndsWithNothingShownChanged) {
  int prefixes = 0;
  for (const auto& input_path : transcripts()) {
    const std::string input = read_file(input_path);
    const Outcome full = run(input, true);
    std::vector<std::size_t> line_starts{0};
    for (std::size_t i = 0; i < input.size(); ++i) {
      if (input[i] == '\n') line_starts.push_back(i + 1);
    }
    for (const std::size_t start : line_starts) {
      SCOPED_TRACE(testing::Message()
                   << input_path.filename().string() << " cut after byte " << start);
      const Outcome cut = run(std::string_view(input).substr(0, start));
      ++prefixes;
      const auto* mark = mark_at(full, start);
      if (mark == nullptr) {  // the full run had ended before this line
        EXPECT_EQ(cut.output, full.output);
        EXPECT_EQ(cut.status, full.status);
        continue;
      }
      const std::string shown = full.output.substr(0, mark->output_size);
      const bool pause = ends_at_pause(shown);
      // The engine stands in for the Enter that never came, then the run ends.
      EXPECT_EQ(cut.output, shown + "\r\n" +
                                (pause ? "End of input during a pause - ACREWISE stopped\r\n"
                                       : "End of ACREWISE\r\n"));
      EXPECT_EQ(cut.status, pause ? ExitStatus::PauseEndOfInput : ExitStatus::Success);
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
      const Outcome cut_run = run(prefix);
      const Outcome ended = run(prefix + "\n", true);
      ++prefixes;
      std::string expected = ended.output;
      const auto* mark = mark_at(ended, line_start);
      // A Ctrl-Z ends the line before the line feed in both runs.
      if (mark != nullptr && partial.find('\x1a') == std::string_view::npos) {
        expected.insert(mark->output_size, "\r\n");
      }
      EXPECT_EQ(cut_run.output, expected);
      EXPECT_EQ(cut_run.status, ended.status);
    }
  }
  RecordProperty("prefixes", prefixes);
}

}  // namespace
}  // namespace acrewise
