#pragma once
// What the acrewise process reports once its run has ended: the exit status, and the
// lines for standard error. The dialogue says only how the run ended; this is where
// that, and the program's own failures on its command line, become a status.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialogue/run_dialogue.hpp"

namespace acrewise::program {

using dialogue::RunEnd;

// The process's exit statuses.
enum class ExitStatus : std::uint8_t {
  Success = 0,          // the end message: STOP, or the input ended at a question
  PauseEndOfInput = 1,  // the input ended during a pause
  Usage = 2,            // an unknown command-line argument, a recording that cannot be opened
  OutputError = 3,      // the output, or the recording, could not be written
  InputError = 4,       // the input could not be read
};

// What the process reports once a run has ended: its exit status, and the lines for
// standard error, each written as "acrewise: ", its text, its cause and a line feed.
// The causes are those that the device named (read_failure, write_failure).
struct EndReport {
  struct Line {
    std::string_view text;
    std::string_view cause;
  };
  ExitStatus status = ExitStatus::Success;
  std::array<Line, 2> lines{};
  std::size_t line_count = 0;
};
EndReport end_report(RunEnd end, std::string_view read_failure, std::string_view write_failure);

}  // namespace acrewise::program
