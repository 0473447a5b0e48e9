#include "fuzz/run_checks.hpp"

#include <algorithm>
#include <cstdint>

#include "dialogue/run_dialogue.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise::fuzz {
namespace {

using dialogue::RunEnd;
using test_support::RunSetup;
using test_support::WholeRun;

constexpr std::string_view end_message = "End of ACREWISE\r\n";
constexpr std::string_view pause_message = "End of input during a pause - ACREWISE stopped\r\n";

struct Run : WholeRun {
  std::size_t largest_gap;  // most output between two device reads, or after the last
};

Run run(std::string_view input, RunSetup setup) {
  setup.record_reads = true;
  Run r{test_support::run_whole(input, setup), 0};
  std::size_t before = 0;
  for (const auto& mark : r.marks) {
    r.largest_gap = std::max(r.largest_gap, mark.output_size - before);
    before = mark.output_size;
  }
  r.largest_gap = std::max(r.largest_gap, r.output.size() - before);
  return r;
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
  const std::size_t tail = std::min<std::size_t>(r.output.size(), 60);
  return std::string(what) + " (run end " + std::to_string(static_cast<int>(r.end)) + ", " +
         std::to_string(r.output.size()) + " bytes written, last: \"" +
         test_support::visible(std::string_view(r.output).substr(r.output.size() - tail)) + "\")";
}

}  // namespace

std::string check_whole_run(std::string_view input) {
  const Run whole = run(input, {});
  switch (whole.end) {
    case RunEnd::Stopped:
      if (!whole.output.ends_with(end_message))
        return describe("stopped without the end message", whole);
      break;
    case RunEnd::InputEndedAtPause:
      if (!whole.output.ends_with(pause_message))
        return describe("ended at a pause without the pause report", whole);
      break;
    case RunEnd::ReadFailed:
      return describe("a read failed on a device that never fails", whole);
    case RunEnd::OutputFailed:
      return describe("output failed on a device that takes everything", whole);
  }

  // A byte at a time, as from a terminal: the same bytes, and never a long stretch
  // of output without a read.
  const Run bytewise = run(input, {.read_size = 1});
  if (bytewise.output != whole.output || bytewise.end != whole.end) {
    return describe("output differs when the input comes a byte at a time", bytewise);
  }
  if (bytewise.largest_gap > max_output_between_reads) {
    return describe("too much output without a read", bytewise);
  }
  if (bytewise.read_calls > input.size() + 1)
    return describe("reads after the input ended", bytewise);

  // Nobody answering (a file): output goes out in blocks, but the same bytes.
  const Run unattended = run(input, {.read_size = 5, .answers_prompts = false});
  if (unattended.output != whole.output || unattended.end != whole.end) {
    return describe("output differs when nobody answers", unattended);
  }

  // Output that stops being written: the run still ends, reads nothing more once a
  // write has failed, and what was written is the start of the full output.
  const std::size_t point = failure_point(input, whole.output.size());
  const Run faulty = run(input, {.read_size = 1, .fail_writes_after = point});
  const auto reads_before_failure = static_cast<std::size_t>(
      std::count_if(bytewise.marks.begin(), bytewise.marks.end(),
                    [point](const auto& mark) { return mark.output_size <= point; }));
  if (faulty.read_calls != reads_before_failure) {
    return describe("input read after a failed write", faulty);
  }
  if (!whole.output.starts_with(faulty.output) || faulty.output.size() > point) {
    return describe("output after a failed write is not a start of the full output", faulty);
  }
  if ((faulty.end == RunEnd::OutputFailed) != (point < whole.output.size())) {
    return describe("a failed write went unnoticed, or one was reported wrongly", faulty);
  }
  return {};
}

}  // namespace acrewise::fuzz
