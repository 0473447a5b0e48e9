/*
 * Drives the menu word reader with typed lines from an in-memory console and checks the returned
 * position and the output. The shared helper ask builds a new console for each call, so no input
 * is left over between cases. Two menus serve most cases, one compared by two letters and one by a
 * single letter; the position after the last word, 7 or 3, stands for no word.
 */
#include "answers/menu_word.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/memory_device.hpp"

namespace acrewise::answers {
namespace {

// Each word must fill eight columns, blanks included, because the reader finds word n at offset 8
// * (n - 1): RU is the third and starts at 16.
constexpr std::string_view command_words = "LI      CH      RU      RE      ST      HE      ";
constexpr std::string_view report_words = "L       S       ";

struct Menu {
  std::int16_t word_count;
  std::string_view words;
  std::int16_t letter_count;
};

// Two letters are compared, so l alone reads as L and a blank and does not match LI, while restart
// and repeat both give 4 through RE.
const Menu command_menu{6, command_words, -2};
const Menu report_choice{2, report_words, -1};

struct Answer {
  std::int16_t reply;
  std::string output;
};

Answer ask(std::string_view input, const Menu& menu) {
  console::MemoryConsole screen(input);
  const std::int16_t reply =
      ask_menu_word(screen.console, menu.word_count, menu.words, menu.letter_count);
  return {reply, screen.output()};
}

TEST(AskMenuWord, ComparesTheFirstLetters) {
  struct Case {
    std::string_view input;
    Menu menu;
    std::int16_t reply;
  };
  const std::vector<Case> cases = {
      {"list\n", command_menu, 1},
      {"List\n", command_menu, 1},
      {"LI\n", command_menu, 1},
      {"  list\n", command_menu, 1},
      {"    list\n", command_menu, 1},
      {"LINES\n", command_menu, 1},
      {"change\n", command_menu, 2},
      {"CHLORINE\n", command_menu, 2},
      {"run\n", command_menu, 3},
      {"restart\n", command_menu, 4},
      {"repeat\n", command_menu, 4},
      {"stop\n", command_menu, 5},
      {"help\n", command_menu, 6},
      {"HELLO\n", command_menu, 6},
      // The answer must start within the first five columns; commas are not skipped.
      {"     list\n", command_menu, 7},
      {",list\n", command_menu, 7},
      // The second letter of a one-letter answer is a blank.
      {"l\n", command_menu, 7},
      {"x\n", command_menu, 7},
      {"quit\n", command_menu, 7},
      {"o\n", command_menu, 7},
      {"\n", command_menu, 7},
      {"long\n", report_choice, 1},
      {"L\n", report_choice, 1},
      {"lots\n", report_choice, 1},
      {"short\n", report_choice, 2},
      {"s\n", report_choice, 2},
      {"stop\n", report_choice, 2},
      {"x\n", report_choice, 3},
      {"\n", report_choice, 3},
      // The sign of the letter count has no effect.
      {"change\n", Menu{6, command_words, 2}, 2},
      {"ch\n", Menu{6, command_words, 2}, 2},
      {"c\n", Menu{6, command_words, 2}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.input << "\" with " << c.menu.letter_count);
    const Answer answer = ask(c.input, c.menu);
    EXPECT_EQ(answer.reply, c.reply);
    // A single full stop shows that there was one prompt and that an unknown answer draws no
    // message.
    EXPECT_EQ(answer.output, ".");
  }
}

TEST(AskMenuWord, OptionsListsTheWordsAndAsksAgain) {
  // A row is three blanks and the first four characters of the word. Two empty lines follow the
  // table, and the closing full stop is the prompt of the next round.
  const std::string command_listing =
      ".Options:\r\n   LI  \r\n   CH  \r\n   RU  \r\n   RE  \r\n   ST  \r\n   HE  \r\n\r\n\r\n.";
  const std::string report_listing = ".Options:\r\n   L   \r\n   S   \r\n\r\n\r\n.";
  struct Case {
    std::string_view input;
    Menu menu;
    std::int16_t reply;
    std::string output;
  };
  // Where OPTIONS is asked for twice, the full stop that opens command_listing doubles as the
  // prompt after the first listing, so the first part is written without one.
  const std::vector<Case> cases = {
      {"options\nstop\n", command_menu, 5, command_listing},
      {"Op\nrun\n", command_menu, 3, command_listing},
      {"OPEN\nx\n", command_menu, 7, command_listing},
      {"o\nlong\n", report_choice, 1, report_listing},
      {"options\ns\n", report_choice, 2, report_listing},
      // Listed as often as asked for, within the one call.
      {"op\nop\nhe\n", command_menu, 6,
       ".Options:\r\n   LI  \r\n   CH  \r\n   RU  \r\n   RE  \r\n   ST  \r\n   HE  \r\n\r\n\r\n" +
           command_listing},
      // End of input after the listing.
      {"options\n", command_menu, 7, command_listing + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Answer answer = ask(c.input, c.menu);
    EXPECT_EQ(answer.reply, c.reply);
    EXPECT_EQ(answer.output, c.output);
  }
}

TEST(AskMenuWord, ListsATableLongerThanOneBatchInOrder) {
  // Ten words need two batches, of eight and two. None starts with O, so the single letter o
  // reaches the listing.
  const Menu letters{
      10, "A       B       C       D       E       F       G       H       I       J       ", 1};
  std::string listing = ".Options:";
  for (const char letter : std::string_view("ABCDEFGHIJ"))
    listing += std::string("\r\n   ") + letter + "   ";
  listing += "\r\n\r\n\r\n.";
  const Answer answer = ask("o\nj\n", letters);
  EXPECT_EQ(answer.reply, 10);
  EXPECT_EQ(answer.output, listing);
  EXPECT_EQ(ask("z\n", letters).reply, 11);
}

TEST(AskMenuWord, EndOfInputIsNoWord) {
  struct Case {
    std::string_view input;
    Menu menu;
    std::int16_t reply;
  };
  // The character 0x1A ends the input just as an empty input does. A line break follows the prompt
  // in these cases, whereas an answered prompt leaves the full stop alone.
  const std::vector<Case> cases = {
      {"", command_menu, 7},
      {"", report_choice, 3},
      {"\x1a", command_menu, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu.word_count);
    const Answer answer = ask(c.input, c.menu);
    EXPECT_EQ(answer.reply, c.reply);
    EXPECT_EQ(answer.output, ".\r\n");
  }
}

}  // namespace
}  // namespace acrewise::answers
