/*
 * Turns the argument list into an action or a refusal line without printing or opening anything
 * itself; the one question about files goes to the caller's names_file. The accepted forms are
 * tried first, by count and by exact word, and what is left falls through to a refusal that picks
 * the argument to name.
 */
#include "program/command_line.hpp"

#include <utility>

namespace acrewise::program {
namespace {

// A macro, since only literals join with the literals beside them; `usage` in the header is a
// second copy, which the static_assert below keeps equal.
#define ACREWISE_USAGE "acrewise [--help | --version | --record FILE]"

#ifdef _WIN32
// The zip has the manual as text beside the program.
#define ACREWISE_MANUAL_LINE                                                    \
  "The manual, acrewise.txt beside acrewise.exe, describes the questions and\n" \
  "the commands.\n"
#else
#define ACREWISE_MANUAL_LINE \
  "The manual page acrewise(1) describes the questions and the commands.\n"
#endif

constexpr std::string_view help =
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

static_assert(usage == ACREWISE_USAGE);

bool is_help(std::string_view argument) {
  return argument == "--help" || argument == "-h";
}

// The result keeps the caller's pointer in `record`, so the argument's text must outlive it.
Arguments accepted(Arguments::Action action, const char* record = nullptr) {
  return {action, record, {}};
}

Arguments refused(std::string line) {
  return {Arguments::Action::Refused, nullptr, std::move(line)};
}

}  // namespace

Arguments parse_arguments(std::span<const char* const> arguments, NamesFile names_file) {
  using Action = Arguments::Action;
  // Also guards arguments[0] below, which an empty list does not have.
  if (arguments.empty()) return accepted(Action::Run);
  const std::string_view first = arguments[0];
  const std::size_t count = arguments.size();
  if (count == 1 && is_help(first)) return accepted(Action::Help);
  if (count == 1 && first == "--version") return accepted(Action::Version);
  if (count == 2 && first == "--record") return accepted(Action::Run, arguments[1]);
  // 9 is the length of "--record=", so "--record=out.txt" gives "out.txt", and "--record=" alone
  // gives an empty name, not null.
  if (count == 1 && first.starts_with("--record=")) return accepted(Action::Run, arguments[0] + 9);
  // Must come before `known` is worked out: that would be 2 here and index past the one argument.
  if (count == 1 && first == "--record")
    return refused("option '--record' needs a file name (usage: " ACREWISE_USAGE ")");
  // Name the first argument that is not accepted: after an option that is, that is
  // the extra one after it (and its file).
  const std::size_t known = is_help(first) || first == "--version" ? 1
                            : first == "--record"                  ? 2
                            : first.starts_with("--record=")       ? 1
                                                                   : 0;
  // `known` is below `count` here, as the shorter lists have returned: "--record out.txt more"
  // names index 2 of 3, "--help --version" index 1 of 2, "--bogus" index 0 of 1.
  const std::string unexpected = arguments[known];
  std::string line = "unexpected argument '" + unexpected + "' (usage: " ACREWISE_USAGE;
  if (names_file(arguments[known])) line += "; to answer from a file: acrewise < " + unexpected;
  return refused(line + ")");
}

std::string_view help_text() {
  return help;
}

std::string_view version_text() {
  return "acrewise " ACREWISE_VERSION "\n";
}

}  // namespace acrewise::program
