#include "fuzz/run_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <type_traits>

#include "dialogue/run_dialogue.hpp"
#include "program/exit_status.hpp"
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

// Where a run fed this input fails: any point from 0 to `last`, chosen by the input
// itself so that the fuzzer can steer it; `salt` tells the points of reads and
// writes apart.
std::size_t failure_point(std::string_view input, std::size_t last, std::uint8_t salt) {
  std::uint64_t hash = 14695981039346656037u ^ salt;
  for (const char c : input)
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return static_cast<std::size_t>(hash % (last + 1));
}

// What the process would exit with, and write on standard error, at the end of `r`.
struct Exit {
  program::ExitStatus status;
  std::string standard_error;
  bool operator==(const Exit&) const = default;
};
Exit exit_of(const Run& r) {
  const program::EndReport report = program::end_report(r.end, r.read_failure, r.write_failure);
  Exit e{report.status, ""};
  for (std::size_t i = 0; i < report.line_count; ++i) {
    e.standard_error += "acrewise: ";
    e.standard_error += report.lines[i].text;
    e.standard_error += report.lines[i].cause;
    e.standard_error += '\n';
  }
  return e;
}

const Exit stopped{program::ExitStatus::Success, ""};
const Exit ended_at_pause{program::ExitStatus::PauseEndOfInput,
                          "acrewise: the input ended during a pause\n"};
const Exit write_failed_exit{program::ExitStatus::OutputError,
                             "acrewise: cannot write the output: No space left on device\n"};
const Exit read_failed_exit{program::ExitStatus::InputError,
                            "acrewise: cannot read the input: Input/output error\n"};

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
      if (exit_of(whole) != stopped) return describe("stopped, but not with status 0", whole);
      break;
    case RunEnd::InputEndedAtPause:
      if (!whole.output.ends_with(pause_message))
        return describe("ended at a pause without the pause report", whole);
      if (exit_of(whole) != ended_at_pause)
        return describe("ended at a pause, but not with status 1 and its line", whole);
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

  // Recorded as acrewise --record records it: the run is the same, the recording fed
  // back in gives the same run, and recording that run gives the recording again.
  test_support::StringRecording recording;
  const Run recorded = run(input, {.read_size = 1, .listener = &recording});
  if (recorded.output != whole.output || recorded.end != whole.end) {
    return describe("output differs while the run is recorded", recorded);
  }
  test_support::StringRecording again;
  const Run replayed = run(recording.bytes(), {.listener = &again});
  if (replayed.output != whole.output || replayed.end != whole.end) {
    return describe("the recording gives another run", replayed) + "; recorded \"" +
           test_support::visible(recording.bytes().substr(0, 200)) + "\"";
  }
  if (again.bytes() != recording.bytes()) {
    return describe("the recording's own run is recorded otherwise", replayed);
  }

  // Output that stops being written: the run still ends, reads nothing more once a
  // write has failed, and what was written is the start of the full output.
  const std::size_t point = failure_point(input, whole.output.size(), 0);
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
  const bool write_failed = point < whole.output.size();
  if ((faulty.end == RunEnd::OutputFailed) != write_failed) {
    return describe("a failed write went unnoticed, or one was reported wrongly", faulty);
  }
  if (faulty.write_failure != (write_failed ? console::MemoryDevice::write_cause : ""))
    return describe("a failed write without its cause", faulty);
  if (!faulty.read_failure.empty())
    return describe("a read failed that the device did not fail", faulty);
  if (exit_of(faulty) != (write_failed ? write_failed_exit : exit_of(whole)))
    return describe("a failed write not reported with status 3 and its line", faulty);

  // Input that cannot be read from some point on: the run is the one whose input
  // ends there, and when it got that far the run ends as a failed read, with its
  // cause, and the process exits with 4.
  const std::size_t cut_at = failure_point(input, input.size(), 1);
  const Run unreadable = run(input, {.read_size = 3, .fail_reads_from = cut_at});
  const Run cut = run(input.substr(0, cut_at), {});
  const bool reached =
      std::any_of(bytewise.marks.begin(), bytewise.marks.end(),
                  [cut_at](const auto& mark) { return mark.input_offset == cut_at; });
  if (unreadable.output != cut.output)
    return describe("a failed read does not end the run as the end of input there", unreadable);
  if (unreadable.end != (reached ? RunEnd::ReadFailed : cut.end))
    return describe("a failed read went unnoticed, or one was reported wrongly", unreadable);
  if (unreadable.read_failure != (reached ? console::MemoryDevice::read_cause : ""))
    return describe("a failed read without its cause", unreadable);
  if (!unreadable.write_failure.empty() || !cut.read_failure.empty())
    return describe("a failure that the device did not cause", unreadable);
  if (exit_of(unreadable) != (reached ? read_failed_exit : exit_of(cut)))
    return describe("a failed read not reported with status 4 and its line", unreadable);
  for (const Run* r : {&whole, &bytewise, &unattended}) {
    if (!r->read_failure.empty() || !r->write_failure.empty())
      return describe("a failure that the device did not cause", *r);
  }
  return {};
}

