#pragma once
// What the unit tests, the transcript tests, the fuzz checks and the benchmarks share:
// builders of typed lines and reply lines, file reading, an escaper that shows the
// control bytes of output, and a harness that runs the whole program in memory.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "answers/reply_line.hpp"
#include "console/memory_device.hpp"
#include "dialogue/farm_plan.hpp"
#include "dialogue/run_dialogue.hpp"

namespace acrewise::test_support {

// Each line followed by a line feed, as typed.
std::string lines(std::initializer_list<std::string_view> typed);

std::string blanks(std::size_t count);

// `text` with its line `number` (from 1) replaced by `line`.
// REQUIRES: `text` has that many lines, each ended by a line feed.
std::string with_line(std::string_view text, std::size_t number, std::string_view line);

// A reply line with `text` from `column` (1-based) on and blanks elsewhere.
// REQUIRES: the text ends by column 80.
answers::ReplyLine reply_line(std::string_view text, int column = 1);

// A crop name as the crop line stores it: `text`, then blanks to 80 characters.
dialogue::CropName crop_name(std::string_view text);

// The plan of examples/worked.txt, built through the plan's own interface: 160 acres,
// 10 fallow; wheat 100 acres 30 bu at 3.50, cash 40, ASCS yield 32; barley 50 acres
// 50 bu at 2.00, cash 35, ASCS yield 45, 10 diversion acres; machinery 5000, 20 hired
// hours at 5.00, interest 12 percent; the default assumptions. Its bid is $13798.00,
// $86.24 per acre.
dialogue::FarmPlan worked_plan();

// The bytes with CR, LF, FF, BS and the other control bytes shown as \r, \n, \f, \b
// and \xNN, so that a failure message shows what the screen got.
std::string visible(std::string_view bytes);

// Empty when equal; otherwise where two long outputs first part, with the bytes
// around it on both sides, made visible.
std::string first_difference(std::string_view actual, std::string_view expected);

std::string read_file(const std::filesystem::path& path);

// The files of `directory` whose names end in `extension` (".in"), sorted.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& directory,
                                            std::string_view extension);

// How the in-memory device behaves during a whole run.
struct RunSetup {
  std::size_t read_size = static_cast<std::size_t>(-1);  // most bytes a read hands out
  bool answers_prompts = true;
  std::size_t fail_writes_after = static_cast<std::size_t>(-1);  // bytes
  std::size_t fail_reads_from = static_cast<std::size_t>(-1);    // input offset
  bool record_reads = false;
  console::LineListener* listener = nullptr;  // told of every line the console delivers
};

struct WholeRun {
  std::string output;
  dialogue::RunEnd end;
  std::size_t read_calls;
  std::vector<console::MemoryDevice::ReadMark> marks;  // with RunSetup::record_reads
  std::string_view read_failure;                       // the device's causes, empty if none
  std::string_view write_failure;
};

// Runs the program's dialogue on `input` in memory.
WholeRun run_whole(std::string_view input, const RunSetup& setup = {});

// What acrewise --record writes, kept in memory: each delivered line's recorded bytes.
class StringRecording final : public console::LineListener {
 public:
  bool line_delivered(const console::DeliveredLine& line) override;
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// How a run ended that exits with `status` (a transcript's .status file).
dialogue::RunEnd run_end_of_status(int status);

}  // namespace acrewise::test_support
