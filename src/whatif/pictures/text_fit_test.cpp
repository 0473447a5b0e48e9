#include "whatif/pictures/text_fit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "whatif/analysis/name_text.hpp"
#include "whatif/analysis/utf8.hpp"
#include "whatif/paint/chart_paint.hpp"

namespace acrewise::whatif {
namespace {

// Ten units a character, whatever the character: widths worked by hand.
class Monospace final : public TextMeasure {
 public:
  TextSize measure(std::string_view text, const TextStyle&) const override {
    double characters = 0;
    for (std::size_t at = 0; at < text.size(); at = utf8_next(text, at))
      ++characters;
    return {characters * 10, 12};
  }
};

const Monospace monospace;
const TextStyle style{10, false};

TEST(Elided, CutAtEitherEndBetweenCharacters) {
  struct Case {
    const char* text;
    double width;
    Cut cut;
    const char* expected;
  };
  const Case cases[] = {
      {"short.txt", 90, Cut::Start, "short.txt"},  // fits exactly
      {"short.txt", 90, Cut::End, "short.txt"},
      {"tracts/north.txt", 100, Cut::Start, "\xE2\x80\xA6north.txt"},  // 1 + 9 characters
      {"CORN, OATS and WHEAT", 100, Cut::End, "CORN, OAT\xE2\x80\xA6"},
      // Two-byte characters count once, and no cut falls inside one.
      {"M\xC3\xBC\xC3\xBC\xC3\xBCller", 50, Cut::End, "M\xC3\xBC\xC3\xBC\xC3\xBC\xE2\x80\xA6"},
      {"M\xC3\xBC\xC3\xBC\xC3\xBCller", 60, Cut::Start, "\xE2\x80\xA6\xC3\xBCller"},
      // Room for the ellipsis and no more.
      {"abc", 10, Cut::End, "\xE2\x80\xA6"},
      {"abc", 10, Cut::Start, "\xE2\x80\xA6"},
      {"abc", 0, Cut::End, "\xE2\x80\xA6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.cut == Cut::Start ? ", start" : ", end"));
    const std::string shown = elided(c.text, c.width, c.cut, style, monospace);
    EXPECT_EQ(shown, c.expected);
    EXPECT_TRUE(is_utf8(shown));
  }
}

TEST(WrappedWords, BrokenAtBlanksWithinTheWidth) {
  struct Case {
    const char* words;
    double width;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"", 100, {}},
      {"as it is", 80, {"as it is"}},
      {"  two  blanks kept", 180, {"  two  blanks kept"}},  // fits: as it is
      {"one two three four", 90, {"one two", "three", "four"}},
      {"one two three four", 130, {"one two three", "four"}},
      // A word wider than the line stands alone, for the caller to cut.
      {"a enormousword b", 50, {"a", "enormousword", "b"}},
      {"\xC3\xA9t\xC3\xA9 hiver", 60, {"\xC3\xA9t\xC3\xA9", "hiver"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(wrapped_words(c.words, c.width, style, monospace), c.expected);
  }
}

// With the fonts the pictures use: a path cut to the width keeps its end.
TEST(Elided, KeepsTheEndOfAPathWithTheRealFonts) {
  const FontSet fonts;
  const TextStyle size{16, false};
  const std::string path = "/home/someone/tracts/2024/north quarter \xC3\xBC.txt";
  const double room = fonts.measure("north quarter.txt", size).width;
  const std::string shown = elided(path, room, Cut::Start, size, fonts);
  EXPECT_LE(fonts.measure(shown, size).width, room);
  EXPECT_TRUE(shown.starts_with("\xE2\x80\xA6")) << shown;
  EXPECT_TRUE(path.ends_with(shown.substr(3))) << shown;
  EXPECT_EQ(shown_name(shown), shown);  // cut between characters
}

}  // namespace
}  // namespace acrewise::whatif
