// ACREWISE: estimates the most cash rent a farm operator can afford to bid for a
// tract of cropland, from answers typed at the console or piped in from a file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "console/console.hpp"
#include "console/line_recording.hpp"
#include "dialogue/run_dialogue.hpp"
#include "program/exit_status.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "console/windows_device.hpp"
#else
#include <csignal>

#include "console/stdio_device.hpp"
#endif

namespace {

using acrewise::console::LineRecording;
using acrewise::dialogue::RunEnd;
using acrewise::program::ExitStatus;

#ifdef _WIN32
using PlatformDevice = acrewise::console::WindowsDevice;

// The zip has the manual as text beside the program.
#define ACREWISE_MANUAL_LINE                                                    \
  "The manual, acrewise.txt beside acrewise.exe, describes the questions and\n" \
  "the commands.\n"

// The C runtime's text mode would turn each LF of the messages on standard error into
// CR LF; the console device itself bypasses the runtime.
void set_up_platform() {
  _setmode(STDIN_FILENO, _O_BINARY);
  _setmode(STDOUT_FILENO, _O_BINARY);
  _setmode(STDERR_FILENO, _O_BINARY);
}
#else
using PlatformDevice = acrewise::console::StdioDevice;

#define ACREWISE_MANUAL_LINE \
  "The manual page acrewise(1) describes the questions and the commands.\n"

// A closed pipe must become a failed write that ends the run with a message.
void set_up_platform() {
  std::signal(SIGPIPE, SIG_IGN);
}
#endif

// One line on standard error, "acrewise: " and the parts; there is nowhere to
// report it if that fails too.
void report(std::initializer_list<std::string_view> parts) {
  const auto put = [](std::string_view text) {
    while (!text.empty()) {
      const ssize_t done = ::write(STDERR_FILENO, text.data(), text.size());
      if (done <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(done));
    }
  };
  put("acrewise: ");
  for (const std::string_view part : parts)
    put(part);
  put("\n");
}

ExitStatus show(PlatformDevice& device, std::string_view text) {
  if (device.write(text.data(), text.size())) return ExitStatus::Success;
  report({"cannot write the output: ", device.write_failure()});
  return ExitStatus::OutputError;
}

#define ACREWISE_USAGE "acrewise [--help | --version | --record FILE]"

constexpr std::string_view help_text =
    "Usage: " ACREWISE_USAGE
    "\n"
    "Estimates the maximum cash rent that you can afford to pay for a tract of\n"
    "cropland. The program asks its questions on the console and reads one answer\n"
    "per line; an answer file can be piped in: acrewise < answers.txt\n"
    "\n"
    "  -h, --help      show this text and exit\n"
    "  --version       show the program's version and exit\n"
    "  --record FILE   write every line read to FILE as it is read, so that\n"
    "                  acrewise < FILE gives the same run again\n"
    "\n"
    "Exit status: 0 after the end message, 1 when the input ends at a pause,\n"
    "2 for a usage error, 3 when the output cannot be written, 4 when the input\n"
    "cannot be read.\n" ACREWISE_MANUAL_LINE;

// An answer file given as an argument instead of on standard input.
bool names_readable_file(const char* path) {
  struct stat status {};
  return ::stat(path, &status) == 0 && !S_ISDIR(status.st_mode) && ::access(path, R_OK) == 0;
}

bool is_help(std::string_view argument) {
  return argument == "--help" || argument == "-h";
}

// What the command line asks for.
struct Arguments {
  enum class Action : std::uint8_t { Run, Help, Version, Refused } action = Action::Run;
  const char* record = nullptr;  // --record FILE or --record=FILE
};

Arguments parse_arguments(int argc, char** argv) {
  using Action = Arguments::Action;
  if (argc == 1) return {};
  const std::string_view argument = argv[1];
  if (argc == 2 && is_help(argument)) return {Action::Help};
  if (argc == 2 && argument == "--version") return {Action::Version};
  if (argc == 3 && argument == "--record") return {Action::Run, argv[2]};
  if (argc == 2 && argument.starts_with("--record=")) return {Action::Run, argv[1] + 9};
  if (argc == 2 && argument == "--record") {
    report({"option '--record' needs a file name (usage: " ACREWISE_USAGE ")"});
    return {Action::Refused};
  }
  // Name the first argument that is not accepted: after an option that is, that is
  // the extra one after it (and its file).
  const int known = is_help(argument) || argument == "--version" ? 1
                    : argument == "--record"                     ? 2
                    : argument.starts_with("--record=")          ? 1
                                                                 : 0;
  const char* unexpected = argv[1 + known];
  if (names_readable_file(unexpected)) {
    report({"unexpected argument '", unexpected,
            "' (usage: " ACREWISE_USAGE "; to answer from a file: acrewise < ", unexpected, ")"});
  } else {
    report({"unexpected argument '", unexpected, "' (usage: " ACREWISE_USAGE ")"});
  }
  return {Action::Refused};
}

}  // namespace

int main(int argc, char** argv) {
  set_up_platform();
  // In static storage: the console's buffers are larger than a small stack.
  static PlatformDevice device;

  const Arguments arguments = parse_arguments(argc, argv);
  switch (arguments.action) {
    case Arguments::Action::Run:
      break;
    case Arguments::Action::Help:
      return static_cast<int>(show(device, help_text));
    case Arguments::Action::Version:
      return static_cast<int>(show(device, "acrewise " ACREWISE_VERSION "\n"));
    case Arguments::Action::Refused:
      return static_cast<int>(ExitStatus::Usage);
  }

  static LineRecording recording;
  if (arguments.record != nullptr && !recording.open(arguments.record)) {
    report({"cannot record into '", arguments.record, "': ", recording.failure()});
    return static_cast<int>(ExitStatus::Usage);
  }
  static acrewise::console::Console console(device);
  if (arguments.record != nullptr) console.set_line_listener(&recording);
  const RunEnd run_end = acrewise::dialogue::run_dialogue(console);
  // The device names the causes once the run has ended.
  const acrewise::program::EndReport end =
      acrewise::program::end_report(run_end, device.read_failure(), device.write_failure());
  // A recording that cannot be written ends the run as output that cannot; its line
  // names the recording instead.
  const bool recording_failed = run_end == RunEnd::OutputFailed && recording.failed();
  for (std::size_t i = 0; i < end.line_count; ++i) {
    if (recording_failed && i + 1 == end.line_count) {
      report({"cannot write the recording '", arguments.record, "': ", recording.failure()});
    } else {
      report({end.lines[i].text, end.lines[i].cause});
    }
  }
  return static_cast<int>(end.status);
}
