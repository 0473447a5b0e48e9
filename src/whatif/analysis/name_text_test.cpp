/*
 * Checks both name functions byte for byte against a table of names, then checks that look-alike
 * names stay distinct. The table holds valid, control, malformed and backslash cases, and the
 * second test needs only the number of different results.
 */
#include "whatif/analysis/name_text.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace acrewise::whatif {
namespace {

TEST(NameText, ShownNamesEscapeWhatIsNoPrintableText) {
  struct Case {
    // The `json` text is what json_name returns, before a JSON writer escapes anything, so a tab
    // is still a raw tab there.
    std::string name;
    std::string shown;
    std::string json;
  };
  const Case cases[] = {
      {"examples/worked.txt", "examples/worked.txt", "examples/worked.txt"},
      {"M\xC3\xBCller \xE2\x82\xAC.txt", "M\xC3\xBCller \xE2\x82\xAC.txt",
       "M\xC3\xBCller \xE2\x82\xAC.txt"},
      {"a\tb", "a\\tb", "a\tb"},
      {"a\nb.txt", "a\\nb.txt", "a\nb.txt"},
      {"\x1b[31mred", "\\x1b[31mred", "\x1b[31mred"},
      {"del\x7f", "del\\x7f", "del\x7f"},
      {"c1\xC2\x9b", "c1\\xc2\\x9b", "c1\xC2\x9b"},
      {"\xFF.txt", "\\xff.txt", "\\xff.txt"},                  // no UTF-8 byte
      {"\xFC.txt", "\\xfc.txt", "\\xfc.txt"},                  // Latin-1
      {"\xC0\xAF", "\\xc0\\xaf", "\\xc0\\xaf"},                // overlong
      {"\xED\xA0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},  // surrogate
      {"x\xE2\x82", "x\\xe2\\x82", "x\\xe2\\x82"},             // cut short
      {"back\\slash", "back\\\\slash", "back\\\\slash"},
      {"\\xff.txt", "\\\\xff.txt", "\\\\xff.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_name(c.name), c.shown) << c.name;
    EXPECT_EQ(json_name(c.name), c.json) << c.name;
  }
}

// A name written as the escape of another stays apart from it.
TEST(NameText, NoTwoNamesGiveTheSameText) {
  // The byte FF gives \xff, while the four typed characters \xff give \\xff; without the doubling
  // the two would be equal.
  const std::string names[] = {"\xFF", "\\xff", "\\\xFF", "\\\\xff", "\t", "\\t", "\xC3\xBF"};
  std::set<std::string> shown;
  std::set<std::string> json;
  for (const std::string& name : names) {
    shown.insert(shown_name(name));
    json.insert(json_name(name));
  }
  // A set drops duplicates, so any collision would leave it smaller than the list.
  EXPECT_EQ(shown.size(), std::size(names));
  EXPECT_EQ(json.size(), std::size(names));
}

}  // namespace
}  // namespace acrewise::whatif
