#include "whatif/check/check.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.hpp"

namespace acrewise::whatif {
namespace {

// The worked example, one answer a line:
//   1 N   2 160   3 10   4 100 30 3.50 40 WHEAT   5 50 50 2.00 35 BARLEY   6 STOP
//   7 32 (wheat's program yield)   8 45 10 (barley's)   9 Y   10 5000   11 20 5
//   12 12 (interest)   13 LIST   14 (the Enter of its pause)   15 RUN   16 LONG   17 STOP
std::vector<std::string> worked_lines() {
  const std::string text =
      test_support::read_file(std::filesystem::path(ACREWISE_TRANSCRIPTS) / "example_worked.in");
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

// The worked example with line `number` (from 1) replaced by `text`.
std::string worked_with(std::size_t number, const std::string& text) {
  return test_support::with_line(joined(worked_lines()), number, text);
}

// The worked example up to its interest rate (line 12), then `more`.
std::string worked_then(const std::vector<std::string>& more) {
  std::vector<std::string> lines = worked_lines();
  lines.resize(12);
  lines.insert(lines.end(), more.begin(), more.end());
  return joined(lines);
}

std::vector<Finding> checked(const std::string& answers, bool* computed = nullptr) {
  dialogue::Replayer replayer;
  std::vector<Finding> findings;
  const dialogue::Replay& replay = check_answers(replayer, answers, findings);
  if (computed != nullptr) *computed = replay.computed;
  return findings;
}

std::string shown(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings)
    text +=
        std::to_string(f.line) + ": " + std::string(kind_name(f.kind)) + ": " + f.message + "\n";
  return text;
}

constexpr std::string_view barley_refuses_32 =
    "'32' at Q4 farm programs: \"Invalid entry.  Please retype from the beginning.\"";
constexpr std::string_view after_change = " came after the last computation of the rent bid: ";
constexpr std::string_view leave_with_stop =
    " not include it (leave the change menu with STOP, not BACK, to compute them)";

// Each answer file with the findings that the dialogue's rules give for it, worked by
// hand: which question reads each line, what its reader takes, where the rest goes.
TEST(CheckAnswers, FindsWhereTheDialogueTookALineOtherwise) {
  const std::string s_after = std::string(after_change);
  const std::string s_stop = std::string(leave_with_stop);
  struct Case {
    const char* what;
    std::string answers;
    bool computed;
    std::vector<Finding> findings;
  };
  const std::vector<Case> cases = {
      {"the worked example as it is", joined(worked_lines()), true, {}},
      // One number wanted: the comma ends it, the rest of the line is not looked at.
      {"5,000 for the machinery",
       worked_with(10, "5,000"),
       true,
       {{10, FindingKind::Ignored, "'5,000' was read as 5; ',000' was ignored"}}},
      // 100 30 3 50 are the four numbers, "40 WHEAT" the name, so no wheat is asked
      // about; barley's question then wants two numbers of the line "32".
      {"3,50 for the wheat price",
       worked_with(4, "100 30 3,50 40 WHEAT"),
       true,
       {{4, FindingKind::Comma, "'3,50' was read as 3 and 50"},
        {4, FindingKind::CropKind,
         "'40 WHEAT' begins with a digit: it is taken as other crops (a number after the four "
         "is part of the name)"},
        {7, FindingKind::Refused, std::string(barley_refuses_32)}}},
      {"WINTER WHEAT",
       worked_with(4, "100 30 3.50 40 WINTER WHEAT"),
       true,
       {{4, FindingKind::CropKind,
         "'WINTER WHEAT' is taken as other crops, not wheat (a crop's kind comes from the "
         "first two letters of its name)"},
        {7, FindingKind::Refused, std::string(barley_refuses_32)}}},
      // An arrow key: ESC [ A after the 12 of the interest rate.
      {"12 and an escape sequence",
       worked_with(12, "12\x1b[A"),
       true,
       {{12, FindingKind::Ignored, "'12\\x1b[A' was read as 12; '\\x1b[A' was ignored"},
        {12, FindingKind::Control,
         "an escape at column 3, taken as an ordinary character, not as a blank"}}},
      // The tab is no separator: the name starts with it, and its kind is other crops;
      // wheat takes 32, and "45 10" is no answer to the yes/no question that follows.
      {"a tab in a crop line",
       worked_with(5, "50 50 2.00 35\tBARLEY"),
       true,
       {{5, FindingKind::CropKind,
         "'\\tBARLEY' is taken as other crops, not barley (a crop's kind comes from the first "
         "two letters of its name)"},
        {5, FindingKind::Control,
         "a tab at column 14, taken as an ordinary character, not as a blank"},
        {8, FindingKind::Refused,
         "'45 10' at Q5 yes/no question is no answer it knows: the question was asked again"}}},
      // 30 is above the interest rate's 25, and question 6 then reads every line that
      // follows: LIST and LONG are no keywords, RUN is not offered, STOP ends the run.
      {"a refused interest rate",
       worked_with(12, "30"),
       false,
       {{12, FindingKind::Refused,
         "'30' at Q6 interest rate: \"Limits for variable 1: .0000 - 25.0000  Please reenter "
         "the previous line of data.\""},
        {13, FindingKind::Refused, "'LIST' at Q6 interest rate: \"Incorrect or invalid data.\""},
        {15, FindingKind::Refused,
         "'RUN' at Q6 interest rate: \"That option is not available. Please enter data as "
         "requested.\""},
        {16, FindingKind::Refused, "'LONG' at Q6 interest rate: \"Incorrect or invalid data.\""}}},
      // The operator's rate 20 (line 15) is stored, BACK leaves without a computation,
      // and RUN's report (its LONG on line 18) shows the figures made with 15.
      {"a change left with BACK",
       worked_then({"CHANGE", "7", "20", "BACK", "RUN", "LONG", "STOP"}),
       true,
       {{15, FindingKind::Uncomputed,
         "'20' at Q7 operator labor rate" + s_after +
             "the report at line 18 and the figures at the end of the run do" + s_stop}}},
      {"the input ending in the change menu",
       worked_then({"CHANGE", "7", "20"}),
       true,
       {{15, FindingKind::Uncomputed,
         "'20' at Q7 operator labor rate" + s_after + "the figures at the end of the run do" +
             s_stop}}},
      {"a change left with STOP, and a value changed back",
       worked_then({"CHANGE", "7", "20", "STOP", "CHANGE", "6", "9", "6", "12", "BACK", "STOP"}),
       true,
       {}},
      // Without the empty line the pause of LIST takes RUN, and LONG reaches the menu.
      {"no Enter for the pause",
       worked_then({"LIST", "RUN", "LONG", "STOP"}),
       true,
       {{14, FindingKind::Ignored,
         "'RUN' answers the pause \"Press ENTER key to continue ...\" and was ignored"},
        {15, FindingKind::Refused,
         "'LONG' at command menu is no word it knows: the question was asked again"}}},
      {"a name of more than 20 characters",
       worked_with(4, "100 30 3.50 40 WHEAT HARD RED SPRING"),
       true,
       {{4, FindingKind::Ignored,
         "'WHEAT HARD RED SPRING' was read as the name 'WHEAT HARD RED SPRIN'; 'G' was "
         "ignored"}}},
      // Five blanks in front make a line empty for the numeric reader, and no answer
      // for the menu word reader.
      {"five blanks before a question number",
       worked_then({"CHANGE", "     7", "STOP", "STOP"}),
       true,
       {{14, FindingKind::Refused,
         "'7' at change menu is taken as an empty line, its first five columns being blank: "
         "the question was asked again"}}},
      {"five blanks before a command",
       worked_with(15, "     RUN"),
       true,
       {{15, FindingKind::Refused,
         "'RUN' at command menu: an answer must begin within the first five columns, and the "
         "question was asked again"},
        {16, FindingKind::Refused,
         "'LONG' at command menu is no word it knows: the question was asked again"}}},
      {"answers after the end of the run",
       joined(worked_lines()) + "RUN\nLONG\n",
       true,
       {{18, FindingKind::Ignored,
         "the run ended at line 17: this line and the 1 after it are "
         "never read"}}},
  };
  for (const Case& c : cases) {
    bool computed = false;
    const std::vector<Finding> findings = checked(c.answers, &computed);
    EXPECT_EQ(shown(findings), shown(c.findings)) << c.what;
    EXPECT_EQ(computed, c.computed) << c.what;
  }
}

// The operator's rate 20 picked at line 14 and stored at line 15: STOP at the change
// menu computes, BACK does not, RUN reports the last computation, and the answer is
// uncomputed only when no later computation takes it in.
TEST(CheckAnswers, AnAnswerIsUncomputedOnlyWhenNoLaterComputationIncludesIt) {
  const std::string stored = "'20' at Q7 operator labor rate" + std::string(after_change);
  const std::string s_stop = std::string(leave_with_stop);
  struct Case {
    std::vector<std::string> after_interest;  // from line 13
    std::vector<Finding> findings;
  };
  const std::vector<Case> cases = {
      {{"CHANGE", "7", "20", "STOP", "STOP"}, {}},
      {{"CHANGE", "7", "20", "STOP", "RUN", "S", "STOP"}, {}},
      // The STOP at line 20 computes again, so the report at line 18 is the only one
      // without the change, and the figures at the end have it.
      {{"CHANGE", "7", "20", "BACK", "RUN", "S", "CHANGE", "STOP", "STOP"}, {}},
      {{"CHANGE", "7", "20", "BACK", "CHANGE", "STOP", "RUN", "S", "STOP"}, {}},
      // Question 5 picked from the change menu clears its answers before it asks.
      {{"CHANGE", "5", "N", "BACK", "RUN", "S", "CHANGE", "STOP", "STOP"}, {}},
      {{"CHANGE", "7", "20", "BACK", "STOP"},
       {{15, FindingKind::Uncomputed, stored + "the figures at the end of the run do" + s_stop}}},
      {{"CHANGE", "7", "20", "BACK", "RUN", "S", "STOP"},
       {{15, FindingKind::Uncomputed,
         stored + "the report at line 18 and the figures at the end of the run do" + s_stop}}},
      {{"CHANGE", "7", "20", "BACK", "RUN", "S", "RUN", "L", "STOP"},
       {{15, FindingKind::Uncomputed,
         stored + "the reports at lines 18 and 20 and the figures at the end of the run do" +
             s_stop}}},
      // A second visit left with BACK computes nothing either.
      {{"CHANGE", "7", "20", "BACK", "CHANGE", "BACK", "RUN", "S", "STOP"},
       {{15, FindingKind::Uncomputed,
         stored + "the report at line 20 and the figures at the end of the run do" + s_stop}}},
      // Computed once, then changed again and left with BACK: the second answer is the
      // one missing.
      {{"CHANGE", "7", "30", "STOP", "RUN", "S", "CHANGE", "7", "20", "BACK", "STOP"},
       {{21, FindingKind::Uncomputed,
         "'20' at Q7 operator labor rate" + std::string(after_change) +
             "the figures at the end of the run do" + s_stop}}},
      // Taken back before the end, but a report was made while it stood.
      {{"CHANGE", "7", "20", "BACK", "RUN", "S", "CHANGE", "7", "15", "BACK", "STOP"},
       {{15, FindingKind::Uncomputed, stored + "the report at line 18 does" + s_stop}}},
      {{"CHANGE", "7", "20", "BACK", "CHANGE", "7", "15", "BACK", "RUN", "S", "STOP"}, {}},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& line : c.after_interest)
      what += line + " ";
    EXPECT_EQ(shown(checked(worked_then(c.after_interest))), shown(c.findings)) << what;
  }
}

TEST(AnswerNotes, LinesCountedOnceAndTheFirstThreeWorded) {
  const std::vector<Finding> findings{{2, FindingKind::Comma, "a"},
                                      {2, FindingKind::Ignored, "b"},
                                      {7, FindingKind::Control, "c"},
                                      {9, FindingKind::Refused, "d"}};
  const AnswerNotes notes = answer_notes(findings);
  EXPECT_EQ(notes.lines, 3u);
  EXPECT_EQ(notes.first,
            (std::vector<std::string>{"2: comma: a", "2: ignored: b", "7: control: c"}));
  EXPECT_TRUE(notes.more);
  const AnswerNotes one = answer_notes(std::span(findings).first(1));
  EXPECT_EQ(one.lines, 1u);
  EXPECT_FALSE(one.more);
  EXPECT_EQ(answer_notes({}).lines, 0u);
}

}  // namespace
}  // namespace acrewise::whatif
