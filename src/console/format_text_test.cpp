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

// Literals are unquoted once, at build time, and laid out with the moves around them
// as one template of the record's characters.
constexpr auto quoted = format_text<"(1X,'Cost of fallow and ''setaside''',T41,F9.2)">;
static_assert(quoted.ops.size() == 2);
static_assert(quoted.ops[0].code == OpCode::Template && quoted.ops[0].at == 2 &&
              quoted.ops[0].next == 41);
static_assert(std::string_view(quoted.pool.data() + quoted.ops[0].offset, quoted.ops[0].width) ==
              "Cost of fallow and 'setaside'");
static_assert(quoted.ops[1].code == OpCode::Real && quoted.ops[1].width == 9 &&
              quoted.ops[1].decimals == 2);

// What a template may cover: a move back over what the run itself wrote is laid out;
// a move back below the extent left by a field keeps the field's characters, so that
// run stays as it is; a trailing move only sets the next position; Tn counts from the
// record's start; a record starts again after a slash.
constexpr bool template_is(const auto& text, std::size_t index, std::size_t at, std::size_t next,
                           std::string_view chars) {
  const Op& op = text.ops[index];
  return op.code == OpCode::Template && op.at == at && op.next == next &&
         std::string_view(text.pool.data() + op.offset, op.width) == chars;
}
constexpr auto overwrite = format_text<"('abcdef',T2,2X,'z')">;
static_assert(overwrite.ops.size() == 1 && template_is(overwrite, 0, 1, 5, "abczef"));
constexpr auto back_and_over = format_text<"('abc',T2,'XYZW',3X)">;
static_assert(back_and_over.ops.size() == 1 && template_is(back_and_over, 0, 1, 9, "aXYZW"));
constexpr auto after_field = format_text<"(F5.2,T3,'x',2X,'y',T20)">;
static_assert(after_field.ops.size() == 6 && after_field.ops[1].code == OpCode::Tab &&
              after_field.ops[3].code == OpCode::Skip);
constexpr auto gap_after_field = format_text<"(F5.2,T9,'x',2X,'y',T20)">;
static_assert(gap_after_field.ops.size() == 2 && template_is(gap_after_field, 1, 9, 20, "x  y"));
constexpr auto records = format_text<"(5X,'a'/T3,'b',/,I2,1X)">;
static_assert(records.ops.size() == 6 && template_is(records, 0, 6, 7, "a") &&
              template_is(records, 2, 3, 4, "b") && records.ops[5].code == OpCode::Tab &&
              records.ops[5].width == 4);
// After an A without width the positions are not known: the ops stay as scanned.
constexpr auto unknown = format_text<"(A,1X,'x')">;
static_assert(unknown.ops.size() == 3 && unknown.ops[1].code == OpCode::Skip &&
              unknown.ops[2].code == OpCode::Literal);
// Nor past the record buffer, where the engine places the characters by piece.
constexpr auto long_record = format_text<"(120X,'abcdefghijkl')">;
static_assert(long_record.ops.size() == 2 && long_record.ops[0].code == OpCode::Tab &&
              long_record.ops[0].width == 121 && long_record.ops[1].code == OpCode::Literal);

// Items against data elements.
constexpr auto real_and_text = format_text<"(F8.2,A10)">;
constexpr ItemKind single_text[] = {ItemKind::Single, ItemKind::Text};
constexpr ItemKind double_text[] = {ItemKind::Double, ItemKind::Text};
constexpr ItemKind text_single[] = {ItemKind::Text, ItemKind::Single};
constexpr ItemKind single_only[] = {ItemKind::Single};
static_assert(check_items(real_and_text.view(), single_text) == nullptr);
static_assert(check_items(real_and_text.view(), double_text) == nullptr);
static_assert(same(check_items(real_and_text.view(), text_single), "F takes a real item"));
static_assert(same(check_items(real_and_text.view(), single_only),
                   "a data element of the text gets no item"));
constexpr auto reused = format_text<"(4X, A4)">;
constexpr ItemKind three_texts[] = {ItemKind::Text, ItemKind::Text, ItemKind::Text};
static_assert(check_items(reused.view(), three_texts) == nullptr);
constexpr auto no_data = format_text<"(1X, /)">;
static_assert(same(check_items(no_data.view(), single_only),
                   "items given to a text without data elements"));
constexpr auto integer = format_text<"(I2)">;
static_assert(same(check_items(integer.view(), single_only), "I takes an integer item"));
static_assert(check_read(format_text<"(A80)">.view(), 1) == nullptr);
static_assert(same(check_read(format_text<"(A)">.view(), 1),
                   "a read format wants Aw with a width"));
static_assert(same(check_read(format_text<"(F5.2)">.view(), 1),
                   "a read format holds only Aw elements"));

TEST(FormatText, ChecksRunAtBuildTime) {
  // Everything above is a static_assert; this records that the file was built.
  EXPECT_EQ(check_format("(1X)"), nullptr);
  EXPECT_NE(check_format("(1X"), nullptr);
}

}  // namespace
}  // namespace acrewise::console
