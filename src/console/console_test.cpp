#include "console/console.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/memory_device.hpp"

namespace acrewise::console {
namespace {

constexpr auto fmt_title = format_text<"(' ACREWISE - Estimates',    ' afford')">;
constexpr auto fmt_zero = format_text<"('0Do you want a description?')">;
constexpr auto fmt_prompt = format_text<"(A\\)">;
constexpr auto fmt_slash_first = format_text<"(/1X,'For each crop')">;
constexpr auto fmt_columns = format_text<"(1X, T10, F8.2, T40, 'NA', T63, A10)">;
constexpr auto fmt_words = format_text<"(4X, A4)">;
constexpr auto fmt_two_empty = format_text<"(1X, /)">;
constexpr auto fmt_summary = format_text<"(//30X,'SUMMARY',///,' x'/)">;
constexpr auto fmt_pause = format_text<"(' ',47X,'Press ENTER')">;
constexpr auto fmt_a80 = format_text<"(A80)">;
constexpr auto fmt_a20 = format_text<"(A20)">;
constexpr auto fmt_a1 = format_text<"(A1)">;
constexpr auto fmt_integer = format_text<"(' Limits for variable ', I2, ': ', F16.4)">;
constexpr auto fmt_wide_item = format_text<"(1X,A6,'|')">;
constexpr auto fmt_controls = format_text<"('1page'/'+over'/'xother')">;
constexpr auto fmt_after_open = format_text<"(' a',/,'0b',/,' c')">;

using Session = MemoryConsole;

const std::string_view prompt_text = " .";

TEST(ConsoleWrite, ControlCharactersAndCursor) {
  Session run("Y\n");
  write_format(run.console, fmt_title);  // the first record starts where the cursor stands
  write_format(run.console, fmt_zero);
  write_format(run.console, fmt_prompt, prompt_text);
  EXPECT_FALSE(run.console.state().line_complete);
  std::array<char, 20> answer;
  EXPECT_EQ(read_format(run.console, fmt_a20, answer), ReadOutcome::Done);
  write_format(run.console, fmt_slash_first);  // its empty first record follows the answer silently
  write_format(run.console, fmt_zero);
  EXPECT_EQ(run.output(),
            "ACREWISE - Estimates afford"
            "\r\n\nDo you want a description?"
            "\r\n."
            "\r\nFor each crop"
            "\r\n\nDo you want a description?");
}

TEST(ConsoleWrite, OtherControlCharacters) {
  Session run;
  write_format(run.console, fmt_controls);
  EXPECT_EQ(run.output(), "\r\n\f\b \rpage\rover\r\nother");
}

// Only the first record of a statement continues a line left open; the next one has
// its control character again.
TEST(ConsoleWrite, OpenLineEndsAtTheNextRecord) {
  Session run;
  write_format(run.console, fmt_prompt, prompt_text);
  write_format(run.console, fmt_after_open);
  EXPECT_TRUE(run.console.state().line_complete);
  EXPECT_EQ(run.output(), ". a\r\n\nb\r\nc");
}

TEST(ConsoleWrite, TabsPutFieldsInTheirColumns) {
  Session run;
  const std::array<char, 80> name = [] {
    std::array<char, 80> n;
    n.fill('z');
    std::string_view("SUNFLOWERS-OIL").copy(n.data(), 14);
    return n;
  }();
  write_format(run.console, fmt_columns, 12.5f, std::string_view(name.data(), name.size()));
  // Screen column c is record position c + 1.
  EXPECT_EQ(run.output(), std::string(8, ' ') + "   12.50" + std::string(22, ' ') + "NA" +
                              std::string(21, ' ') + "SUNFLOWERS");
}

TEST(ConsoleWrite, TextIsUsedAgainWhileItemsRemain) {
  Session run;
  const std::array<FormatItem, 2> words{std::string_view("L       "), std::string_view("S       ")};
  write_format_texts(run.console, fmt_words, words);
  write_format(run.console, fmt_two_empty);
  EXPECT_EQ(run.output(), "   L   \r\n   S   \r\n\r\n");
}

TEST(ConsoleWrite, EmptyRecordsAndLeadingSlashes) {
  Session run;
  write_format(run.console, fmt_title);
  write_format(run.console, fmt_summary);
  EXPECT_EQ(run.output(), "ACREWISE - Estimates afford\r\n\r\n\r\n" + std::string(29, ' ') +
                              "SUMMARY\r\n\r\n\r\nx\r\n");
}

TEST(ConsoleWrite, ShortTextIsRightAlignedInItsField) {
  Session run;
  write_format(run.console, fmt_wide_item, std::string_view("LI"));
  write_format(run.console, fmt_integer, std::int16_t{1}, 10000.0f);
  EXPECT_EQ(run.output(), "    LI|\r\nLimits for variable  1:       10000.0000");
}

TEST(ConsoleWrite, MovesBackKeepWhatWasWritten) {
  // Laid out at build time or not, a move back leaves what is there unless written over,
  // and a trailing move does not lengthen the record.
  static constexpr auto fmt_within_run = format_text<"('1abcdef',T3,2X,'z',T20)">;
  static constexpr auto fmt_over_field = format_text<"(1X,F5.2,T3,'x',2X,'y',T20)">;
  static constexpr auto fmt_after_gap = format_text<"(1X,F5.2,T10,'x',3X,'y',5X)">;
  static constexpr auto fmt_after_text = format_text<"(1X,A,T3,'x',2X,'y',T20)">;
  Session run;
  write_format(run.console, fmt_within_run);
  write_format(run.console, fmt_over_field, 12.25f);
  write_format(run.console, fmt_after_gap, 12.25f);
  write_format(run.console, fmt_after_text, std::string_view("abcdef"));
  EXPECT_EQ(run.output(), "\r\n\f\b \rabczef\r\n1x.2y\r\n12.25   x   y\r\naxcdyf");
}

TEST(ConsoleWrite, RecordsAcrossTheEndOfTheOutputBuffer) {
  // Records are put together in the output buffer or, near its end, apart from it;
  // the bytes are the same either way, with every kind of control character.
  static constexpr auto fmt_mixed = format_text<"(' abc'/'0def'/'+g')">;
  static constexpr auto fmt_long =
      format_text<"('0',100X,'abcdefghijklmnopqrstuvwxyz0123456789',2X,'end'/' next')">;
  const std::string long_bytes = "\r\n\n" + std::string(100, ' ') +
                                 "abcdefghijklmnopqrstuvwxyz0123456789" + std::string(2, ' ') +
                                 "end\r\nnext";
  Session run;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    write_format(run.console, fmt_mixed);
    expected += (i == 0 ? "" : "\r\n") + std::string("abc\r\n\ndef\rg");
    write_format(run.console, fmt_controls);
    expected += "\r\n\f\b \rpage\rover\r\nother";
    if (i % 3 == 0) {
      write_format(run.console, fmt_long);
      expected += long_bytes;
    }
  }
  const std::string output = run.output();
  ASSERT_GT(output.size(), std::size_t{3} << 16);
  EXPECT_EQ(output, expected);
}

TEST(ConsoleWrite, RecordLongerThan128GoesOutInPieces) {
  static constexpr auto fmt_long =
      format_text<"('0',100X,'abcdefghijklmnopqrstuvwxyz0123456789',2X,'end'/' next')">;
  Session run;
  write_format(run.console, fmt_long);
  EXPECT_EQ(run.output(), "\r\n\n" + std::string(100, ' ') +
                              "abcdefghijklmnopqrstuvwxyz0123456789" + std::string(2, ' ') +
                              "end\r\nnext");
}

struct ReadCase {
  const char* name;
  std::string input;
  ReadOutcome first;
  std::string line;  // what the first (A80) read delivers, before the blank padding
  ReadOutcome second;
  std::string bytes;  // what the two reads write
};

TEST(ConsoleRead, LinesAsDelivered) {
  const std::string long_line = std::string(126, 'a') + "bbbb";
  const std::string stand_in_enter = "\r\n";
  const ReadCase cases[] = {
      {"plain", "abc\nnext\n", ReadOutcome::Done, "abc", ReadOutcome::Done, ""},
      {"crlf", "abc\r\nnext\r\n", ReadOutcome::Done, "abc", ReadOutcome::Done, ""},
      {"cr inside", "a\rb\nnext\n", ReadOutcome::Done, "a\rb", ReadOutcome::Done, ""},
      {"empty", "\nnext\n", ReadOutcome::Done, "", ReadOutcome::Done, ""},
      {"85 columns", std::string(85, 'x') + "\nnext\n", ReadOutcome::Done, std::string(80, 'x'),
       ReadOutcome::Done, ""},
      {"126 kept, rest discarded", long_line + "\nnext\n", ReadOutcome::Done, std::string(80, 'a'),
       ReadOutcome::Done, ""},
      {"nul and high bytes", std::string("a\0\xff", 3) + "\nnext\n", ReadOutcome::Done,
       std::string("a\0\xff", 3), ReadOutcome::Done, ""},
      {"no final line feed", "abc", ReadOutcome::Done, "abc", ReadOutcome::EndOfInput,
       stand_in_enter + stand_in_enter},
      {"ctrl-z after text", "YES\x1aYES\n", ReadOutcome::Done, "YES", ReadOutcome::EndOfInput,
       stand_in_enter + stand_in_enter},
      {"ctrl-z first",
       "\x1a"
       "abc\n",
       ReadOutcome::EndOfInput, "", ReadOutcome::EndOfInput, stand_in_enter + stand_in_enter},
      {"nothing", "", ReadOutcome::EndOfInput, "", ReadOutcome::EndOfInput,
       stand_in_enter + stand_in_enter},
  };
  for (const ReadCase& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
      SCOPED_TRACE(testing::Message() << c.name << ", read in pieces of " << piece);
      Session run(c.input);
      run.device.set_read_size(piece);
      std::array<char, 80> line;
      line.fill('?');
      ASSERT_EQ(read_format(run.console, fmt_a80, line), c.first);
      std::string expected = c.first == ReadOutcome::Done ? c.line : std::string(80, '?');
      expected.resize(80, ' ');
      EXPECT_EQ(std::string(line.data(), 80), expected);
      std::array<char, 80> next;
      EXPECT_EQ(read_format(run.console, fmt_a80, next), c.second);
      if (c.second == ReadOutcome::Done) {
        EXPECT_EQ(std::string(next.data(), 4), "next");
      }
      EXPECT_EQ(run.output(), c.bytes);
    }
  }
}

