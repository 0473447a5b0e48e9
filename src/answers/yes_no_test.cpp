/*
 * Feeds typed lines to ask_yes_no and pause_for_enter through an in-memory console and compares
 * both the reply and the exact bytes written. The limit passed to ask_yes_no is also its reply to
 * a line that matches no keyword below it. A read uses up the console's scripted input, so each
 * new case needs a console of its own.
 */
#include "answers/yes_no.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_device.hpp"

namespace acrewise::answers {
namespace {

struct Answer {
  std::string line;
  YesNoReply at_limit_4;
  YesNoReply at_limit_8;
};

TEST(AskYesNo, RepliesAtBothLimits) {
  using enum YesNoReply;
  const Answer answers[] = {
      {"y", Yes, Yes},
      {"Y", Yes, Yes},
      {"yes", Yes, Yes},
      {"   ,Yes", Yes, Yes},
      {"YOU", Yes, Yes},
      {"n", No, No},
      {"No thanks", No, No},
      {"    no", No, No},
      {"stop", Stop, Stop},
      {"Stop it", Stop, Stop},
      {"STOPPED", Stop, Stop},
      {"help", Help, Help},
      {"repeat", Help, Repeat},
      {"restart", Help, Restart},
      {"back", Help, Back},
      {"run", Help, Run},
      {"runaway", Help, Run},
      {"", Help, Run},
      {" , ,", Help, Run},
      {"maybe", Help, Run},
      {"opt", Help, Run},
      {"x", Help, Run},
      {"RE", Help, Run},
      {"HEL", Help, Run},
      {std::string(16, ' ') + "STOP", Stop, Stop},
      {std::string(17, ' ') + "STOP", Help, Run},  // only STO lies within the 20 characters
      {std::string(19, ',') + "n", No, No},
  };
  for (const Answer& answer : answers) {
    for (const YesNoReply limit : {Help, Run}) {
      SCOPED_TRACE(testing::Message()
                   << "'" << answer.line << "' with limit " << static_cast<int>(limit));
      // The line feed ends the answer normally; without it the read would add a CR LF of its own
      // and the output would no longer be a lone dot.
      console::MemoryConsole screen(answer.line + "\n");
      EXPECT_EQ(ask_yes_no(screen.console, limit),
                limit == Help ? answer.at_limit_4 : answer.at_limit_8);
      EXPECT_EQ(screen.output(), ".");  // the prompt only: nothing is refused with a message
    }
  }
}

TEST(AskYesNo, OptionsListKeywordsBelowTheLimit) {
  // The heading follows the dot directly, since a record after an answer starts where the typed
  // Enter left the cursor.
  const std::string options = ".Options: \r\n   (Y)ES\r\n   (N)O\r\n   STOP";
  {
    console::MemoryConsole screen("options\n");
    EXPECT_EQ(ask_yes_no(screen.console, YesNoReply::Help), YesNoReply::Help);
    EXPECT_EQ(screen.output(), options);
  }
  {
    console::MemoryConsole screen("OPTIONS\n");
    EXPECT_EQ(ask_yes_no(screen.console, YesNoReply::Run), YesNoReply::Run);
    EXPECT_EQ(screen.output(), options + "\r\n   HELP\r\n   REPEAT\r\n   RESTART\r\n   BACK");
  }
}

TEST(AskYesNo, EndOfInputGivesTheLimit) {
  console::MemoryConsole screen("");
  EXPECT_EQ(ask_yes_no(screen.console, YesNoReply::Run), YesNoReply::Run);
  // An empty line gives the limit too; this flag and the CR LF after the dot tell the end of input
  // from it.
  EXPECT_TRUE(screen.console.last_read_ended());
  EXPECT_EQ(screen.output(), ".\r\n");
}

TEST(PauseForEnter, WaitsForAnyLine) {
  console::MemoryConsole screen("anything\n");
  EXPECT_EQ(pause_for_enter(screen.console), PauseOutcome::Continued);
  // The script's one line is used up by now, so this call meets the end of input.
  EXPECT_EQ(pause_for_enter(screen.console), PauseOutcome::EndOfInput);
  const std::string text = std::string(47, ' ') + "Press ENTER key to continue ...";
  // The answer is typed on the line below the text; end of input stands in for its Enter.
  EXPECT_EQ(screen.output(), text + "\r\n" + text + "\r\n\r\n");
}

}  // namespace
}  // namespace acrewise::answers
