/*
 * Builds inputs and expected values for tests, runs the whole dialogue in memory and turns its
 * output into readable failure text. A run takes its typed input and a RunSetup, sets up a fresh
 * in-memory console from them, and hands back what the device gathered once the dialogue has
 * returned. A StringRecording given as the setup's listener collects bytes during that run, and
 * these can be fed in as the input of another. Comparisons of output go through the escaper, so
 * control bytes show up in messages. No state is shared between calls.
 */
#include "tests/support/test_support.hpp"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <sstream>

#include "console/line_recording.hpp"

namespace acrewise::test_support {

std::string lines(std::initializer_list<std::string_view> typed) {
  std::string all;
  for (const std::string_view line : typed) {
    all += line;
    all += '\n';
  }
  return all;
}

std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

std::string with_line(std::string_view text, std::size_t number, std::string_view line) {
  assert(number >= 1);
  std::size_t start = 0;
  // Each pass moves start just past one line feed, so number 1 leaves it at 0 and number 3 skips
  // two line feeds.
  for (std::size_t n = 1; n < number; ++n) {
    start = text.find('\n', start);
    assert(start != std::string_view::npos);
    ++start;
  }
  const std::size_t end = text.find('\n', start);
  assert(end != std::string_view::npos);
  std::string replaced(text.substr(0, start));
  replaced += line;
  replaced += text.substr(end);
  return replaced;
}

answers::ReplyLine reply_line(std::string_view text, int column) {
  // The last column used is column - 1 + size: six characters from column 75 end exactly at 80.
  assert(column >= 1 &&
         static_cast<std::size_t>(column - 1) + text.size() <= answers::reply_columns);
  answers::ReplyLine line;
  line.fill(' ');
  std::copy(text.begin(), text.end(), line.begin() + (column - 1));
  return line;
}

dialogue::CropName crop_name(std::string_view text) {
  dialogue::CropName name;
  name.fill(' ');
  // A text longer than the name is cut to fit, and a shorter one keeps the blanks filled in above.
  std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
  return name;
}

dialogue::FarmPlan worked_plan() {
  dialogue::FarmPlan plan;
  plan.set_defaults();
  plan.total_acres = 160;
  plan.fallow_acres = 10;
  plan.begin_crop_list();
  plan.add_crop(100, 30, 3.50f, 40, crop_name("WHEAT"));
  plan.add_crop(50, 50, 2.00f, 35, crop_name("BARLEY"));
  // add_crop takes neither of these values, so they are set by index, in the order the crops were
  // added, once the entries exist.
  plan.crops[0].ascs_yield = 32;
  plan.crops[1].ascs_yield = 45;
  plan.crops[1].diversion_acres = 10;
  plan.machinery_cost = 5000;
  plan.hired_labor_hours = 20;
  plan.hired_labor_wage = 5;
  plan.interest_rate = 12;
  return plan;
}

std::string visible(std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string shown;
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xff would be negative and give a wrong index into hex.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\r':
        shown += "\\r";
        break;
      case '\n':
        shown += "\\n";
        break;
      case '\f':
        shown += "\\f";
        break;
      case '\b':
        shown += "\\b";
        break;
      // Doubled, so that a backslash in the output can't be taken for the start of an escape.
      case '\\':
        shown += "\\\\";
        break;
      default:
        if (byte < 0x20 || byte >= 0x7f) {
          shown += "\\x";
          shown += hex[byte >> 4];
          shown += hex[byte & 15];
        } else {
          shown += c;
        }
    }
  }
  return shown;
}

std::string first_difference(std::string_view actual, std::string_view expected) {
  if (actual == expected) return {};
  // When one text is a prefix of the other, the search stops at the shorter length and that
  // becomes the reported position.
  const std::size_t common = std::min(actual.size(), expected.size());
  const auto at = static_cast<std::size_t>(
      std::mismatch(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(common),
                    expected.begin())
          .first -
      actual.begin());
  // Both sides show the same window of up to 80 bytes: a difference at byte 100 shows bytes 60 to
  // 139.
  const std::size_t from = at < 40 ? 0 : at - 40;
  const auto around = [from](std::string_view text) {
    return visible(text.substr(std::min(from, text.size()), 80));
  };
  return "first difference at byte " + std::to_string(at) + " of " + std::to_string(actual.size()) +
         " (expected " + std::to_string(expected.size()) + ")\n  actual:   " + around(actual) +
         "\n  expected: " + around(expected);
}

std::string read_file(const std::filesystem::path& path) {
  // Binary mode keeps CR LF pairs as they are. A file that can't be opened reads as an empty
  // string.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::filesystem::path> files_in(const std::filesystem::path& directory,
                                            std::string_view extension) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() == extension) found.push_back(entry.path());
  }
  // A directory is listed in no set order, so sorting keeps runs repeatable, such as those that
  // pick files by a seeded random index.
  std::sort(found.begin(), found.end());
  return found;
}

WholeRun run_whole(std::string_view input, const RunSetup& setup) {
  console::MemoryConsole screen(input);
  screen.device.set_read_size(setup.read_size);
  screen.device.set_answers_prompts(setup.answers_prompts);
  screen.device.fail_after(setup.fail_writes_after);
  screen.device.fail_reads_from(setup.fail_reads_from);
  if (setup.record_reads) screen.device.record_reads();
  // The limits and the listener must be in place before run_dialogue, which does the whole run in
  // one call.
  screen.console.set_line_listener(setup.listener);
  const dialogue::RunEnd end = dialogue::run_dialogue(screen.console);
  return {screen.device.output(),       end,
          screen.device.read_calls(),   screen.device.read_marks(),
          screen.device.read_failure(), screen.device.write_failure()};
}

bool StringRecording::line_delivered(const console::DeliveredLine& line) {
  char recorded[console::max_recorded_line];
  // recorded_line fills the buffer and its result is the count to append, so NUL bytes in a line
  // are kept.
  bytes_.append(recorded, console::recorded_line(line.bytes, line.ended_by_line_feed, recorded));
  return true;
}

dialogue::RunEnd run_end_of_status(int status) {
  switch (status) {
    case 0:
      return dialogue::RunEnd::Stopped;
    case 1:
      return dialogue::RunEnd::InputEndedAtPause;
    case 3:
      return dialogue::RunEnd::OutputFailed;
    case 4:
      return dialogue::RunEnd::ReadFailed;
    default:
      // Status 2 lands here too. With assertions compiled out, the result is OutputFailed.
      assert(false && "no run ends with this status");
      return dialogue::RunEnd::OutputFailed;
  }
}

}  // namespace acrewise::test_support