TEST(ConsoleRead, FieldsNarrowerAndWiderThanTheVariable) {
  Session run("xyz\nabc\n");
  std::array<char, 4> scratch;
  EXPECT_EQ(read_format(run.console, fmt_a1, scratch), ReadOutcome::Done);
  EXPECT_EQ(std::string(scratch.data(), 4), "x   ");
  std::array<char, 2> narrow;  // A20 into 2 characters keeps the last 2 of the 20
  EXPECT_EQ(read_format(run.console, fmt_a20, narrow), ReadOutcome::Done);
  EXPECT_EQ(std::string(narrow.data(), 2), "  ");
}

TEST(ConsoleRead, EndOfInputLasts) {
  Session run(
      std::string("\x1a"
                  "more\n"));
  std::array<char, 80> line;
  EXPECT_EQ(read_format(run.console, fmt_a80, line), ReadOutcome::EndOfInput);
  EXPECT_TRUE(run.console.state().input_ended);
  EXPECT_TRUE(run.console.last_read_ended());
  EXPECT_EQ(read_format(run.console, fmt_a80, line), ReadOutcome::EndOfInput);
}

TEST(ConsoleRead, ReadAfterACompleteLineStartsAFreshOne) {
  Session run("\n");
  write_format(run.console, fmt_pause);
  std::array<char, 4> scratch;
  EXPECT_EQ(read_format(run.console, fmt_a1, scratch), ReadOutcome::Done);
  EXPECT_EQ(run.output(), std::string(47, ' ') + "Press ENTER\r\n");
}

