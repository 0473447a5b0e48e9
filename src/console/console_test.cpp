/*
 * Runs the console against an in-memory device and compares exact bytes, outcomes and device
 * calls. Write tests hold two paths to the same output: copying a laid-out text's image into the
 * output buffer, or placing the elements one by one. The format text, the number of items and the
 * room left in the buffer decide between them, so the tests vary all three. What a record begins
 * with depends on the write or read before it, so the statements of a session must keep their
 * order. Read tests feed scripted input and check lines, padding and the end of input.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/memory_device.hpp"

namespace acrewise::console {
namespace {

// The first character of a record is its control character and is not shown on a fresh line. The
// second literal belongs to the same record, so its blank does show.
constexpr auto fmt_title = format_text<"(' ACREWISE - Estimates',    ' afford')">;
constexpr auto fmt_zero = format_text<"('0Do you want a description?')">;
// The backslash holds the line open, so that an answer follows the prompt on the same line.
constexpr auto fmt_prompt = format_text<"(A\\)">;
// The slash ends a record before anything is placed in it; such an empty record counts as a single
// blank, its control character.
constexpr auto fmt_slash_first = format_text<"(/1X,'For each crop')">;
// F8.2 fills positions 10 to 17, NA 40 and 41, the text 63 to 72.
constexpr auto fmt_columns = format_text<"(1X, T10, F8.2, T40, 'NA', T63, A10)">;
constexpr auto fmt_words = format_text<"(4X, A4)">;
constexpr auto fmt_two_empty = format_text<"(1X, /)">;
// Seven records: two empty ones, the heading, two empty ones, x, and one more empty one after the
// last slash.
constexpr auto fmt_summary = format_text<"(//30X,'SUMMARY',///,' x'/)">;
constexpr auto fmt_pause = format_text<"(' ',47X,'Press ENTER')">;
constexpr auto fmt_a80 = format_text<"(A80)">;
constexpr auto fmt_a20 = format_text<"(A20)">;
constexpr auto fmt_a1 = format_text<"(A1)">;
constexpr auto fmt_integer = format_text<"(' Limits for variable ', I2, ': ', F16.4)">;
constexpr auto fmt_wide_item = format_text<"(1X,A6,'|')">;
// After output, x gives the same CR LF as a blank does.
constexpr auto fmt_controls = format_text<"('1page'/'+over'/'xother')">;
constexpr auto fmt_after_open = format_text<"(' a',/,'0b',/,' c')">;

using Session = MemoryConsole;

// The blank is the control character, so only the dot shows on a fresh line.
const std::string_view prompt_text = " .";

TEST(ConsoleWrite, ControlCharactersAndCursor) {
  Session run("Y\n");
  write_format(run.console, fmt_title);  // the first record starts where the cursor stands
  // After output, 0 gives CR LF and one more LF, which leaves an empty line in between.
  write_format(run.console, fmt_zero);
  write_format(run.console, fmt_prompt, prompt_text);
  // The prompt holds the line open, so the read below sends no CR LF before it takes the answer.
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
  // Unlike a blank, 1 writes its bytes even as the first output of the run.
  EXPECT_EQ(run.output(), "\r\n\f\b \rpage\rover\r\nother");
}

// Only the first record of a statement continues a line left open; the next one has
// its control character again.
TEST(ConsoleWrite, OpenLineEndsAtTheNextRecord) {
  Session run;
  write_format(run.console, fmt_prompt, prompt_text);
  // The open line takes the whole first record, control character included: the blank of ' a'
  // shows after the dot.
  write_format(run.console, fmt_after_open);
  EXPECT_TRUE(run.console.state().line_complete);
  EXPECT_EQ(run.output(), ". a\r\n\nb\r\nc");
}

TEST(ConsoleWrite, TabsPutFieldsInTheirColumns) {
  Session run;
  const std::array<char, 80> name = [] {
    std::array<char, 80> n;
    n.fill('z');
    // A10 takes the first 10 of the 80 characters, so neither -OIL nor the z filling may appear.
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
  // Two items for one data element: the element loop ends the record and starts the text again. A4
  // takes the first 4 of each item's 8 characters.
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
  // F16.4 turns the value into 6 blanks and the 10 characters 10000.0000; the seventh blank after
  // the colon belongs to the literal.
  write_format(run.console, fmt_integer, std::int16_t{1}, 10000.0f);
  EXPECT_EQ(run.output(), "    LI|\r\nLimits for variable  1:       10000.0000");
}

// The same text written element by element.
FormatView element_by_element(const FormatView& text) {
  // The copy still points into the pool of `text`, which must therefore outlive it.
  FormatView plain = text;
  // Clearing laid_out shuts off the image copy in Console::write, and clearing item_is_record the
  // shortcut for a lone text. With either left set, some comparisons would run the same path
  // twice.
  plain.laid_out = false;
  plain.item_is_record = false;
  return plain;
}

struct LayoutCase {
  const char* name;
  const FormatView& text;
  // Whether the text must have an image; a change in the layout rules shows here even where the
  // bytes stay the same.
  bool laid_out;
  std::vector<FormatItem> items;
  std::string expected;  // as the first output of the run
};

TEST(ConsoleWrite, LayoutEdgesBothWays) {
  static constexpr auto literal_over_field = format_text<"(1X,F8.2,T3,'ab')">;
  // An image holds its literals before any field is edited, so a literal over a field cannot come
  // from it: 12345.25 fills positions 2 to 9, then ab replaces 3 and 4.
  static constexpr auto back_over_field = format_text<"(1X,F5.2,T3,'x',2X,'y',T20)">;
  // This way round an image works: the field is edited once the literal is in place, and I2 puts a
  // blank and 7 over bc.
  static constexpr auto field_over_literal = format_text<"(' abcdef',T3,I2)">;
  // Fields are edited in the order of their elements, so 42 lands on top of 12345.25 and gives
  // 14245.25.
  static constexpr auto field_over_field = format_text<"(1X,F8.2,T3,I2)">;
  // Moves at the end of a record place nothing: 5X after y adds no trailing blanks.
  static constexpr auto past_extent = format_text<"(1X,F5.2,T10,'x',3X,'y',5X)">;
  static constexpr auto over_literals = format_text<"('1abcdef',T3,2X,'z',T20)">;
  // A without a width is as long as its item, so what T3 comes back over is not known at build
  // time.
  static constexpr auto after_text = format_text<"(1X,A,T3,'x',2X,'y',T20)">;
  static constexpr auto short_text_over = format_text<"(' abcdef',T2,A4)">;
  // ab fills positions 127 and 128, the last of a piece; 3X then moves beyond them without placing
  // anything, so the record still fits.
  static constexpr auto to_the_end = format_text<"(126X,'ab',3X/' c')">;
  // c lands on position 134, so positions 1 to 128 go out as one piece and the rest as another.
  static constexpr auto beyond = format_text<"(1X,'a',T128,'b',5X,'c')">;
  static constexpr auto beyond_blank = format_text<"(1X,'a',T128,10X/' b')">;
  // Placing c at 129 sends out the piece up to 128. The x at 5 is then lost, while y at 135 falls
  // in the current piece.
  static constexpr auto back_into_shown = format_text<"(1X,'a',T128,'bcd',T5,'x',T128,7X,'y')">;
  static constexpr auto back_to_the_piece_end = format_text<"(1X,'a',T128,'bc',T127,'x',' y')">;
  static constexpr auto field_to_the_end = format_text<"(1X,T127,I2)">;
  // F6.2 would cover positions 127 to 132 and so leave the piece, which rules out an image.
  static constexpr auto field_beyond = format_text<"(1X,T127,F6.2)">;
  static constexpr auto item_alone = format_text<"(A)">;
  // The empty item stretches the record to position 127; less the control character, that leaves
  // 126 blanks.
  static constexpr auto empty_at_the_end = format_text<"(T128,A)">;
  static constexpr auto empty_beyond = format_text<"(T128,2X,A)">;
  // 1 + 100 + 36 + 2 + 3 positions make 142, more than the 128 held at once, so the first record
  // goes out in two pieces.
  static constexpr auto long_record =
      format_text<"('0',100X,'abcdefghijklmnopqrstuvwxyz0123456789',2X,'end'/' next')">;
  const std::string blanks_3_to_127(125, ' ');
  // 129 characters, one more than max_record, so the shortcut that copies a lone item whole does
  // not apply.
  const std::string long_item = " " + std::string(127, 'a') + "b";
  const LayoutCase cases[] = {
      {"a literal over a field", literal_over_field, false, {12345.25f}, "1ab45.25"},
      {"a move back over a field", back_over_field, false, {12.25f}, "1x.2y"},
      {"a field over a literal", field_over_literal, true, {std::int16_t{7}}, "a 7def"},
      {"a field over a field", field_over_field, true, {12345.25f, std::int16_t{42}}, "14245.25"},
      {"a move past the extent", past_extent, true, {12.25f}, "12.25   x   y"},
      {"literals over literals", over_literals, true, {}, "\r\n\f\b \rabczef"},
      {"a text at its own length", after_text, false, {std::string_view("abcdef")}, "axcdyf"},
      {"a short text over a literal", short_text_over, true, {std::string_view("x")}, "   xef"},
      {"to the last position", to_the_end, true, {}, blanks_3_to_127 + "ab\r\nc"},
      {"a move beyond 128", beyond, false, {}, "a" + blanks_3_to_127 + "b     c"},
      {"a move beyond 128 alone", beyond_blank, true, {}, "a\r\nb"},
      {"back into a piece shown", back_into_shown, false, {}, "a" + blanks_3_to_127 + "bcd    y"},
      // 'x' falls on the piece shown up to its last position, ' y' partly.
      {"back up to the end of a piece shown",
       back_to_the_piece_end,
       false,
       {},
       "a" + blanks_3_to_127 + "by"},
      {"a field to the last position",
       field_to_the_end,
       true,
       {std::int16_t{42}},
       std::string(125, ' ') + "42"},
      {"a field beyond 128", field_beyond, false, {1.5f}, blanks_3_to_127 + "  1.50"},
      // The item is the record, its first character the control character.
      {"a prompt", fmt_prompt, false, {prompt_text}, "."},
      {"an item with its control character",
       item_alone,
       false,
       {std::string_view("0x")},
       "\r\n\nx"},
      {"an empty item", item_alone, false, {std::string_view()}, ""},
      {"an item of 129 characters",
       item_alone,
       false,
       {std::string_view(long_item)},
       long_item.substr(1)},
      // An empty text still makes the positions before it blanks.
      {"an empty text at 128",
       empty_at_the_end,
       false,
       {std::string_view()},
       std::string(126, ' ')},
      {"an empty text beyond 128",
       empty_beyond,
       false,
       {std::string_view()},
       std::string(128, ' ')},
      {"a record in pieces",
       long_record,
       false,
       {},
       "\r\n\n" + std::string(100, ' ') + "abcdefghijklmnopqrstuvwxyz0123456789  end\r\nnext"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text.laid_out, c.laid_out);
    Session laid;
    // Calls the engine directly, since write_format needs the number and types of the items at
    // build time.
    laid.console.write(c.text, c.items);
    EXPECT_EQ(laid.output(), c.expected);
    Session plain;
    plain.console.write(element_by_element(c.text), c.items);
    EXPECT_EQ(plain.output(), c.expected);
  }
  Session typed;  // through the items' own types
  write_format(typed.console, literal_over_field, 12345.25f);
  // With an image, write_format edits each argument by its own type, with no FormatItem in
  // between; this covers that path.
  write_format(typed.console, field_over_field, 12345.25f, std::int16_t{42});
  static constexpr auto reused = format_text<"(1X,I2)">;
  static_assert(reused.laid_out);
  write_format(typed.console, reused, std::int16_t{1}, std::int16_t{2});  // a record each
  EXPECT_EQ(typed.output(), "1ab45.25\r\n14245.25\r\n 1\r\n 2");
}

TEST(ConsoleWrite, EveryRecordOfAWriteOnAnOpenLineStartsALine) {
  static constexpr auto fmt_open = format_text<"(' x'\\)">;
  static constexpr auto fmt_three = format_text<"(' a'/' b'/'0c')">;
  for (const bool laid_out : {true, false}) {
    SCOPED_TRACE(laid_out ? "laid out" : "element by element");
    Session run;
    write_format(run.console, fmt_title);
    // Leaves the line open after x, so the next statement's first blank is written as a character
    // and gives "x a".
    run.console.write(laid_out ? fmt_open : element_by_element(fmt_open), {});
    EXPECT_FALSE(run.console.state().line_complete);
    run.console.write(laid_out ? fmt_three : element_by_element(fmt_three), {});
    EXPECT_TRUE(run.console.state().line_complete);
    EXPECT_EQ(run.output(), "ACREWISE - Estimates afford\r\nx a\r\nb\r\n\nc");
  }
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
  // Three rounds write 255 bytes (3 * 35 + 150), all rounds about 255000, so the default buffer of
  // 65536 fills more than three times.
  for (int i = 0; i < 3000; ++i) {
    write_format(run.console, fmt_mixed);
    expected += (i == 0 ? "" : "\r\n") + std::string("abc\r\n\ndef\rg");
    write_format(run.console, fmt_controls);
    expected += "\r\n\f\b \rpage\rover\r\nother";
    // This record is longer than max_record, so it is written element by element between copied
    // images.
    if (i % 3 == 0) {
      write_format(run.console, fmt_long);
      expected += long_bytes;
    }
  }
  const std::string output = run.output();
  // Without this check the comparison could pass although the buffer had hardly filled.
  ASSERT_GT(output.size(), 3 * output_buffer_size);
  EXPECT_EQ(output, expected);
}

TEST(ConsoleWrite, FieldsAcrossTheEndOfTheOutputBuffer) {
  // A text with fields in two records, with no room, some room or all the room it needs
  // left in the output buffer.
  static constexpr auto fmt_fill = format_text<"(1X,A)">;
  static constexpr auto fmt_fields = format_text<"(1X,F8.2,T12,I3/'0',A5,'|')">;
  static_assert(fmt_fields.laid_out);
  // 24 bytes, control bytes included. With the default buffer `room` runs from 0 to 32, past this
  // length because copying an image asks for the whole fixed slot of control bytes.
  const std::string expected = "\r\n 1234.50   -7\r\n\n   ab|";
  for (std::size_t room = 0; room <= std::min(expected.size() + 8, output_buffer_size); ++room) {
    SCOPED_TRACE(testing::Message() << room << " bytes of room");
    // At the start of the run the blank control character writes nothing, so the filler alone
    // takes up the buffer and exactly `room` bytes stay free.
    const std::string filler(output_buffer_size - room, '.');
    Session run;
    write_format(run.console, fmt_fill, std::string_view(filler));
    write_format(run.console, fmt_fields, 1234.5f, std::int16_t{-7}, std::string_view("ab"));
    EXPECT_EQ(run.output(), filler + expected);
  }
}

// A format text compiled while the test runs, as format_text<"..."> does at build time.
struct RunTimeFormat {
  std::vector<Op> ops;
  std::string pool;
  std::string image;
  std::vector<Field> fields;
  // Refers to the members above, which must stay in place and unchanged while it is used.
  FormatView view;
};

// Receives what detail::lay_out produces: the first record's control character apart from the
// other bytes, and the fields in element order, since Console::write pairs fields and items by
// index.
struct ImageSink {
  std::string& image;
  std::vector<Field>& fields;
  char control = ' ';
  void first_control(char c) { control = c; }
  void bytes(const char* chars, std::size_t n) { image.append(chars, n); }
  std::size_t size() const { return image.size(); }
  void field(Field f) { fields.push_back(f); }
};

// Scans twice: the first pass checks and counts, the second fills storage of exactly that size.
// Returns false, with `format` untouched, when the text is refused. `format` must be new, since
// image and fields are appended to.
bool compile_at_run_time(std::string_view text, RunTimeFormat& format) {
  detail::FormatCounter counts;
  if (detail::scan_format(text, counts, Check{}) != nullptr) return false;
  // The builder writes through plain pointers, so ops and pool need their full size before the
  // second pass.
  format.ops.resize(counts.ops);
  format.pool.resize(counts.pool);
  detail::FormatBuilder builder{format.ops.data(), format.pool.data()};
  detail::scan_format(text, builder, Check{});
  ImageSink sink{format.image, format.fields};
  const bool laid_out = detail::lay_out(format.ops, format.pool.data(), sink);
  // Made last, once image and fields have stopped growing, since growth could move their storage.
  // Of the two sets of control bytes, copy_image takes the second after output and the first
  // otherwise.
  format.view = FormatView{format.ops,
                           format.pool.data(),
                           laid_out,
                           {control_bytes(sink.control, false), control_bytes(sink.control, true)},
                           sink.control,
                           format.image,
                           format.fields,
                           !format.ops.empty() && format.ops.back().code == OpCode::Hold,
                           detail::item_is_record(format.ops)};
  return true;
}

// Many generated texts and items, each written from its image and element by element
// after one of the states a write can meet: the same bytes either way.
TEST(ConsoleWrite, ImagesAgreeWithElementByElement) {
  // The seed is fixed so that a failing text comes back on the next run.
  std::mt19937 random(20240607);
  // Both bounds are included, as the uses below expect: pick(0, 9) reaches all 10 letters.
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  auto chance = [&](int percent) { return pick(1, 100) <= percent; };
  const std::string letters = "abXZ01+ .'";
  std::size_t laid_out = 0;
  const int texts = 4000;
  for (int n = 0; n < texts; ++n) {
    std::string text = "(";
    // The kinds of the data elements in text order; one item is made for each.
    std::vector<ItemKind> kinds;
    const int elements = pick(1, 12);
    for (int e = 0; e < elements; ++e) {
      if (e > 0) text += ',';
      // Out of 100: 30 literals, 12 nX, 12 Tn, 12 F, 6 I, 12 A and 16 slashes.
      const int what = pick(1, 100);
      if (what <= 30) {
        text += '\'';
        for (int k = pick(1, 8); k > 0; --k) {
          const char c = letters[static_cast<std::size_t>(pick(0, 9))];
          // A quote inside a literal is written twice; a single one would end the literal.
          text += c == '\'' ? std::string("''") : std::string(1, c);
        }
        text += '\'';
      } else if (what <= 42) {
        // A few long moves carry records up to position 128 and beyond, where the two paths are
        // most likely to differ.
        text += std::to_string(chance(5) ? pick(100, 128) : pick(1, 20)) + "X";
      } else if (what <= 54) {
        text += "T" + std::to_string(chance(5) ? pick(100, 128) : pick(1, 40));
      } else if (what <= 66) {
        const int width = pick(1, 12);
        // Leaves at least one position besides the decimals: F1 gets 0 of them, F3 at most 2, F12
        // at most 5.
        text += "F" + std::to_string(width) + "." + std::to_string(pick(0, std::min(width - 1, 5)));
        kinds.push_back(chance(50) ? ItemKind::Single : ItemKind::Double);
      } else if (what <= 72) {
        text += "I" + std::to_string(pick(1, 6));
        kinds.push_back(ItemKind::Integer);
      } else if (what <= 84) {
        text += chance(10) ? "A" : "A" + std::to_string(pick(1, 10));
        kinds.push_back(ItemKind::Text);
      } else {
        text += '/';
      }
    }
    if (chance(3)) {  // a text whose item is its record
      // Starts over, kinds included: a lone A seldom arises by chance, and it has its own shortcut
      // in Console::write.
      text = "(A";
      kinds = {ItemKind::Text};
    }
    if (chance(10)) text += ",\\";
    text += ')';
    RunTimeFormat format;
    ASSERT_TRUE(compile_at_run_time(text, format)) << text;
    laid_out += format.view.laid_out ? 1 : 0;

    std::vector<std::string> texts_of_items;
    // The items are views of these strings. Growing the vector would move the strings, and a short
    // one usually keeps its characters inside itself, so earlier views would dangle.
    texts_of_items.reserve(kinds.size());
    std::vector<FormatItem> items;
    for (const ItemKind kind : kinds) {
      // Ranges from 0 and 2^-30 up to 2^44, so that some values vanish in rounding and others are
      // too long for their field.
      const double magnitude = std::ldexp(pick(0, 1 << 20), pick(-30, 24));
      const double value = chance(10) ? 0 : (chance(30) ? -magnitude : magnitude);
      switch (kind) {
        case ItemKind::Single:
          items.emplace_back(static_cast<float>(value));
          break;
        case ItemKind::Double:
          // Half of these are whole hundredths from -1000.00 to 1000.00, which the wide range
          // above seldom gives.
          items.emplace_back(chance(50) ? pick(-100000, 100000) / 100.0 : value);
          break;
        case ItemKind::Integer:
          // The shift spreads the magnitudes: by 0 the full range stays, by 15 only 0 or -1 is
          // left.
          items.emplace_back(static_cast<std::int16_t>(pick(-32768, 32767) >> pick(0, 15)));
          break;
        case ItemKind::Text:
          texts_of_items.emplace_back(static_cast<std::size_t>(pick(0, 12)),
                                      static_cast<char>('a' + pick(0, 25)));
          if (!texts_of_items.back().empty() && chance(30))
            texts_of_items.back()[0] = " 01+"[pick(0, 3)];  // a control character
          items.emplace_back(std::string_view(texts_of_items.back()));
          break;
      }
    }

    const int state = pick(0, 4);
    // The remainder keeps `room` below the buffer's size, so the filler's length cannot wrap
    // around when the buffer is built small.
    const std::size_t room = static_cast<std::size_t>(pick(0, 300)) % output_buffer_size;
    // Writes one statement in a fresh session brought to `state`, so that its two calls differ in
    // nothing but the view.
    auto written = [&](const FormatView& view) {
      static constexpr auto fmt_output = format_text<"(' x')">;
      static constexpr auto fmt_open = format_text<"(' .'\\)">;
      static constexpr auto fmt_fill = format_text<"(1X,A)">;
      static constexpr auto fmt_a1 = format_text<"(A1)">;
      static constexpr auto fmt_after = format_text<"('+y')">;
      Session run("answer\n");
      const std::string filler(output_buffer_size - room, '.');
      std::array<char, 1> answer;
      switch (state) {
        case 0:  // the start of the run
          break;
        case 1:
          write_format(run.console, fmt_output);
          break;
        case 2:
          write_format(run.console, fmt_open);
          break;
        case 3:
          // After a read a blank control character writes no CR LF, unlike after output.
          read_format(run.console, fmt_a1, answer);
          break;
        case 4:  // little room left in the output buffer
          write_format(run.console, fmt_fill, std::string_view(filler));
          break;
      }
      run.console.write(view, items);
      // On a complete line this gives CR and y; on a line left open it shows +y in full.
      write_format(run.console, fmt_after);  // shows whether the line was left open
      return run.output();
    };
    const std::string from_image = written(format.view);
    const std::string by_element = written(element_by_element(format.view));
    if (from_image != by_element) {
      ADD_FAILURE() << text << " after state " << state << ":\n  from the image    [" << from_image
                    << "]\n  element by element [" << by_element << "]";
      return;
    }
  }
  // The generated texts reach both sides of every condition of the layout.
  EXPECT_GT(laid_out, static_cast<std::size_t>(texts / 5));
  // More than 800 and fewer than 3200 of the 4000 texts must have an image; a text without one
  // takes the element path in both calls.
  EXPECT_LT(laid_out, static_cast<std::size_t>(texts * 4 / 5));
}

struct ReadCase {
  const char* name;
  std::string input;
  ReadOutcome first;
  std::string line;  // what the first (A80) read delivers, before the blank padding
  ReadOutcome second;
  // The reads add a CR LF for each line or end of input that came without a line feed; nothing was
  // written before them that would need another.
  std::string bytes;  // what the two reads write
};

TEST(ConsoleRead, LinesAsDelivered) {
  // 130 characters: the console keeps 126, A80 takes 80 of those, and the rest must not turn up in
  // the next read.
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
    // Single bytes part a CR from its LF across two device reads, and the pair must still be
    // dropped; the largest size exceeds the input buffer.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
      SCOPED_TRACE(testing::Message() << c.name << ", read in pieces of " << piece);
      Session run(c.input);
      run.device.set_read_size(piece);
      std::array<char, 80> line;
      // The marks show that a read meeting the end of input leaves the variable alone, while a
      // delivered line overwrites all 80.
      line.fill('?');
      ASSERT_EQ(read_format(run.console, fmt_a80, line), c.first);
      std::string expected = c.first == ReadOutcome::Done ? c.line : std::string(80, '?');
      // Pads a short line with blanks, abc with 77 of them; the 80 marks stay as they are.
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
  // A1 takes one character of the line and blanks fill the variable; yz is dropped with its line.
  EXPECT_EQ(std::string(scratch.data(), 4), "x   ");
  std::array<char, 2> narrow;  // A20 into 2 characters keeps the last 2 of the 20
  EXPECT_EQ(read_format(run.console, fmt_a20, narrow), ReadOutcome::Done);
  // The field's last 2 characters are at 18 and 19 counted from 0, beyond the 3 of abc, so both
  // are blank.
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
  // The line after the Ctrl-Z is still in the input, yet a later read must not reach it.
  EXPECT_EQ(read_format(run.console, fmt_a80, line), ReadOutcome::EndOfInput);
}

TEST(ConsoleRead, ReadAfterACompleteLineStartsAFreshOne) {
  Session run("\n");
  // Leaves its line complete, so the read first moves to a fresh one; the typed Enter then adds no
  // bytes.
  write_format(run.console, fmt_pause);
  std::array<char, 4> scratch;
  EXPECT_EQ(read_format(run.console, fmt_a1, scratch), ReadOutcome::Done);
  EXPECT_EQ(run.output(), std::string(47, ' ') + "Press ENTER\r\n");
}

TEST(ConsoleStop, EndMessageBelowTheAnswer) {
  Session after_answer("STOP\n");
  write_format(after_answer.console, fmt_prompt, prompt_text);
  std::array<char, 80> line;
  // The typed Enter has already moved the cursor down, so stop writes its message without a CR LF
  // before it.
  read_format(after_answer.console, fmt_a80, line);
  stop_with_message(after_answer.console, "End of ACREWISE");
  // Asks the device itself, which also shows that stop has sent everything out.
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
      // Writing only fills the buffer: in round 2 just the flushes of rounds 0 and 1 have been
      // counted.
      EXPECT_EQ(run.device.write_calls(), answers ? static_cast<std::size_t>(i) : 0u);
      read_format(run.console, fmt_a80, line);
      EXPECT_EQ(run.device.write_calls(), answers ? static_cast<std::size_t>(i + 1) : 0u);
    }
    stop_with_message(run.console, "End");
    // Three reads and the stop, or the stop alone.
    EXPECT_EQ(run.device.write_calls(), answers ? 4u : 1u);
  }
}

TEST(ConsoleFlush, FailedOutputEndsTheInput) {
  Session run("a\nb\n");
  run.device.fail_after(3);
  write_format(run.console, fmt_zero);
  std::array<char, 80> line;
  // The read flushes the waiting output first; that write fails, so the read ends without asking
  // the device for a line.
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
    // The input offset at which reads begin to fail: b stands at 2, c at 3, d at 5, and 7 is the
    // end.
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
      // Once the input has ended, a read returns before it asks the device, so this count must
      // stand still.
      const std::size_t calls = run.device.read_calls();
      EXPECT_EQ(read_format(run.console, fmt_a80, line), ReadOutcome::EndOfInput);
      EXPECT_EQ(run.device.read_calls(), calls);  // nothing is read after the failure
    }
  }
  Session ended("a\n");
  std::array<char, 80> line;
  // A plain end of input ends this loop as well, but must not count as a failure.
  while (read_format(ended.console, fmt_a80, line) == ReadOutcome::Done) {
  }
  EXPECT_FALSE(ended.console.input_failed());
  EXPECT_EQ(ended.device.read_failure(), "");
}

}  // namespace
}  // namespace acrewise::console
