#include "whatif/analysis/text_fit.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace acrewise::whatif {
namespace {

// The columns of a terminal: a character of one to four bytes counts once, a byte that
// is no UTF-8 once (it is shown so, as \xHH, by the names' escaping).
TEST(CharacterCount, CharactersNotBytes) {
  const std::pair<std::string_view, std::size_t> cases[] = {
      {"", 0},
      {"WHEAT", 5},
      {"\xC3\x96lf\xC3\xA9ld", 6},  // Ölféld, 8 bytes
      {"\xE2\x82\xAC"
       "100",
       4},                      // €100
      {"\xF0\x9F\x8C\xBD", 1},  // an ear of corn, 4 bytes
      {"\xFF"
       "a",
       2},              // a stray byte
      {"\xE2\x82", 2},  // a character cut short: two faults
  };
  for (const auto& [text, count] : cases)
    EXPECT_EQ(character_count(text), count) << text;
}

}  // namespace
}  // namespace acrewise::whatif
