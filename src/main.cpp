// ACREWISE: estimates the most cash rent a farm operator can afford to bid for a
// tract of cropland, from answers typed at the console or piped in from a file.
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <string_view>

#include "console/console.hpp"
#include "console/line_recording.hpp"
#include "dialogue/run_dialogue.hpp"
#include "program/command_line.hpp"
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
using acrewise::program::Arguments;
using acrewise::program::ExitStatus;

#ifdef _WIN32
using PlatformDevice = acrewise::console::WindowsDevice;

// The C runtime's text mode would turn each LF of the messages on standard error into
// CR LF; the console device itself bypasses the runtime.
void set_up_platform() {
  _setmode(STDIN_FILENO, _O_BINARY);
  _setmode(STDOUT_FILENO, _O_BINARY);
  _setmode(STDERR_FILENO, _O_BINARY);
}
#else
using PlatformDevice = acrewise::console::StdioDevice;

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

// An answer file given as an argument instead of on standard input.
bool names_readable_file(const char* path) {
  struct stat status {};
  return ::stat(path, &status) == 0 && !S_ISDIR(status.st_mode) && ::access(path, R_OK) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  set_up_platform();
  // In static storage: the console's buffers are larger than a small stack.
  static PlatformDevice device;

  const Arguments arguments = acrewise::program::parse_arguments(
      {argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)}, names_readable_file);
  switch (arguments.action) {
    case Arguments::Action::Run:
      break;
    case Arguments::Action::Help:
      return static_cast<int>(show(device, acrewise::program::help_text()));
    case Arguments::Action::Version:
      return static_cast<int>(show(device, acrewise::program::version_text()));
    case Arguments::Action::Refused:
      report({arguments.refusal});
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
