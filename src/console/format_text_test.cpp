#include "console/format_text.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace acrewise::console {
namespace {

constexpr bool same(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::string_view(a) == std::string_view(b);
}

// The program's notation, including the forms its texts rely on.
static_assert(check_format("(' ACREWISE',    ' afford')") == nullptr);
static_assert(check_format("(8X 'Hired labor cost per hour', 17X, '$',4X, F5.2, /)") == nullptr);
static_assert(check_format("('adjust.',      ,'  Rental'/' not')") == nullptr);
static_assert(check_format("(//30X,'SUMMARY',///,F 1 0 . 2)") == nullptr);
static_assert(check_format("(A\\)") == nullptr);
static_assert(check_format("(t10, f8.2, a10, i2)") == nullptr);
static_assert(check_format("(' ''setaside''')") == nullptr);

// Malformed texts.
static_assert(same(check_format("' x'"), "a format text begins with ("));
static_assert(same(check_format("(' x'"), "a format text ends with )"));
static_assert(same(check_format("(' x)"), "a literal is not closed"));
static_assert(same(check_format("(' x') junk"), "nothing may follow the closing )"));
static_assert(same(check_format("(5,' x')"), "a number stands before a comma or a slash"));
static_assert(same(check_format("(5/' x')"), "a number stands before a comma or a slash"));
static_assert(same(check_format("(5Q)"), "a number must be followed by X"));
static_assert(same(check_format("(F5)"), "Fw.d wants a point and decimals"));
static_assert(same(check_format("(F5.5)"), "Fw.d wants d below w"));
static_assert(same(check_format("(E10.2)"), "an element that the notation does not know"));
static_assert(same(check_format("(T)"), "Tn wants n from 1 to 128"));
static_assert(same(check_format("(A\\,'x')"), "a backslash must be the last element"));
static_assert(same(check_format("('')"), "a literal is empty"));

// Literals are unquoted once, at build time.
constexpr auto quoted = format_text<"(1X,'Cost of fallow and ''setaside''',T41,F9.2)">;
static_assert(quoted.ops.size() == 4);
static_assert(quoted.ops[1].code == OpCode::Literal && quoted.ops[1].width == 29);
static_assert(std::string_view(quoted.pool.data() + quoted.ops[1].offset, quoted.ops[1].width) ==
              "Cost of fallow and 'setaside'");
static_assert(quoted.ops[3].code == OpCode::Real && quoted.ops[3].width == 9 && quoted.ops[3].decimals == 2);

// Items against data elements.
constexpr auto real_and_text = format_text<"(F8.2,A10)">;
constexpr ItemKind single_text[] = {ItemKind::Single, ItemKind::Text};
constexpr ItemKind double_text[] = {ItemKind::Double, ItemKind::Text};
constexpr ItemKind text_single[] = {ItemKind::Text, ItemKind::Single};
constexpr ItemKind single_only[] = {ItemKind::Single};
static_assert(check_items(real_and_text.view(), single_text) == nullptr);
static_assert(check_items(real_and_text.view(), double_text) == nullptr);
static_assert(same(check_items(real_and_text.view(), text_single), "F takes a real item"));
static_assert(same(check_items(real_and_text.view(), single_only), "a data element of the text gets no item"));
constexpr auto reused = format_text<"(4X, A4)">;
constexpr ItemKind three_texts[] = {ItemKind::Text, ItemKind::Text, ItemKind::Text};
static_assert(check_items(reused.view(), three_texts) == nullptr);
constexpr auto no_data = format_text<"(1X, /)">;
static_assert(same(check_items(no_data.view(), single_only), "items given to a text without data elements"));
constexpr auto integer = format_text<"(I2)">;
static_assert(same(check_items(integer.view(), single_only), "I takes an integer item"));
static_assert(check_read(format_text<"(A80)">.view(), 1) == nullptr);
static_assert(same(check_read(format_text<"(A)">.view(), 1), "a read format wants Aw with a width"));
static_assert(same(check_read(format_text<"(F5.2)">.view(), 1), "a read format holds only Aw elements"));

TEST(FormatText, ChecksRunAtBuildTime) {
  // Everything above is a static_assert; this records that the file was built.
  EXPECT_EQ(check_format("(1X)"), nullptr);
  EXPECT_NE(check_format("(1X"), nullptr);
}

}  // namespace
}  // namespace acrewise::console
