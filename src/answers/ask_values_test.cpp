#include "answers/ask_values.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory_device.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise::answers {
namespace {

using test_support::blanks;

// A reply line of 80 columns with `first` in column 1 and `last` in column 80.
std::string line_ending_in_column_80(std::string_view first, std::string_view last) {
  return std::string(first) + blanks(80 - first.size() - last.size()) + std::string(last);
}

struct Question {
  std::int16_t value_count;
  std::vector<float> lower, upper;
  std::int16_t text_length = 0;
  std::int32_t option_mask = 11;
};

const Question one_number{1, {0}, {10000}};
const Question two_numbers{2, {0, 0}, {10000, 10000}};
const Question crop_line{4, {1, 0, 0, 1}, {10000, 10000, 999, 1000}, 20};
const Question crop_name{0, {}, {}, 20};

struct Answer {
  ReplyCode reply;
  std::vector<float> values;
  std::string text;
  std::string output;
};

Answer ask(std::string_view input, const Question& question) {
  console::MemoryConsole screen(input);
  // Marked, so that an element or character left unwritten shows.
  std::vector<float> values(static_cast<std::size_t>(question.value_count), -999.0f);
  std::string text(static_cast<std::size_t>(question.text_length), '#');
  const ReplyCode reply =
      ask_values(screen.console, question.value_count, question.lower, values, question.upper,
                 question.text_length, text, question.option_mask);
  return {reply, values, text, screen.output()};
}

TEST(AskValues, TakesTheNumbersAndTheText) {
  struct Case {
    std::string input;
    Question question;
    std::vector<float> values;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"120 38 2.50 58.00 WHEAT\n", crop_line, {120, 38, 2.5f, 58}, "WHEAT" + blanks(15)},
      {"120,38,2.50,58.00,WHEAT\n", crop_line, {120, 38, 2.5f, 58}, "WHEAT" + blanks(15)},
      {"120 38 2.50 58.00\n", crop_line, {120, 38, 2.5f, 58}, blanks(20)},
      // A fifth number is taken as text.
      {"120 38 2.50 58.00 7 WHEAT\n", crop_line, {120, 38, 2.5f, 58}, "7 WHEAT" + blanks(13)},
      // The name after the numbers keeps its case, and a keyword there is just a name.
      {"100 30 3 40 wheat\n", crop_line, {100, 30, 3, 40}, "wheat" + blanks(15)},
      {"100 30 3 40 STOP\n", crop_line, {100, 30, 3, 40}, "STOP" + blanks(16)},
      {"1 1 1 1 ,, ABCDEFGHIJKLMNOPQRSTUVWXYZ\n", crop_line, {1, 1, 1, 1}, "ABCDEFGHIJKLMNOPQRST"},
      // The text may start in the last columns; a number ending in column 80 leaves none.
      {line_ending_in_column_80("1 1 1 1", "AB") + "\n",
       crop_line,
       {1, 1, 1, 1},
       "AB" + blanks(18)},
      {line_ending_in_column_80("1 1 1 1", "Z") + "\n", crop_line, {1, 1, 1, 1}, "Z" + blanks(19)},
      {line_ending_in_column_80("1 1 1", "1") + "\n", crop_line, {1, 1, 1, 1}, blanks(20)},
      // A text-only answer: the first seven characters of its first item come back folded.
      {"wheat and barley\n", crop_name, {}, "WHEAT And barley" + blanks(4)},
      {" ,corn\n", crop_name, {}, "CORN" + blanks(16)},
      {"ST OP\n", crop_name, {}, "ST OP" + blanks(15)},
      {"1,000\n", one_number, {1}, ""},
      {"1E5\n", one_number, {1}, ""},
      {"-.5\n", Question{1, {-1}, {1}}, {-0.5f}, ""},
      {"5.\n", one_number, {5}, ""},
      {"+\n", one_number, {0}, ""},
      {"--5\n", one_number, {0}, ""},
      {"2.5.3\n", two_numbers, {2.5f, 0.3f}, ""},
      {"    100\n", one_number, {100}, ""},
      {"100 200 300\n", two_numbers, {100, 200}, ""},
      {"100,,, ,200\n", two_numbers, {100, 200}, ""},
      {"100 X\n", one_number, {100}, ""},
      {line_ending_in_column_80("5", "7") + "\n", two_numbers, {5, 7}, ""},
      // Only the first 80 columns count: the 0 in column 81 is cut off.
      {line_ending_in_column_80("5", "7") + "0\n", two_numbers, {5, 7}, ""},
      {"0 10000\n", two_numbers, {0, 10000}, ""},
      {"01.2500\n", one_number, {1.25f}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Answer answer = ask(c.input, c.question);
    EXPECT_EQ(answer.reply, ReplyCode::Accepted);
    EXPECT_EQ(answer.values, c.values);
    EXPECT_EQ(answer.text, c.text);
    EXPECT_EQ(answer.output, ".");
  }
}

TEST(AskValues, LoneMinusIsNegativeZeroWithinALowerLimitOfZero) {
  const Answer answer = ask("-\n", one_number);
  EXPECT_EQ(answer.reply, ReplyCode::Accepted);
  ASSERT_EQ(answer.values.size(), 1u);
  EXPECT_EQ(answer.values[0], 0.0f);
  EXPECT_TRUE(std::signbit(answer.values[0]));
  EXPECT_EQ(answer.output, ".");
}

TEST(AskValues, ReturnsOtherReplyCodesAtOnce) {
  struct Case {
    std::string input;
    Question question;
    ReplyCode reply;
    std::string output;
  };
  Question repeat_only = one_number;
  repeat_only.option_mask = 1;
  Question back_only = one_number;
  back_only.option_mask = 10;
  Question run_offered = one_number;
  run_offered.option_mask = 111;
  const std::vector<Case> cases = {
      {"\n", one_number, ReplyCode::EmptyLine, "."},
      {"     100\n", one_number, ReplyCode::EmptyLine, "."},
      {"     STOP\n", one_number, ReplyCode::EmptyLine, "."},
      {"\n", crop_line, ReplyCode::EmptyLine, "."},
      // With no numbers wanted an empty line is also told off, and still returned.
      {"\n", crop_name, ReplyCode::EmptyLine,
       ".Not enough values entered.  Please re-enter your data"},
      // End of input, at once or after the last line.
      {"", one_number, ReplyCode::EmptyLine, ".\r\n"},
      {"", crop_name, ReplyCode::EmptyLine, ".\r\n"},
      {"\x1a\n100\n", one_number, ReplyCode::EmptyLine, ".\r\n"},
      {"help\n", one_number, ReplyCode::Help, "."},
      {"Help\n", one_number, ReplyCode::Help, "."},
      {"HELPME\n", one_number, ReplyCode::Help, "."},
      {"HELP2\n", one_number, ReplyCode::Help, "."},
      {"stop\n", crop_line, ReplyCode::Stop, "."},
      {"  ,stop\n", two_numbers, ReplyCode::Stop, "."},
      {"STOP\n", crop_name, ReplyCode::Stop, "."},
      {"RESTART\n", repeat_only, ReplyCode::Restart, "."},
      {"repeat\n", repeat_only, ReplyCode::Repeat, "."},
      {"BACK\n", one_number, ReplyCode::Back, "."},
      {"back\n", back_only, ReplyCode::Back, "."},
      {"RUN\n", run_offered, ReplyCode::Run, "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Answer answer = ask(c.input, c.question);
    EXPECT_EQ(answer.reply, c.reply);
    EXPECT_EQ(answer.output, c.output);
    // Only an accepted answer writes the text.
    EXPECT_EQ(answer.text, std::string(static_cast<std::size_t>(c.question.text_length), '#'));
  }
}

TEST(AskValues, RefusesTheLineAndReadsAgain) {
  const std::string invalid = "Invalid entry.  Please retype from the beginning.";
  const std::string not_enough = "Not enough values entered.  Please re-enter your data";
  const std::string incorrect = "Incorrect or invalid data.";
  const std::string unavailable = "That option is not available. Please enter data as requested.";
  const std::string reenter = "Please reenter the previous line of data.";
  const std::string continue_line = "Please continue entering data as requested.";
  const std::string limits_1 =
      "Limits for variable  1:" + blanks(12) + ".0000  -" + blanks(7) + "10000.0000";
  const std::string limits_2 =
      "Limits for variable  2:" + blanks(12) + ".0000  -" + blanks(7) + "10000.0000";
  struct Case {
    std::string refused;  // the first line, refused
    Question question;
    std::string messages;  // what is written between the two prompts
  };
  Question repeat_only = one_number;
  repeat_only.option_mask = 1;
  Question back_only = one_number;
  back_only.option_mask = 10;
  Question none_offered = one_number;
  none_offered.option_mask = 0;
  Question back_negative = one_number;
  back_negative.option_mask = -1;
  const std::vector<Case> cases = {
      {"100", two_numbers, invalid},
      {"100,", two_numbers, invalid},
      {",,,,,,", one_number, invalid},
      {",,,,,,", crop_name, invalid},
      {line_ending_in_column_80("5", "0"), two_numbers, invalid},
      {line_ending_in_column_80("5", "-"), two_numbers, invalid},
      {line_ending_in_column_80("5", "0.0"), two_numbers, invalid},
      {"100 X", two_numbers, not_enough},
      {"100 HELP", two_numbers, not_enough},
      {"120 38 2.50 WHEAT", crop_line, not_enough},
      // The limits are checked only once the whole line has been taken.
      {"-1 X", two_numbers, not_enough},
      {"X", one_number, incorrect},
      {"ST OP", one_number, incorrect},
      {"R", one_number, incorrect},
      {"RE", one_number, incorrect},
      {"RES", one_number, incorrect},
      {"WHEAT 120", crop_line, incorrect},
      {"BACK", repeat_only, unavailable},
      {"BACK", back_negative, unavailable},
      {"REPEAT", back_only, unavailable},
      {"REPEAT", none_offered, unavailable},
      {"RUN", one_number, unavailable},
      {"RUN", crop_name, unavailable},
      {"-1", one_number, limits_1 + "\r\n" + reenter},
      {"10000.5", one_number, limits_1 + "\r\n" + reenter},
      {"-1 10001", two_numbers, limits_1 + "\r\n" + limits_2 + "\r\n" + reenter},
      {"0 0 0 0 X", crop_line,
       "Limits for variable  1:" + blanks(11) + "1.0000  -" + blanks(7) + "10000.0000\r\n" +
           "Limits for variable  4:" + blanks(11) + "1.0000  -" + blanks(8) + "1000.0000\r\n" +
           reenter},
      {"OPTIONS", one_number,
       "Options:\r\n  HELP\r\n  <CR>\r\n  STOP\r\n  RESTART\r\n  REPEAT\r\n  BACK\r\n  OPTIONS\r\n  LIMITS\r\n" +
           continue_line},
      {"options", back_only,
       "Options:\r\n  HELP\r\n  <CR>\r\n  STOP\r\n  RESTART\r\n  BACK\r\n  OPTIONS\r\n  LIMITS\r\n" +
           continue_line},
      {"limits", two_numbers,
       "Variable" + blanks(16) + "Lower" + blanks(13) + "Upper\r\n" + blanks(23) + "Limits" +
           blanks(12) + "Limits\r\n    1" + blanks(20) + ".00000" + blanks(8) +
           "10000.00000\r\n    2" + blanks(20) + ".00000" + blanks(8) + "10000.00000\r\n" +
           continue_line},
      {"LIMIT", crop_name,
       "Variable" + blanks(16) + "Lower" + blanks(13) + "Upper\r\n" + blanks(23) + "Limits" +
           blanks(12) + "Limits\r\n" + continue_line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    // The answer to the second prompt: as many sevens as numbers are wanted, then a name.
    std::string retyped;
    for (std::int16_t i = 0; i < c.question.value_count; ++i)
      retyped += "7 ";
    if (c.question.text_length > 0) retyped += "Oats";
    const Answer answer = ask(c.refused + "\n" + retyped + "\n", c.question);
    EXPECT_EQ(answer.reply, ReplyCode::Accepted);
    EXPECT_EQ(answer.output, "." + c.messages + "\r\n.");
    // The numbers of the refused line are overwritten.
    EXPECT_EQ(answer.values,
              std::vector<float>(static_cast<std::size_t>(c.question.value_count), 7.0f));
    if (c.question.text_length > 0) {
      const std::string name = c.question.value_count == 0 ? "OATS" : "Oats";
      EXPECT_EQ(answer.text, name + blanks(16));
    }
  }
}

TEST(AskValues, RefusesAsOftenAsNeededWithinOneCall) {
  const Answer answer = ask("X\n100 X\n-1 5\n42 43\n", two_numbers);
  EXPECT_EQ(answer.reply, ReplyCode::Accepted);
  EXPECT_EQ(answer.values, (std::vector<float>{42, 43}));
  EXPECT_EQ(answer.output,
            ".Incorrect or invalid data.\r\n"
            ".Not enough values entered.  Please re-enter your data\r\n"
            ".Limits for variable  1:" +
                blanks(12) + ".0000  -" + blanks(7) +
                "10000.0000\r\n"
                "Please reenter the previous line of data.\r\n.");
}

TEST(AskValues, EndOfInputAfterARefusedLine) {
  const Answer answer = ask("X\n", one_number);
  EXPECT_EQ(answer.reply, ReplyCode::EmptyLine);
  EXPECT_EQ(answer.output, ".Incorrect or invalid data.\r\n.\r\n");
}

TEST(AskValues, AfterEarlierOutputThePromptStartsANewLine) {
  console::MemoryConsole screen("5\n");
  static constexpr auto fmt_question = console::format_text<"(' Enter your INTEREST RATE.')">;
  console::write_format(screen.console, fmt_question);
  const std::vector<float> lower = {0}, upper = {25};
  std::vector<float> values = {0};
  EXPECT_EQ(ask_values(screen.console, 1, lower, values, upper, 0, {}, 1), ReplyCode::Accepted);
  EXPECT_EQ(screen.output(), "Enter your INTEREST RATE.\r\n.");
  EXPECT_EQ(values[0], 5.0f);
}

TEST(ParseNumber, ScansDigitByDigitInSinglePrecision) {
  struct Case {
    std::string_view text;
    int column;          // where the text is placed and the scan starts
    std::uint32_t bits;  // the exact single-precision result
    int end_column;      // the first column not taken
    bool reached_end;
  };
  // The bit patterns follow from the scan's steps, each rounded to single (m x 2^e is
  // the float's exact value, with m odd): 0.1f is 13421773 x 2^-27; 0.1f^2 =
  // 0.1f x 0.1f is 10737419 x 2^-30; 0.1f^3 = 0.1f x 0.1f^2 is 8589935 x 2^-33;
  // 0.1f^4 = (0.1f^2)^2 is 13743897 x 2^-37; 0.1f^5 = 0.1f x 0.1f^4 is 5497559 x 2^-39.
  // Where the scan's result is not the float nearest to the decimal text, the nearest
  // is given in the comment.
  const std::vector<Case> cases = {
      {"0.1", 1, 0x3dcccccd, 4, false},   // 0 + 1 x 0.1f is 0.1f itself
      {"0.01", 1, 0x3c23d70b, 5, false},  // 1 x 0.1f^2; nearest 0x3c23d70a
      // 9 x 0.1f = 120795957 x 2^-27 rounds to 15099495 x 2^-24; nearest 0x3f666666
      {"0.9", 1, 0x3f666667, 4, false},
      // 1 + 15099495 x 2^-24 rounds to 3984589 x 2^-21; nearest 0x3ff33333
      {"1.9", 1, 0x3ff33334, 4, false},
      // 1 x 0.1f^4; 0.1f^4 one factor at a time is 0x38d1b718, the nearest 0x38d1b717
      {"0.0001", 1, 0x38d1b719, 7, false},
      {"0.00001", 1, 0x3727c5ae, 8, false},  // 1 x 0.1f^5; nearest 0x3727c5ac
      // 2; + 6 x 0.1f (5033165 x 2^-23) = 5452595 x 2^-21; + 7 x 0.1f^2 (4697621 x
      // 2^-26) = 11198791 x 2^-22; + 5 x 0.1f^3 (10737419 x 2^-31) = 11219763 x 2^-22
      {"2.675", 1, 0x402b3333, 6, false},
      // 123; + 4 x 0.1f (13421773 x 2^-25) = 16174285 x 2^-17; + 5 x 0.1f^2 (6710887 x
      // 2^-27) = 16180839 x 2^-17; + 6 x 0.1f^3 (6442451 x 2^-30) = 16181625 x 2^-17
      {"123.456", 1, 0x42f6e979, 8, false},
      {"16777217", 1, 0x4b800000, 9, false},  // 2^24 + 1 rounds to 2^24
      {"58.00", 1, 0x42680000, 6, false},
      {"+7", 1, 0x40e00000, 3, false},
      {"-.5", 1, 0xbf000000, 4, false},
      {"+.25", 1, 0x3e800000, 5, false},
      {"5.", 1, 0x40a00000, 3, false},
      {".", 1, 0x00000000, 2, false},
      {"+", 1, 0x00000000, 2, false},
      {"-", 1, 0x80000000, 2, false},  // negative zero
      {"-0", 1, 0x80000000, 3, false},
      {"--5", 1, 0x80000000, 2, false},  // one sign only: stops on the second
      {"+-5", 1, 0x00000000, 2, false},
      {"..5", 1, 0x00000000, 2, false},
      {"1E5", 1, 0x3f800000, 2, false},  // no exponent part
      {"1,000", 1, 0x3f800000, 2, false},
      {"2.5.3", 1, 0x40200000, 4, false},  // stops on the second point
      {".3", 4, 0x3e99999a, 6, false},     // 3 x 0.1f
      {"12x", 40, 0x41400000, 42, false},
      // A scan that runs past column 80 stops there and says so.
      {"7", 80, 0x40e00000, 81, true},
      {"0", 80, 0x00000000, 81, true},
      {"12", 79, 0x41400000, 81, true},
      {"5.", 79, 0x40a00000, 81, true},
      {"1.5", 78, 0x3fc00000, 81, true},
      {"-", 80, 0x80000000, 81, true},
      {"+.", 79, 0x00000000, 81, true},
      {"5 ", 79, 0x40a00000, 80, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at column " << c.column);
    const ReplyLine line = test_support::reply_line(c.text, c.column);
    int column = c.column;
    const ParsedNumber number = parse_number(line, column);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(number.value), c.bits) << number.value;
    EXPECT_EQ(column, c.end_column);
    EXPECT_EQ(number.reached_end, c.reached_end);
  }
}

TEST(ParseNumber, FractionDigitsFarBeyondSinglePrecisionDoNotHarm) {
  // 1 + 9 x 0.1f + ... + 9 x 0.1f^6 is 2097151 x 2^-20, just below 2; adding
  // 9 x 0.1f^7 (7916485 x 2^-43) rounds to 2 exactly. Every later term is below
  // 2^-23, half the spacing of the floats above 2, so 2 stays; from 0.1f^46 on the
  // powers are zero and add nothing at all.
  const std::string text = "1." + std::string(78, '9');
  const ReplyLine line = test_support::reply_line(text);
  int column = 1;
  const ParsedNumber number = parse_number(line, column);
  EXPECT_EQ(column, 81);
  EXPECT_TRUE(number.reached_end);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(number.value), 0x40000000u) << number.value;
}

TEST(CopyLineTail, CopiesToColumnEightyAndBlanksTheRest) {
  struct Case {
    int column;
    std::string expected;
  };
  const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ" + blanks(50) + "wxyz";  // 80 columns
  const std::vector<Case> cases = {
      {1, typed},
      {25, "YZ" + blanks(50) + "wxyz" + blanks(24)},
      {80, "z" + blanks(79)},
      {81, blanks(80)},
  };
  ReplyLine line;
  std::copy(typed.begin(), typed.end(), line.begin());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    TextBuffer buffer;
    buffer.fill('#');
    copy_line_tail(line, c.column, buffer);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.expected);
  }
}

}  // namespace
}  // namespace acrewise::answers
