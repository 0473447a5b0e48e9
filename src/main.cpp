// ACREWISE: estimates the most cash rent a farm operator can afford to bid for a
// tract of cropland, from answers typed at the console or piped in from a file.
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string_view>

#include "console/console.hpp"
#include "console/stdio_device.hpp"
#include "dialogue/run_dialogue.hpp"

namespace {

using acrewise::dialogue::ExitStatus;

void print(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t done = ::write(fd, text.data(), text.size());
    if (done <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(done));
  }
}

constexpr std::string_view help_text =
    "Usage: acrewise [--help | --version]\n"
    "Estimates the maximum cash rent that you can afford to pay for a tract of\n"
    "cropland. The program asks its questions on the console and reads one answer\n"
    "per line; an answer file can be piped in: acrewise < answers.txt\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the program's version and exit\n"
    "\n"
    "Exit status: 0 after the end message, 1 when the input ends at a pause,\n"
    "2 for a usage error, 3 when the output cannot be written.\n"
    "The manual page acrewise(1) describes the questions and the commands.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view argument = argv[1];
    if (argc == 2 && argument == "--help") {
      print(STDOUT_FILENO, help_text);
      return static_cast<int>(ExitStatus::Success);
    }
    if (argc == 2 && argument == "--version") {
      print(STDOUT_FILENO, "acrewise " ACREWISE_VERSION "\n");
      return static_cast<int>(ExitStatus::Success);
    }
    // Name the first argument that is not accepted: with --help or --version
    // first, that is the extra one after it.
    const bool known = argument == "--help" || argument == "--version";
    print(STDERR_FILENO, "acrewise: unexpected argument '");
    print(STDERR_FILENO, known ? argv[2] : argv[1]);
    print(STDERR_FILENO, "' (usage: acrewise [--help | --version])\n");
    return static_cast<int>(ExitStatus::Usage);
  }

  // A closed pipe must become a failed write that ends the run with a message.
  std::signal(SIGPIPE, SIG_IGN);
  acrewise::console::StdioDevice device;
  acrewise::console::Console console(device);
  ExitStatus status = acrewise::dialogue::run_dialogue(console);
  console.flush();
  if (console.output_failed()) {
    print(STDERR_FILENO, "acrewise: cannot write the output: ");
    print(STDERR_FILENO, std::strerror(device.write_error()));
    print(STDERR_FILENO, "\n");
    status = ExitStatus::OutputError;
  }
  return static_cast<int>(status);
}
