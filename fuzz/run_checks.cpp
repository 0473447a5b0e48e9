#include "fuzz/run_checks.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/memory_device.hpp"
#include "dialogue/run_dialogue.hpp"

namespace acrewise::fuzz {
namespace {

using dialogue::ExitStatus;

constexpr std::string_view end_message = "End of ACREWISE\r\n";
constexpr std::string_view pause_message = "End of input during a pause - ACREWISE stopped\r\n";

struct Run {
  std::string output;
  ExitStatus status;
  bool output_failed;
  std::size_t largest_gap;  // most output between two device reads, or after the last
  std::size_t read_calls;
  std::vector<console::MemoryDevice::ReadMark> marks;
};

struct Setup {
  std::size_t read_size = static_cast<std::size_t>(-1);
  bool answers_prompts = true;
  std::size_t fail_after = static_cast<std::size_t>(-1);
};

Run run(std::string_view input, const Setup& setup) {
  console::MemoryDevice device(input);
  device.set_read_size(setup.read_size);
  device.set_answers_prompts(setup.answers_prompts);
  device.fail_after(setup.fail_after);
  device.record_reads();
  console::Console console(device);
  const ExitStatus status = dialogue::run_dialogue(console);

  std::size_t gap = 0;
  std::size_t before = 0;
  for (const auto& mark : device.read_marks()) {
    gap = std::max(gap, mark.output_size - before);
    before = mark.output_size;
  }
  gap = std::max(gap, device.output().size() - before);
  return {device.output(),    status, console.output_failed(), gap, device.read_calls(),
          device.read_marks()};
}

// Where a run fed this input fails its writes: any point of its output, chosen by
// the input itself so that the fuzzer can steer it.
std::size_t failure_point(std::string_view input, std::size_t output_size) {
  std::uint64_t hash = 14695981039346656037u;
  for (const char c : input)
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return static_cast<std::size_t>(hash % (output_size + 1));
}

std::string describe(const char* what, const Run& r) {
  std::string text = what;
  text += " (status " + std::to_string(static_cast<int>(r.status)) + ", " +
          std::to_string(r.output.size()) + " bytes written, last: \"";
  const std::size_t tail = std::min<std::size_t>(r.output.size(), 60);
  for (const char c : std::string_view(r.output).substr(r.output.size() - tail)) {
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else {
      text += c;
    }
  }
  return text + "\")";
}

}  // namespace

std::string check_whole_run(std::string_view input) {
  const Run whole = run(input, {});
  if (whole.output_failed)
    return describe("output failed on a device that takes everything", whole);
  switch (whole.status) {
    case ExitStatus::Success:
      if (!whole.output.ends_with(end_message))
        return describe("status 0 without the end message", whole);
      break;
    case ExitStatus::PauseEndOfInput:
      if (!whole.output.ends_with(pause_message))
        return describe("status 1 without the pause report", whole);
      break;
    case ExitStatus::Usage:
    case ExitStatus::OutputError:
    case ExitStatus::InputError:
      return describe("unexpected status", whole);
  }

  // A byte at a time, as from a terminal: the same bytes, and never a long stretch
  // of output without a read.
  const Run bytewise = run(input, {.read_size = 1});
  if (bytewise.output != whole.output || bytewise.status != whole.status) {
    return describe("output differs when the input comes a byte at a time", bytewise);
  }
  if (bytewise.largest_gap > max_output_between_reads) {
    return describe("too much output without a read", bytewise);
  }
  if (bytewise.read_calls > input.size() + 1)
    return describe("reads after the input ended", bytewise);

  // Nobody answering (a file): output goes out in blocks, but the same bytes.
  const Run unattended = run(input, {.read_size = 5, .answers_prompts = false});
  if (unattended.output != whole.output || unattended.status != whole.status) {
    return describe("output differs when nobody answers", unattended);
  }

  // Output that stops being written: the run still ends, reads nothing more once a
  // write has failed, and what was written is the start of the full output.
  const std::size_t point = failure_point(input, whole.output.size());
  const Run faulty = run(input, {.read_size = 1, .fail_after = point});
  const auto reads_before_failure = static_cast<std::size_t>(
      std::count_if(bytewise.marks.begin(), bytewise.marks.end(),
                    [point](const auto& mark) { return mark.output_size <= point; }));
  if (faulty.read_calls != reads_before_failure) {
    return describe("input read after a failed write", faulty);
  }
  if (!whole.output.starts_with(faulty.output) || faulty.output.size() > point) {
    return describe("output after a failed write is not a start of the full output", faulty);
  }
  if (faulty.output_failed != (point < whole.output.size())) {
    return describe("a failed write went unnoticed, or one was reported wrongly", faulty);
  }
  return {};
}

}  // namespace acrewise::fuzz
