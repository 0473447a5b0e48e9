/*
 * Checks the keyword step of the answer reader from the option mask up to the written messages.
 * The first tests take the two building blocks alone: the mask arithmetic, then option_available
 * with hand-made masks. The later ones call match_keyword on an 80-column line and look at three
 * results: the outcome, the text left in the line after folding, and the exact console output. A
 * fresh in-memory screen is made for each case, so the output compared comes from that case alone.
 */
#include "answers/keywords.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory_device.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise::answers {
namespace {

using Screen = console::MemoryConsole;

using test_support::reply_line;

// The view points into the caller's line, so it must not outlive it. It spans the full line,
// trailing blanks included.
std::string_view line_text(const ReplyLine& line) {
  return {line.data(), line.size()};
}

TEST(AvailabilityMask, DigitsOfTheOptionMask) {
  struct Case {
    std::int32_t option_mask;
    std::int32_t availability;
  };
  // Example: 1011 has units and tens digits of 1 and a hundreds digit of 0, giving 10111 + 1000 +
  // 100000 = 111111; its thousands digit plays no part. For -11 both remainders are -1, which is
  // still non-zero, so the result is the same.
  const std::vector<Case> cases = {
      {11, 111111},
      {1, 11111},
      {10, 110111},
      {0, 10111},
      {100, 10010111},
      {111, 10111111},
      {5, 11111},
      {90, 110111},
      {1011, 111111},
      {1000, 10111},
      {-11, 111111},
      {-1, 11111},
      {-10, 110111},
      {-100, 10010111},
      // Both ends of the range: 2147483647 and -2147483648 end in 647 and 648.
      {INT32_MAX, 10111111},
      {INT32_MIN, 10111111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option_mask);
    EXPECT_EQ(availability_mask(c.option_mask), c.availability);
  }
}

// Calls option_available directly with an option instead of a typed word. This is how HELP2 gets
// covered, since typing it matches HELP first.
TEST(OptionAvailable, CodeIsPositionPlusOne) {
  struct Case {
    ReplyOption option;
    std::int32_t availability;
    KeywordKind kind;
    ReplyCode reply;
  };
  // The option's position picks the decimal digit, counted from the units. BACK is sixth: 11111
  // has no sixth digit, so it reads 0 and is refused. HELP2 is seventh, so it needs 1111111, and
  // RUN is eighth, so 10000000 offers it alone.
  const std::vector<Case> cases = {
      {ReplyOption::Help, 111111, KeywordKind::Matched, ReplyCode::Help},
      {ReplyOption::Stop, 111111, KeywordKind::Matched, ReplyCode::Stop},
      {ReplyOption::Repeat, 111111, KeywordKind::Matched, ReplyCode::Repeat},
      {ReplyOption::Restart, 111111, KeywordKind::Matched, ReplyCode::Restart},
      {ReplyOption::Back, 111111, KeywordKind::Matched, ReplyCode::Back},
      {ReplyOption::Help2, 1111111, KeywordKind::Matched, ReplyCode::Help2},
      {ReplyOption::Run, 10000000, KeywordKind::Matched, ReplyCode::Run},
      {ReplyOption::Back, 11111, KeywordKind::Retry, ReplyCode::EmptyLine},
      {ReplyOption::Help2, 111111, KeywordKind::Retry, ReplyCode::EmptyLine},
      {ReplyOption::Run, 111111, KeywordKind::Retry, ReplyCode::EmptyLine},
      // Any digit from 1 up offers the option.
      {ReplyOption::Back, 900000, KeywordKind::Matched, ReplyCode::Back},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.option) << " in " << c.availability);
    Screen screen;
    const KeywordOutcome outcome = option_available(screen.console, c.option, c.availability);
    EXPECT_EQ(outcome.kind, c.kind);
    // The reply means something only for a match, so a refusal is judged by its message instead. A
    // match must write nothing.
    if (c.kind == KeywordKind::Matched) {
      EXPECT_EQ(outcome.reply, c.reply);
      EXPECT_EQ(screen.output(), "");
    } else {
      EXPECT_EQ(screen.output(), "That option is not available. Please enter data as requested.");
    }
  }
}

