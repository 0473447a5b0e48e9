#include "console/format_text.hpp"

#include <string_view>

namespace acrewise::console {
namespace {

// Every check below runs while this file is compiled.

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
static_assert(check_format("(128X,T128,A128,F64.63,I64)") == nullptr);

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
static_assert(same(check_format("(129X)"), "nX wants n from 1 to 128"));
static_assert(same(check_format("(F65.2)"), "Fw.d wants w from 1 to 64"));
static_assert(same(check_format("(I65)"), "Iw wants w from 1 to 64"));
static_assert(same(check_format("(A129)"), "Aw wants w from 1 to 128"));
static_assert(same(check_format("(A\\,'x')"), "a backslash must be the last element"));
static_assert(same(check_format("('')"), "a literal is empty"));

// The elements as scanned: literals unquoted once, at build time.
constexpr auto quoted = format_text<"(1X,'Cost of fallow and ''setaside''',T41,F9.2)">;
static_assert(quoted.ops.size() == 4 && quoted.ops[1].code == OpCode::Literal &&
              std::string_view(quoted.pool + quoted.ops[1].offset, quoted.ops[1].width) ==
                  "Cost of fallow and 'setaside'");
static_assert(quoted.ops[3].code == OpCode::Real && quoted.ops[3].width == 9 &&
              quoted.ops[3].decimals == 2);

// The records laid out: after the first control character, every position up to the
// extent, the control bytes between records, and where the fields go.
constexpr bool laid_out_as(const FormatView& text, char first_control, std::string_view image) {
  return text.laid_out && text.first_control == first_control && text.image == image;
}
constexpr bool field_is(const FormatView& text, std::size_t index, std::size_t offset,
                        std::size_t width, std::size_t decimals) {
  const Field& field = text.fields[index];
  return field.offset == offset && field.width == width && field.decimals == decimals;
}
// Screen column c is record position c + 1, image offset c - 1 in the first record.
static_assert(laid_out_as(quoted, ' ', "Cost of fallow and 'setaside'                   "));
static_assert(quoted.fields.size() == 1 && field_is(quoted, 0, 39, 9, 2));
// Records after the first begin with their control bytes; an empty record is a single
// blank; a trailing move does not lengthen its record.
constexpr auto records = format_text<"(5X,'a'/T3,'b','0c'/,//1X,I2,1X)">;
static_assert(laid_out_as(records, ' ', "    a\r\n b0c\r\n\r\n\r\n  "));
static_assert(records.fields.size() == 1 && field_is(records, 0, 17, 2, 0));
constexpr auto controls = format_text<"('0a'/'1b'/'+c'/'xd'/' e')">;
static_assert(laid_out_as(controls, '0', "a\r\n\f\b \rb\rc\r\nd\r\ne"));
static_assert(controls.opening[0].size == 3 && controls.opening[1].size == 3);
constexpr auto blank_first = format_text<"(' x')">;
static_assert(blank_first.opening[0].size == 0 && blank_first.opening[1].size == 2);
constexpr auto summary = format_text<"(//30X,'SUMMARY',///,' x'/)">;
static_assert(laid_out_as(summary, ' ',
                          "\r\n\r\n                             SUMMARY\r\n\r\n\r\nx\r\n"));
// A move back: later literals over earlier ones, a field over a literal.
constexpr auto overwrite = format_text<"('abcdef',T2,2X,'z',T30)">;
static_assert(laid_out_as(overwrite, 'a', "bczef"));
constexpr auto field_over_literal = format_text<"(' abcdef',T3,I2)">;
static_assert(laid_out_as(field_over_literal, ' ', "a  def") &&
              field_is(field_over_literal, 0, 1, 2, 0));
// Fields in order, a later one over an earlier one: edited in that order.
constexpr auto field_over_field = format_text<"(1X,F8.2,T3,I2,T20,A3)">;
static_assert(field_over_field.fields.size() == 3 && field_is(field_over_field, 0, 0, 8, 2) &&
              field_is(field_over_field, 1, 1, 2, 0) && field_is(field_over_field, 2, 18, 3, 0));
// Up to the last position of a record, and a move beyond it that writes nothing.
constexpr auto to_the_end = format_text<"(126X,'ab',3X/' c')">;
static_assert(to_the_end.laid_out && to_the_end.image.size() == 127 + 2 + 1);
// Held: the last record stays open.
constexpr auto held = format_text<"(' .'\\)">;
static_assert(laid_out_as(held, ' ', ".") && held.held);
static_assert(!quoted.held);

// Left to be written element by element.
static_assert(!format_text<"(1X,A)">.laid_out);             // the item sets the extent
static_assert(!format_text<"(A\\)">.laid_out);              // the item gives the control character
static_assert(!format_text<"(F8.2,'x')">.laid_out);         // the same
static_assert(!format_text<"(1X,F8.2,T3,'ab')">.laid_out);  // a literal over a field
static_assert(!format_text<"(1X/1X,I2,T2,'a')">.laid_out);  // also in a later record
static_assert(!format_text<"(120X,'abcdefghijkl')">.laid_out);  // past max_record
static_assert(!format_text<"(T128,I2)">.laid_out);              // a field past max_record
static_assert(format_text<"(T127,I2)">.laid_out);
static_assert(format_text<"(1X,F8.2,T3,'ab')">.ops.size() == 4);
// The item is the record.
static_assert(format_text<"(A\\)">.item_is_record && format_text<"(A)">.item_is_record);
static_assert(!format_text<"(A10)">.item_is_record && !format_text<"(A,A)">.item_is_record &&
              !format_text<"(1X,A)">.item_is_record && !format_text<"(A/)">.item_is_record);

// Items against data elements.
constexpr auto real_and_text = format_text<"(F8.2,A10)">;
constexpr ItemKind single_text[] = {ItemKind::Single, ItemKind::Text};
constexpr ItemKind double_text[] = {ItemKind::Double, ItemKind::Text};
constexpr ItemKind text_single[] = {ItemKind::Text, ItemKind::Single};
constexpr ItemKind single_only[] = {ItemKind::Single};
static_assert(check_items(real_and_text, single_text) == nullptr);
static_assert(check_items(real_and_text, double_text) == nullptr);
static_assert(same(check_items(real_and_text, text_single), "F takes a real item"));
static_assert(same(check_items(real_and_text, single_only),
                   "a data element of the text gets no item"));
constexpr auto reused = format_text<"(4X, A4)">;
constexpr ItemKind three_texts[] = {ItemKind::Text, ItemKind::Text, ItemKind::Text};
static_assert(check_items(reused, three_texts) == nullptr);
constexpr auto no_data = format_text<"(1X, /)">;
static_assert(same(check_items(no_data, single_only),
                   "items given to a text without data elements"));
constexpr auto integer = format_text<"(I2)">;
static_assert(same(check_items(integer, single_only), "I takes an integer item"));
static_assert(check_read(format_text<"(A80)">, 1) == nullptr);
static_assert(same(check_read(format_text<"(A)">, 1), "a read format wants Aw with a width"));
static_assert(same(check_read(format_text<"(F5.2)">, 1), "a read format holds only Aw elements"));

}  // namespace
}  // namespace acrewise::console
