/*
 * Checks the UTF-8 reader at the edges of each length and on each kind of fault, then the walk
 * over a text that mixes good characters with faults. Each character read is also written back
 * with append_utf8(), so reader and writer are held to each other.
 */
#include "whatif/analysis/utf8.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace acrewise::whatif {
namespace {

TEST(Utf8Character, EachFormAndEachFault) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<char32_t> code;  // none for a fault
    std::size_t length;
  };
  // The bytes are std::string so that the NUL case can hold a zero byte, which a plain C string
  // would take for its end. The "x" after e acute shows that bytes beyond the first character are
  // left alone.
  const Case cases[] = {
      {"ASCII", "A", U'A', 1},
      {"NUL", std::string(1, '\0'), U'\0', 1},
      {"last of one byte", "\x7F", 0x7F, 1},
      {"first of two bytes", "\xC2\x80", 0x80, 2},
      {"e acute", "\xC3\xA9x", 0xE9, 2},
      {"last of two bytes", "\xDF\xBF", 0x7FF, 2},
      {"first of three bytes", "\xE0\xA0\x80", 0x800, 3},
      {"euro", "\xE2\x82\xAC", 0x20AC, 3},
      {"last before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
      {"first after them", "\xEE\x80\x80", 0xE000, 3},
      {"last of three bytes", "\xEF\xBF\xBF", 0xFFFF, 3},
      {"first of four bytes", "\xF0\x90\x80\x80", 0x10000, 4},
      {"last character", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"empty", "", std::nullopt, 0},
      {"stray continuation", "\x80", std::nullopt, 0},
      {"overlong slash, two bytes", "\xC0\xAF", std::nullopt, 0},
      {"overlong lead C1", "\xC1\xBF", std::nullopt, 0},
      {"overlong slash, three bytes", "\xE0\x80\xAF", std::nullopt, 0},
      {"overlong e acute, three bytes", "\xE0\x83\xA9", std::nullopt, 0},
      {"overlong, four bytes", "\xF0\x8F\xBF\xBF", std::nullopt, 0},
      {"first surrogate", "\xED\xA0\x80", std::nullopt, 0},
      {"last surrogate", "\xED\xBF\xBF", std::nullopt, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, 0},
      {"lead F5", "\xF5\x80\x80\x80", std::nullopt, 0},
      {"lead FF", "\xFF", std::nullopt, 0},
      {"cut short", "\xE2\x82", std::nullopt, 0},
      {"continuation missing", "\xC3\x41", std::nullopt, 0},
  };
  // The ASSERT ends the test on a mismatch, so c.code is not read below when it is empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Utf8Character> character = utf8_character(c.bytes);
    ASSERT_EQ(character.has_value(), c.code.has_value());
    if (!character) continue;
    EXPECT_EQ(character->code, *c.code);
    EXPECT_EQ(character->length, c.length);
    std::string again;
    append_utf8(character->code, again);
    // Only the first c.length bytes are compared, because a case may carry more text than its one
    // character.
    EXPECT_EQ(again, c.bytes.substr(0, c.length));
  }
}

TEST(Utf8Next, AFaultIsOneByte) {
  // Eleven bytes in all: the last character begins at 7 and takes four, so no start follows it.
  const std::string text = "a\xC3\xA9\x80\xE0\x83\xA9\xF0\x9F\x8C\xBD";
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); at = utf8_next(text, at))
    starts.push_back(at);
  // a, é, the stray byte, the overlong form's three bytes one by one, the ear of corn.
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 1, 3, 4, 5, 6, 7}));
  // A single fault anywhere makes the whole text fail, though the walk above gets past it; an
  // empty text holds no fault and passes.
  EXPECT_FALSE(is_utf8(text));
  EXPECT_TRUE(is_utf8("a\xC3\xA9\xF0\x9F\x8C\xBD"));
  EXPECT_TRUE(is_utf8(""));
}

}  // namespace
}  // namespace acrewise::whatif