// Each case goes from option mask to outcome through availability_mask, so a wrong digit there
// also shows here as a keyword wrongly accepted or refused.
TEST(MatchKeyword, RecognisesTheFirstItem) {
  constexpr std::string_view incorrect = "Incorrect or invalid data.";
  constexpr std::string_view unavailable =
      "That option is not available. Please enter data as requested.";
  struct Case {
    std::string_view text;
    int column;
    bool numbers_wanted;
    std::int32_t option_mask;
    KeywordKind kind;
    ReplyCode reply;  // when Matched
    std::string_view output;
  };
  // Example: mask 10 gives availability 110111. Its fourth digit is 0, so REPEAT is refused, while
  // its sixth is 1, so BACK is matched. RES fails against RESTART at the fourth letter, where the
  // window holds a blank.
  const std::vector<Case> cases = {
      {"help", 1, true, 11, KeywordKind::Matched, ReplyCode::Help, ""},
      {"Help", 1, true, 11, KeywordKind::Matched, ReplyCode::Help, ""},
      {"HELPME", 1, true, 11, KeywordKind::Matched, ReplyCode::Help, ""},
      // HELP is tried first, so HELP2 is never matched.
      {"HELP2", 1, true, 11, KeywordKind::Matched, ReplyCode::Help, ""},
      {"stop", 1, true, 0, KeywordKind::Matched, ReplyCode::Stop, ""},
      {"Stop", 1, true, 0, KeywordKind::Matched, ReplyCode::Stop, ""},
      {"STOPPED", 1, true, 0, KeywordKind::Matched, ReplyCode::Stop, ""},
      {"ST OP", 1, true, 11, KeywordKind::Retry, ReplyCode::EmptyLine, incorrect},
      {"R", 1, true, 11, KeywordKind::Retry, ReplyCode::EmptyLine, incorrect},
      {"RE", 1, true, 11, KeywordKind::Retry, ReplyCode::EmptyLine, incorrect},
      {"RES", 1, true, 11, KeywordKind::Retry, ReplyCode::EmptyLine, incorrect},
      {"X", 1, true, 11, KeywordKind::Retry, ReplyCode::EmptyLine, incorrect},
      // REPEAT is tried before RESTART; they part at the third letter.
      {"RESTART", 1, true, 1, KeywordKind::Matched, ReplyCode::Restart, ""},
      {"restart", 1, true, 0, KeywordKind::Matched, ReplyCode::Restart, ""},
      {"repeat", 1, true, 1, KeywordKind::Matched, ReplyCode::Repeat, ""},
      {"REPEAT", 1, true, 10, KeywordKind::Retry, ReplyCode::EmptyLine, unavailable},
      {"REPEAT", 1, true, 0, KeywordKind::Retry, ReplyCode::EmptyLine, unavailable},
      {"BACK", 1, true, 1, KeywordKind::Retry, ReplyCode::EmptyLine, unavailable},
      {"BACK", 1, true, 11, KeywordKind::Matched, ReplyCode::Back, ""},
      {"back", 1, true, 10, KeywordKind::Matched, ReplyCode::Back, ""},
      {"BACK", 1, true, -11, KeywordKind::Matched, ReplyCode::Back, ""},
      {"BACK", 1, true, -1, KeywordKind::Retry, ReplyCode::EmptyLine, unavailable},
      {"RUN", 1, true, 11, KeywordKind::Retry, ReplyCode::EmptyLine, unavailable},
      {"run", 1, true, 111, KeywordKind::Matched, ReplyCode::Run, ""},
      // An unavailable keyword is refused even where a text answer is sought.
      {"BACK", 1, false, 1, KeywordKind::Retry, ReplyCode::EmptyLine, unavailable},
      {"ST OP", 1, false, 11, KeywordKind::NotKeyword, ReplyCode::EmptyLine, ""},
      {"wheat", 1, false, 11, KeywordKind::NotKeyword, ReplyCode::EmptyLine, ""},
      // The window starts at the given column.
      {"stop", 4, true, 11, KeywordKind::Matched, ReplyCode::Stop, ""},
      // Columns past 80 are blanks: HELP fits at 77 to 80, STOP at 78 does not.
      {"help", 77, true, 11, KeywordKind::Matched, ReplyCode::Help, ""},
      {"STO", 78, true, 11, KeywordKind::Retry, ReplyCode::EmptyLine, incorrect},
      {"R", 80, false, 11, KeywordKind::NotKeyword, ReplyCode::EmptyLine, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << '"' << c.text << "\" at " << c.column << " mask " << c.option_mask);
    Screen screen;
    ReplyLine line = reply_line(c.text, c.column);
    // No case here types LIMITS, so a count of 0 with empty limit spans is enough.
    const KeywordOutcome outcome = match_keyword(screen.console, line, c.column, c.numbers_wanted,
                                                 0, {}, {}, availability_mask(c.option_mask));
    EXPECT_EQ(outcome.kind, c.kind);
    if (c.kind == KeywordKind::Matched) {
      EXPECT_EQ(outcome.reply, c.reply);
    }
    EXPECT_EQ(screen.output(), c.output);
  }
}

