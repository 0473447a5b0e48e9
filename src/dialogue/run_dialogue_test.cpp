/*
 * These tests feed whole runs from memory and compare the screens written, character for
 * character. The first checks the last screen after STOP, or after a keyword the question refuses
 * or obeys, and the second checks how the interest rate is read by finding it in the LIST output.
 * Typed answers do not appear in the output, so an end message follows straight after the dot of
 * the last prompt.
 */
#include "dialogue/run_dialogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_support.hpp"

namespace acrewise::dialogue {
namespace {

using test_support::lines;
using test_support::run_whole;

// Where each kind of question leads on STOP and on keywords it does not offer: the
// last screen of the run, exactly.
struct FlowCase {
  // Names the case in a failure, through SCOPED_TRACE.
  const char* name;
  std::string input;
  std::string tail;
};

TEST(RunDialogue, StopAndRefusedKeywordsAtEachKindOfQuestion) {
  const std::string end = "End of ACREWISE\r\n";
  // One crop on 10 of 100 acres stays within the total, so no acreage confirmation comes up, and
  // the STOP closes the crop list. The next answer goes to the wheat program question.
  const std::string wheat_plan = lines({"N", "100", "0", "10 30 3 40 WHEAT", "STOP"});
  // The acreage confirmation needs more crop acres than cropland, hence 20 acres typed against 10.
  // Where a question is asked twice, the tail reaches back far enough to show what came between.
  const FlowCase cases[] = {
      {"STOP at question 2", lines({"N", "100", "STOP"}),
       "Include acres to be 'setaside' for the 1987 farm program.\r\n." + end},
      {"STOP closes an empty crop list", lines({"N", "100", "0", "STOP", "STOP"}),
       "    (Enter STOP when all crops have been entered)\r\n.\r\n\n"
       "Notice:  You have not entered any crops.\r\n\n"
       "Will renting the land in question require you to purchase additional machinery\r\n"
       "and/or hire additional labor?\r\n." +
           end},
      {"STOP at the acreage confirmation", lines({"N", "10", "0", "20 1 1 1 X", "STOP", "STOP"}),
       "..Your entered ACREAGE of    20.00 for crops and summerfallow is greater than\r\n"
       "  your total cropland ACREAGE of    10.00 .  Is this correct?\r\n." +
           end},
      {"STOP at the wheat question", wheat_plan + lines({"STOP"}),
       "\r\n\nIf the land is in the 1987 Wheat Program, enter your ASCS wheat YIELD/ACRE.\r\n." +
           end},
      {"REPEAT at the wheat question asks it again", wheat_plan + lines({"REPEAT", "STOP"}),
       "YIELD/ACRE.\r\n.\r\n\nIf the land is in the 1987 Wheat Program, enter your ASCS wheat YIELD/ACRE.\r\n." +
           end},
      {"STOP at the machinery amount", wheat_plan + lines({"30", "Y", "STOP"}),
       "to be purchased.\r\n." + end},
      {"STOP at the hired labor", wheat_plan + lines({"30", "Y", "0", "STOP"}),
       "            (2)  COST per hour.\r\n." + end},
      {"STOP at question 6", wheat_plan + lines({"30", "N", "STOP"}),
       "Enter your INTEREST RATE on borrowed operating capital.\r\n." + end},
      {"RUN is offered nowhere", lines({"N", "RUN", "STOP"}),
       "Enter total cropland ACRES to be rented.\r\n."
       "That option is not available. Please enter data as requested.\r\n." +
           end},
      {"RESTART at the machinery question writes the banner, not the title",
       wheat_plan + lines({"30", "RESTART", "STOP"}),
       "and/or hire additional labor?\r\n.\r\n\n"
       "ACREWISE 1987 - This program is designed to assist farmers determine\r\n"
       "what they can afford to pay for cash rent.  Answers generated from this\r\n"
       "program are based on 1987 government program payments and the farmer's\r\n"
       "estimate of yields, commodity prices and variable production costs.\r\n"
       "Developed by the Department of Agricultural Economics, State Extension Service.\r\n"
       "Programmed by the Farm Management Software Unit.\r\n\nEnter total cropland ACRES to be rented.\r\n." +
           end},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const test_support::WholeRun run = run_whole(c.input);
    EXPECT_EQ(run.end, RunEnd::Stopped);
    // Guards the subtraction below: with output shorter than the tail it would wrap round to a
    // huge position and substr would throw.
    ASSERT_GE(run.output.size(), c.tail.size());
    EXPECT_EQ(run.output.substr(run.output.size() - c.tail.size()), c.tail);
    EXPECT_EQ(run.output.find("ACREWISE - Estimates"), 0u);
    // The title may appear only at position 0. Searching again from 1 proves that RESTART goes
    // back to the banner without writing the title a second time.
    EXPECT_EQ(run.output.find("ACREWISE - Estimates", 1), std::string::npos);
  }
}

TEST(RunDialogue, InterestBelowOneIsAFraction) {
  // The shortest way to the interest question: no description, 100 acres, no fallow, an empty crop
  // list and no machinery or labor.
  const std::string first_pass = lines({"N", "100", "0", "STOP", "N"});
  // A rate below 1 is multiplied by 100, so .105 shows as 10.50, while 1 is the boundary and stays
  // 1 percent.
  for (const auto& [typed, shown] : {std::pair{"0.09", " 9.00 %"}, std::pair{"9", " 9.00 %"},
                                     std::pair{"1", " 1.00 %"}, std::pair{".105", "10.50 %"}}) {
    SCOPED_TRACE(typed);
    // The empty line answers the pause that LIST makes after item 6.
    const test_support::WholeRun run = run_whole(first_pass + lines({typed, "LIST", "", "STOP"}));
    // The 35 spaces are the 35X of the listing's format, and the leading space in " 9.00" comes
    // from its five-character field.
    EXPECT_NE(run.output.find(std::string(" 6.   Interest Rate") + std::string(35, ' ') + shown),
              std::string::npos);
  }
}

}  // namespace
}  // namespace acrewise::dialogue