TEST(ConsoleStop, EndMessageBelowTheAnswer) {
  Session after_answer("STOP\n");
  write_format(after_answer.console, fmt_prompt, prompt_text);
  std::array<char, 80> line;
  read_format(after_answer.console, fmt_a80, line);
  stop_with_message(after_answer.console, "End of ACREWISE");
  EXPECT_EQ(after_answer.device.output(),
            ".End of ACREWISE\r\n");  // the prompt was the first output

  Session after_output;
  write_format(after_output.console, fmt_zero);
  stop_with_message(after_output.console, "End of ACREWISE");
  EXPECT_EQ(after_output.device.output(),
            "\r\n\nDo you want a description?\r\nEnd of ACREWISE\r\n");
}

TEST(ConsoleFlush, OutputGoesOutBeforeEachReadOnlyWhenSomebodyAnswers) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "terminal or pipe" : "regular file");
    Session run("a\nb\nc\n");
    run.device.set_answers_prompts(answers);
    std::array<char, 80> line;
    for (int i = 0; i < 3; ++i) {
      write_format(run.console, fmt_zero);
      write_format(run.console, fmt_prompt, prompt_text);
      EXPECT_EQ(run.device.write_calls(), answers ? static_cast<std::size_t>(i) : 0u);
      read_format(run.console, fmt_a80, line);
      EXPECT_EQ(run.device.write_calls(), answers ? static_cast<std::size_t>(i + 1) : 0u);
    }
    stop_with_message(run.console, "End");
    EXPECT_EQ(run.device.write_calls(), answers ? 4u : 1u);
  }
}

