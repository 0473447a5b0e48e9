#include "program/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace acrewise::program {
namespace {

using Action = Arguments::Action;

// "answers.txt" is the one argument that names a readable file.
bool names_answers(const char* path) {
  return std::string_view(path) == "answers.txt";
}

constexpr std::string_view usage_tail = " (usage: acrewise [--help | --version | --record FILE])";

TEST(ParseArguments, EachArgumentList) {
  struct Case {
    std::vector<const char*> arguments;
    Action action;
    const char* record;
    std::string refusal;
  };
  const std::string unexpected = "unexpected argument '";
  const Case cases[] = {
      {{}, Action::Run, nullptr, ""},
      {{"--help"}, Action::Help, nullptr, ""},
      {{"-h"}, Action::Help, nullptr, ""},
      {{"--version"}, Action::Version, nullptr, ""},
      {{"--record", "out.txt"}, Action::Run, "out.txt", ""},
      {{"--record=out.txt"}, Action::Run, "out.txt", ""},
      {{"--record="}, Action::Run, "", ""},
      // A negative-looking or option-looking file name is still the file.
      {{"--record", "--help"}, Action::Run, "--help", ""},
      {{"--record"},
       Action::Refused,
       nullptr,
       "option '--record' needs a file name" + std::string(usage_tail)},
      {{"--bogus"}, Action::Refused, nullptr, unexpected + "--bogus'" + std::string(usage_tail)},
      {{""}, Action::Refused, nullptr, unexpected + "'" + std::string(usage_tail)},
      // Options are matched exactly, in case as written.
      {{"--HELP"}, Action::Refused, nullptr, unexpected + "--HELP'" + std::string(usage_tail)},
      {{"-help"}, Action::Refused, nullptr, unexpected + "-help'" + std::string(usage_tail)},
      {{"--RECORD=x"},
       Action::Refused,
       nullptr,
       unexpected + "--RECORD=x'" + std::string(usage_tail)},
      // After an option that is accepted, the extra argument is the one named.
      {{"--help", "--version"},
       Action::Refused,
       nullptr,
       unexpected + "--version'" + std::string(usage_tail)},
      {{"-h", "extra"}, Action::Refused, nullptr, unexpected + "extra'" + std::string(usage_tail)},
      {{"--record", "out.txt", "more"},
       Action::Refused,
       nullptr,
       unexpected + "more'" + std::string(usage_tail)},
      {{"--record=out.txt", "more"},
       Action::Refused,
       nullptr,
       unexpected + "more'" + std::string(usage_tail)},
      // An answer file named instead of piped in: the line says how to pipe it.
      {{"answers.txt"},
       Action::Refused,
       nullptr,
       unexpected + "answers.txt' (usage: acrewise [--help | --version | --record FILE]; to answer "
                    "from a file: acrewise < answers.txt)"},
      {{"--version", "answers.txt"},
       Action::Refused,
       nullptr,
       unexpected + "answers.txt' (usage: acrewise [--help | --version | --record FILE]; to answer "
                    "from a file: acrewise < answers.txt)"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char* argument : c.arguments)
      shown += std::string(" '") + argument + "'";
    SCOPED_TRACE("acrewise" + shown);
    const Arguments parsed = parse_arguments(c.arguments, names_answers);
    EXPECT_EQ(parsed.action, c.action);
    if (c.record == nullptr) {
      EXPECT_EQ(parsed.record, nullptr);
    } else {
      ASSERT_NE(parsed.record, nullptr);
      EXPECT_STREQ(parsed.record, c.record);
    }
    EXPECT_EQ(parsed.refusal, c.refusal);
  }
}

// The usage line of --help is the one that refusals quote.
TEST(HelpText, BeginsWithTheUsageLineAndEndsALine) {
  EXPECT_TRUE(help_text().starts_with("Usage: " + std::string(usage) + "\n"));
  EXPECT_TRUE(help_text().ends_with("the commands.\n"));
  EXPECT_EQ(version_text(), "acrewise " ACREWISE_VERSION "\n");
}

}  // namespace
}  // namespace acrewise::program
