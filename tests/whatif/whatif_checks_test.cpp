#include "fuzz/whatif_checks.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.hpp"

namespace acrewise::fuzz {
namespace {

using test_support::read_file;

// The what-if fuzz target's properties on the answer files of the tests, the
// examples and every input the fuzzers once broke a property with.
TEST(WhatIfChecks, HoldForTheTranscriptsExamplesAndKeptRegressions) {
  std::vector<std::filesystem::path> inputs = test_support::files_in(ACREWISE_TRANSCRIPTS, ".in");
  for (const auto& more : {test_support::files_in(ACREWISE_EXAMPLES, ".txt"),
                           test_support::files_in(ACREWISE_FUZZ_REGRESSIONS, ".in")})
    inputs.insert(inputs.end(), more.begin(), more.end());
  ASSERT_GT(inputs.size(), 2u);
  for (const auto& path : inputs)
    EXPECT_EQ(check_what_if(read_file(path)), "") << path;
}

// The worked example cut short after every byte: each prefix is another run, most
// of them ending before the computation or in the middle of an answer.
TEST(WhatIfChecks, HoldForEveryPrefixOfTheWorkedExample) {
  const std::string worked = read_file(std::filesystem::path(ACREWISE_EXAMPLES) / "worked.txt");
  ASSERT_FALSE(worked.empty());
  for (std::size_t size = 0; size <= worked.size(); ++size)
    EXPECT_EQ(check_what_if(worked.substr(0, size)), "") << "the first " << size << " bytes";
}

// Answer files as people mistype and paste them: each is the worked example with one
// thing changed, so that its replay still reaches a computation or nearly does.
TEST(WhatIfChecks, HoldForMistypedAnswerFiles) {
  const std::string worked = read_file(std::filesystem::path(ACREWISE_EXAMPLES) / "worked.txt");
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = worked;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  std::string crlf;
  for (const char c : worked)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const struct {
    const char* name;
    std::string input;
  } cases[] = {
      {"CR LF line ends", crlf},
      {"a thousands comma", replaced("5000", "5,000")},
      {"a tab pasted into a crop name", replaced("WHEAT", "WH\tEAT")},
      {"an arrow key after a number", replaced("160", "160\x1b[A")},
      {"bytes that are not ASCII in a name", replaced("BARLEY", "BARL\xc3\xa9Y\xff")},
      {"Ctrl-Z in the middle of the plan", replaced("BARLEY", "BAR\x1aLEY")},
      {"a price of 0", replaced("3.50", "0")},
      {"the largest numbers the questions take",
       replaced("100 30 3.50 40", "99999 99999 99999 99999")},
      {"a line far beyond the longest line", replaced("WHEAT", "WHEAT" + std::string(5000, 'X'))},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_what_if(c.input), "") << c.name;
}

}  // namespace
}  // namespace acrewise::fuzz