// The fold changes the caller's line even when no keyword is found. From column 3 of "x,wheat and"
// it covers columns 3 to 9, which takes in the "a" of "and" but not the "n" after it. Digits and
// punctuation stay as they are.
TEST(MatchKeyword, FoldsSevenColumnsOfTheLineInPlace) {
  struct Case {
    std::string_view text;
    int column;
    std::string_view folded;  // the line from column 1 afterwards
  };
  const std::vector<Case> cases = {
      {"wheat and barley", 1, "WHEAT And barley"},
      {"x,wheat and", 3, "x,WHEAT And"},
      {"a1b-c?d9e", 1, "A1B-C?D9e"},
      {"MiXeD", 1, "MIXED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Screen screen;
    const int from = c.column;
    ReplyLine line = reply_line(c.text);
    // Text is sought here, so an unknown word returns NotKeyword without a message. The last
    // argument is an availability mask, not an option mask.
    EXPECT_EQ(match_keyword(screen.console, line, from, false, 0, {}, {}, 111111).kind,
              KeywordKind::NotKeyword);
    EXPECT_EQ(line_text(line).substr(0, c.folded.size()), c.folded);
    // The rest of the line must still be blank, which shows that the fold wrote nothing beyond the
    // typed text.
    EXPECT_EQ(line_text(line).substr(c.folded.size()), std::string(80 - c.folded.size(), ' '));
  }
}

TEST(MatchKeyword, FoldStopsAtColumnEighty) {
  Screen screen;
  ReplyLine line = reply_line("xyz", 78);
  line[0] = 'a';  // the fold must not wrap round to the start
  EXPECT_EQ(match_keyword(screen.console, line, 78, false, 0, {}, {}, 111111).kind,
            KeywordKind::NotKeyword);
  // Offset 77 is column 78, so this compares the last three columns.
  EXPECT_EQ(line_text(line).substr(77), "XYZ");
  EXPECT_EQ(line[0], 'a');
}

TEST(MatchKeyword, OptionsAndLimitsListAndAskAgain) {
  const std::string continue_line = "\r\nPlease continue entering data as requested.";
  const std::string heading = "Variable" + std::string(16, ' ') + "Lower" + std::string(13, ' ') +
                              "Upper\r\n" + std::string(23, ' ') + "Limits" + std::string(12, ' ') +
                              "Limits";
  struct Case {
    std::string_view text;
    std::int32_t option_mask;
    // Both vectors need the same length, because the count passed on is taken from the lower one
    // alone.
    std::vector<float> lower, upper;
    std::string output;
  };
  // Mask 11 lists both REPEAT and BACK, 10 drops REPEAT and 1 drops BACK. OPTION and "limit" work
  // without their final S because only six and five letters are compared. With no limits the
  // LIMITS listing is just its heading.
  const std::vector<Case> cases = {
      {"OPTIONS",
       11,
       {},
       {},
       "Options:\r\n  HELP\r\n  <CR>\r\n  STOP\r\n  RESTART\r\n  REPEAT\r\n  BACK\r\n  OPTIONS\r\n  LIMITS" +
           continue_line},
      {"options",
       10,
       {},
       {},
       "Options:\r\n  HELP\r\n  <CR>\r\n  STOP\r\n  RESTART\r\n  BACK\r\n  OPTIONS\r\n  LIMITS" +
           continue_line},
      {"OPTION",
       1,
       {},
       {},
       "Options:\r\n  HELP\r\n  <CR>\r\n  STOP\r\n  RESTART\r\n  REPEAT\r\n  OPTIONS\r\n  LIMITS" +
           continue_line},
      {"limit", 11, {}, {}, heading + continue_line},
      {"LIMITS",
       11,
       {0, 0},
       {10000, 20},
       heading + "\r\n    1" + std::string(20, ' ') + ".00000" + std::string(8, ' ') +
           "10000.00000" + "\r\n    2" + std::string(20, ' ') + ".00000" + std::string(11, ' ') +
           "20.00000" + continue_line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Screen screen;
    ReplyLine line = reply_line(c.text);
    const auto count = static_cast<std::int16_t>(c.lower.size());
    // The listings are the same whether numbers are wanted or a text answer is sought.
    for (const bool numbers_wanted : {true, false}) {
      // The second pass gets the line already folded by the first. Folding upper case again
      // changes nothing, so both passes match the same word.
      EXPECT_EQ(match_keyword(screen.console, line, 1, numbers_wanted, count, c.lower, c.upper,
                              availability_mask(c.option_mask))
                    .kind,
                KeywordKind::Retry);
    }
    // Both passes write to one screen. The last message of the first pass has no line ending of
    // its own; the CR LF appears once the second pass starts to write.
    EXPECT_EQ(screen.output(), c.output + "\r\n" + c.output);
  }
}

}  // namespace
}  // namespace acrewise::answers
