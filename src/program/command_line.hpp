#pragma once
// The acrewise command line: what it asks for, or the line that refuses it, as plain
// data; main writes the line and exits. Also the texts of --help and --version.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace acrewise::program {

inline constexpr std::string_view usage = "acrewise [--help | --version | --record FILE]";

struct Arguments {
  enum class Action : std::uint8_t { Run, Help, Version, Refused };
  Action action = Action::Run;
  const char* record = nullptr;  // --record FILE or --record=FILE
  std::string refusal;           // for Refused: the line for standard error, without "acrewise: "
};

// Tells whether an argument names a file that can be read (not a directory): a
// refusal of such an argument says how to pipe it in instead.
using NamesFile = bool (*)(const char* path);

// `arguments` are those after the program's name.
Arguments parse_arguments(std::span<const char* const> arguments, NamesFile names_file);

// What --help writes; the manual is named as the platform has it.
std::string_view help_text();
// What --version writes.
std::string_view version_text();

}  // namespace acrewise::program
