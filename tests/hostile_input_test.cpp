// Whole runs on input that no person types on purpose: huge lines, endless empty
// lines, NUL and high bytes, stray CR, Ctrl-Z in odd places, a missing last line
// feed, and answer files with CR LF line ends. The expected bytes are built from the
// screen texts of the start of a run and the rules of the line input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/run_dialogue.hpp"
#include "fuzz/run_checks.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise {
namespace {

using dialogue::RunEnd;
using test_support::first_difference;
using test_support::read_file;
using test_support::WholeRun;

// The start of every run, up to the prompt of the description offer.
const std::string offer =
    "ACREWISE - Estimates maximum cash rent that you can afford to pay"
    "\r\n\nDo you want a description of the ACREWISE program?"
    "\r\n.";
const std::string offer_again = "\r\n\nDo you want a description of the ACREWISE program?\r\n.";
const std::string banner =
    "\r\n\nACREWISE 1987 - This program is designed to assist farmers determine"
    "\r\nwhat they can afford to pay for cash rent.  Answers generated from this"
    "\r\nprogram are based on 1987 government program payments and the farmer's"
    "\r\nestimate of yields, commodity prices and variable production costs."
    "\r\nDeveloped by the Department of Agricultural Economics, State Extension Service."
    "\r\nProgrammed by the Farm Management Software Unit.";
const std::string q1 = "\r\n\nEnter total cropland ACRES to be rented.\r\n.";
const std::string q2 =
    "\r\n\nEnter the NUMBER of acres of summerfallow in the rotation each year."
    "\r\nInclude acres to be 'setaside' for the 1987 farm program.\r\n.";
const std::string invalid = "Incorrect or invalid data.\r\n.";
// The Enter that a line ended otherwise than by a line feed never typed.
const std::string stand_in_enter = "\r\n";
const std::string end_message = "End of ACREWISE\r\n";
const std::string end_of_input = stand_in_enter + end_message;
const std::string up_to_q1 = offer + banner + q1;

std::string repeated(const std::string& text, std::size_t times) {
  std::string all;
  all.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i)
    all += text;
  return all;
}

std::string high_bytes() {
  std::string bytes;
  for (int c = 0x80; c <= 0xff; ++c)
    bytes += static_cast<char>(c);
  return bytes;
}

WholeRun run(std::string_view input, std::size_t read_size) {
  return test_support::run_whole(input, {.read_size = read_size});
}

struct HostileCase {
  const char* name;
  std::string input;
  std::string output;
};

TEST(HostileInput, WholeRunsAnswerAsTheLineRulesSay) {
  const std::string mebibyte_of_x(std::size_t{1} << 20, 'X');
  const HostileCase cases[] = {
      // Lines of any length: the first 126 characters count, the rest of the line
      // is dropped, so the next answer is the next line.
      {"1 MiB line", "N\n150" + mebibyte_of_x + "\nSTOP\n", up_to_q1 + q2 + end_message},
      {"1 MiB line, Ctrl-Z in its dropped rest", "N\n150" + mebibyte_of_x + "\x1a\nSTOP\n",
       up_to_q1 + q2 + end_message},
      {"1 MiB line without a line feed", "N\n150" + mebibyte_of_x,
       up_to_q1 + stand_in_enter + q2 + end_of_input},
      {"100,000 empty lines at question 1", "N\n" + std::string(100000, '\n'),
       up_to_q1 + repeated(q1, 100000) + end_of_input},
      {"100,000 empty lines at the offer", std::string(100000, '\n'),
       offer + repeated(offer_again, 100000) + end_of_input},
      // NUL and bytes above 127 are characters like any other: no number, no word.
      {"NUL bytes at the offer", std::string("\0\0\0\nN\n", 6),
       offer + offer_again + banner + q1 + end_of_input},
      {"NUL bytes at question 1", std::string("N\n\0\0\0\n", 6), up_to_q1 + invalid + end_of_input},
      {"a number then NUL", std::string("N\n150\0\n", 7), up_to_q1 + q2 + end_of_input},
      {"bytes 0x80-0xFF at the offer", high_bytes() + "\nN\n",
       offer + offer_again + banner + q1 + end_of_input},
      {"bytes 0x80-0xFF at question 1", "N\n" + high_bytes() + "\n",
       up_to_q1 + invalid + end_of_input},
      {"a number then bytes 0x80-0xFF", "N\n150" + high_bytes() + "\n",
       up_to_q1 + q2 + end_of_input},
      // Only LF ends a line; a CR is dropped only right before it.
      {"CR without LF", "N\r150\r", offer + stand_in_enter + banner + q1 + end_of_input},
      {"CR inside a number line", "N\n150\r200\n", up_to_q1 + q2 + end_of_input},
      {"CR LF alone is an empty line", "N\n\r\n", up_to_q1 + q1 + end_of_input},
      {"a lone CR before CR LF", "N\n\r\r\n", up_to_q1 + invalid + end_of_input},
      // Ctrl-Z first in a line is the end of input; after characters it ends the line.
      {"Ctrl-Z at the very start", "\x1aN\n150\n", offer + end_of_input},
      {"Ctrl-Z at the start of a line",
       "N\n\x1a"
       "150\n",
       up_to_q1 + end_of_input},
      {"Ctrl-Z in the middle of the offer's answer", "N\x1a\n150\n",
       offer + stand_in_enter + banner + q1 + end_of_input},
      {"Ctrl-Z in the middle of a number line",
       "N\n150\x1a"
       "200\n",
       up_to_q1 + stand_in_enter + q2 + end_of_input},
      {"last line without a line feed", "N\n150", up_to_q1 + stand_in_enter + q2 + end_of_input},
  };
  for (const HostileCase& c : cases) {
    for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{1}}) {
      SCOPED_TRACE(testing::Message() << c.name << ", read in pieces of " << piece);
      const WholeRun outcome = run(c.input, piece);
      EXPECT_EQ(first_difference(outcome.output, c.output), "");
      EXPECT_EQ(outcome.end, RunEnd::Stopped);
    }
    EXPECT_EQ(fuzz::check_whole_run(c.input), "") << c.name;
  }
}