TEST(ConsoleFlush, FailedOutputEndsTheInput) {
  Session run("a\nb\n");
  run.device.fail_after(3);
  write_format(run.console, fmt_zero);
  std::array<char, 80> line;
  EXPECT_EQ(read_format(run.console, fmt_a80, line), ReadOutcome::EndOfInput);
  EXPECT_TRUE(run.console.output_failed());
  EXPECT_TRUE(run.console.last_read_ended());
  EXPECT_EQ(run.device.read_calls(), 0u);
}

// A failed read ends the input where it happened, as the end of input would, and is
// not read past; the console tells that it failed, the device what the cause was.
TEST(ConsoleRead, FailedReadEndsTheInputThere) {
  struct Case {
    const char* name;
    std::size_t fail_from;
    std::size_t lines_read;
  };
  const Case cases[] = {
      {"first read", 0, 0},
      {"at the start of the second line", 2, 1},
      {"inside the second line", 3, 2},  // "b" is its last line, as when the input ends there
      {"at the start of the third line", 5, 2},
      {"the read that would meet the end", 7, 3},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{100}}) {
      SCOPED_TRACE(testing::Message() << c.name << ", read in pieces of " << piece);
      Session run("a\nbc\nd\n");
      run.device.set_read_size(piece);
      run.device.fail_reads_from(c.fail_from);
      std::array<char, 80> line;
      std::size_t done = 0;
      while (read_format(run.console, fmt_a80, line) == ReadOutcome::Done)
        ++done;
      EXPECT_EQ(done, c.lines_read);
      EXPECT_TRUE(run.console.input_failed());
      EXPECT_TRUE(run.console.last_read_ended());
      EXPECT_EQ(run.device.read_failure(), MemoryDevice::read_cause);
      const std::size_t calls = run.device.read_calls();
      EXPECT_EQ(read_format(run.console, fmt_a80, line), ReadOutcome::EndOfInput);
      EXPECT_EQ(run.device.read_calls(), calls);  // nothing is read after the failure
    }
  }
  Session ended("a\n");
  std::array<char, 80> line;
  while (read_format(ended.console, fmt_a80, line) == ReadOutcome::Done) {
  }
  EXPECT_FALSE(ended.console.input_failed());
  EXPECT_EQ(ended.device.read_failure(), "");
}

}  // namespace
}  // namespace acrewise::console