namespace {

using console::format_text;
using console::FormatItem;

constexpr auto fmt_text = format_text<"(A)">;
constexpr auto fmt_blank_text = format_text<"(1X,A)">;
constexpr auto fmt_far_text = format_text<"(T128,A)">;
constexpr auto fmt_text_a8 = format_text<"(1X,A8)">;
constexpr auto fmt_open_text = format_text<"(A\\)">;
constexpr auto fmt_text_then_far = format_text<"(1X,A,100X,100X,'end')">;
constexpr auto fmt_two_records = format_text<"(1X,A,/,'0',A)">;
constexpr auto fmt_real = format_text<"(1X,F16.5)">;
constexpr auto fmt_real_across = format_text<"(T120,F16.5)">;
constexpr auto fmt_integer = format_text<"(1X,I2)">;
constexpr auto fmt_integer_across = format_text<"(T128,I2)">;
constexpr auto fmt_line = format_text<"(A80)">;

// The screen bytes by the carriage-control rules: a record's first character is its
// control character unless it continues a line left open; a record without
// characters is one blank.
struct Screen {
  std::string bytes;
  bool after_output = false;
  bool line_open = false;

  // The record made of `parts`.
  void record(std::initializer_list<std::string_view> parts, bool leave_open = false) {
    std::string r;
    for (const std::string_view part : parts)
      r += part;
    if (r.empty()) r.push_back(' ');  // not = " ": a false -Wrestrict of g++ 12 at -O3
    if (line_open) {
      bytes += r;
    } else {
      switch (r[0]) {
        case '0':
          bytes += "\r\n\n";
          break;
        case '1':
          bytes += "\r\n\f\b \r";
          break;
        case '+':
          bytes += "\r";
          break;
        case ' ':
          if (after_output) bytes += "\r\n";
          break;
        default:
          bytes += "\r\n";
          break;
      }
      bytes.append(r, 1, std::string::npos);
    }
    after_output = true;
    line_open = leave_open;
  }
  // A read at the end of the input: a fresh line after a complete one, then the
  // Enter that was never typed.
  void read_at_end() {
    if (after_output && !line_open) bytes += "\r\n";
    bytes += "\r\n";
    after_output = false;
  }
};

// `count` blanks, up to 200.
std::string_view blanks(std::size_t count) {
  static const std::string all(200, ' ');
  return std::string_view(all).substr(0, count);
}

// A field as the engine edits it where it fits in the record, to be compared with the
// same field where it runs across the end of a piece.
template <class Value>
std::string field_alone(console::CheckedFormat<std::type_identity_t<Value>> format, Value value) {
  console::MemoryConsole alone;
  write_format(alone.console, format, value);
  return alone.output();  // the first record after the start: no control bytes
}

}  // namespace

std::string check_records(std::string_view input) {
  console::MemoryConsole run;  // its input has ended
  Screen screen;
  std::size_t line_number = 0;
  while (!input.empty()) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    ++line_number;
    if (line.empty()) continue;
    const std::string_view text = line.substr(1);
    switch (static_cast<unsigned char>(line[0]) % 10) {
      case 0:
        write_format(run.console, fmt_text, text);
        screen.record({text});
        break;
      case 1:
        write_format(run.console, fmt_blank_text, text);
        screen.record({" ", text});
        break;
      case 2:
        // The item is placed at column 128 even when it is empty.
        write_format(run.console, fmt_far_text, text);
        screen.record({blanks(127), text});
        break;
      case 3:
        // Also as a list of texts, which goes through the engine's own copy of the image.
        if (text.size() % 2 == 0) {
          write_format(run.console, fmt_text_a8, text);
        } else {
          const FormatItem item[] = {text};
          write_format_texts(run.console, fmt_text_a8, item);
        }
        // A8: the first 8 characters, or all of them right-aligned.
        screen.record({" ", blanks(8 - std::min<std::size_t>(text.size(), 8)), text.substr(0, 8)});
        break;
      case 4:
        write_format(run.console, fmt_open_text, text);
        screen.record({text}, true);
        break;
      case 5:
        write_format(run.console, fmt_text_then_far, text);
        screen.record({" ", text, blanks(200), "end"});
        break;
      case 6: {
        const std::string_view first = text.substr(0, text.size() / 2);
        const std::string_view second = text.substr(text.size() / 2);
        write_format(run.console, fmt_two_records, first, second);
        screen.record({" ", first});
        screen.record({"0", second});
        break;
      }
      case 7: {
        double value = 0;
        std::memcpy(&value, text.data(), std::min(text.size(), sizeof value));
        if (!std::isfinite(value)) {
          // No digits to show: the field is full of asterisks.
          write_format(run.console, fmt_real_across, value);
          screen.record({blanks(119), "****************"});
        } else if (text.size() % 2 == 0) {
          write_format(run.console, fmt_real_across, value);
          screen.record({blanks(119), field_alone(fmt_real, value)});
        } else if (std::abs(value) <= std::numeric_limits<float>::max()) {
          const auto single = static_cast<float>(value);
          write_format(run.console, fmt_real_across, single);
          screen.record({blanks(119), field_alone(fmt_real, single)});
        }
        break;
      }
      case 8: {
        std::int16_t value = 0;
        std::memcpy(&value, text.data(), std::min(text.size(), sizeof value));
        write_format(run.console, fmt_integer_across, value);
        screen.record({blanks(127), field_alone(fmt_integer, value)});
        break;
      }
      case 9: {
        std::array<char, 80> answer;
        read_format(run.console, fmt_line, answer);
        screen.read_at_end();
        break;
      }
    }
  }
  // Compared once at the end, so that the output buffer fills as it does in a run.
  const std::string difference = test_support::first_difference(run.output(), screen.bytes);
  if (!difference.empty())
    return "records of " + std::to_string(line_number) + " lines: " + difference;
  return {};
}

}  // namespace acrewise::fuzz