TEST(HostileInput, CtrlZAtThePauseEndsTheRunWithItsReport) {
  const std::string description_start =
      "\r\n\n     Renting land is a means of expanding the farm business.";
  const std::string pause_end =
      "\r\n                                               Press ENTER key to continue ...\r\n" +
      stand_in_enter + "End of input during a pause - ACREWISE stopped\r\n";
  for (const std::string input : {"Y\n\x1a\n", "Y\n\x1a",
                                  "Y\x1a"
                                  "\n\n"}) {
    SCOPED_TRACE(testing::Message() << "input " << testing::PrintToString(input));
    const WholeRun outcome = run(input, std::size_t{1} << 20);
    const std::string before = input[1] == '\x1a' ? offer + stand_in_enter : offer;
    EXPECT_EQ(outcome.output.substr(0, before.size() + description_start.size()),
              before + description_start);
    EXPECT_TRUE(outcome.output.ends_with(pause_end)) << first_difference(outcome.output, pause_end);
    EXPECT_EQ(outcome.end, RunEnd::InputEndedAtPause);
  }
}

// An answer file written on a system with CR LF line ends gives the same run.
TEST(HostileInput, CrLfAnswerFilesGiveTheSameRuns) {
  const auto inputs = test_support::files_in(ACREWISE_TRANSCRIPTS, ".in");
  ASSERT_FALSE(inputs.empty());
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.filename().string());
    const std::string lf = read_file(path);
    ASSERT_EQ(lf.find('\r'), std::string::npos);
    std::string crlf;
    for (const char c : lf)
      crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    auto base = path;
    const WholeRun outcome = run(crlf, 7);
    EXPECT_EQ(first_difference(outcome.output, read_file(base.replace_extension(".out"))), "");
    EXPECT_EQ(outcome.end, test_support::run_end_of_status(
                               std::stoi(read_file(base.replace_extension(".status")))));
  }
}

// The fuzz target's properties on the transcripts' inputs and on every input the
// fuzzer once broke them with.
TEST(RunChecks, HoldForTranscriptsAndKeptRegressions) {
  std::vector<std::filesystem::path> inputs = test_support::files_in(ACREWISE_TRANSCRIPTS, ".in");
  const auto regressions = test_support::files_in(ACREWISE_FUZZ_REGRESSIONS, ".in");
  inputs.insert(inputs.end(), regressions.begin(), regressions.end());
  for (const auto& path : inputs) {
    EXPECT_EQ(fuzz::check_whole_run(read_file(path)), "") << path;
    EXPECT_EQ(fuzz::check_records(read_file(path)), "") << path;
  }
}

}  // namespace
}  // namespace acrewise
