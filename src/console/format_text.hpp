#pragma once
// Format texts: every screen layout of the program is a format text held as data,
// e.g. "(1X,'Total',T20,F8.2,/)". One scanner reads the notation; `format_text<"...">`
// runs it at build time, so that a malformed text fails the build with the reason in
// the compiler's output (see `Check`), and keeps the text in two
// forms: its elements, literals unquoted, which the engine can carry out one by one;
// and, where the layout of every record is known at build time, the image of its
// records as they are written, with the places of the fields. `CheckedFormat` then
// checks, also at build time, that the items handed to a text fit its data elements
// (F takes a real, I an integer, A a text).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "console/ascii.hpp"
#include "console/console_limits.hpp"

namespace acrewise::console {

// The kind of one item handed to the engine.
enum class ItemKind : std::uint8_t { Text, Single, Double, Integer };

enum class OpCode : std::uint8_t {
  Literal,    // pool[offset, offset + width)
  Skip,       // nX: width = n
  Tab,        // Tn: width = n
  Real,       // Fw.d
  Integer,    // Iw
  Text,       // Aw; width 0 is the A without width: the item at its own length
  EndRecord,  // /
  Hold,       // backslash: leave the last record open
};

struct Op {
  OpCode code = OpCode::Literal;
  std::uint8_t decimals = 0;
  std::uint16_t width = 0;
  std::uint16_t offset = 0;
};

constexpr bool is_data(OpCode code) {
  return code == OpCode::Real || code == OpCode::Integer || code == OpCode::Text;
}

// Where a field of a laid-out text goes: image[offset, offset + width).
struct Field {
  std::uint16_t offset = 0;
  std::uint8_t width = 0;
  std::uint8_t decimals = 0;
};
static_assert(max_record <= std::numeric_limits<decltype(Field::width)>::max(),
              "the widest field, an Aw, fits in Field::width");
// The image a field can be placed in.
inline constexpr std::size_t max_image = std::numeric_limits<decltype(Field::offset)>::max();

// The bytes written for the control character of a record that starts a line (the
// character itself is not shown), in a slot of a fixed size so that they are copied
// in one move.
struct ControlBytes {
  std::array<char, 8> bytes{};
  std::uint8_t size = 0;
};
constexpr ControlBytes control_bytes(char control, bool after_output) {
  switch (control) {
    case '0':
      return {{'\r', '\n', '\n'}, 3};
    case '1':
      return {{'\r', '\n', '\f', '\b', ' ', '\r'}, 6};
    case '+':
      return {{'\r'}, 1};
    case ' ':  // the first record of the run, or one after an answer, starts where the cursor is
      return after_output ? ControlBytes{{'\r', '\n'}, 2} : ControlBytes{};
    default:
      return {{'\r', '\n'}, 2};
  }
}

// A compiled format text as the engine uses it.
struct FormatView {
  std::span<const Op> ops;
  const char* pool = nullptr;
  // The records laid out at build time. The first record's control character stands
  // apart, since what is written for it depends on the console's state: `opening`
  // holds its control bytes for a complete line at the start or after input [0] and
  // after output [1]; on an open line the character itself is shown. `image` is
  // everything after it, the control bytes between records included.
  bool laid_out = false;
  std::array<ControlBytes, 2> opening{};
  char first_control = ' ';
  std::string_view image;
  std::span<const Field> fields;
  bool held = false;  // the text ends with a backslash
  // The text is one A without width, perhaps held, as "(A\\)": its item is the record.
  bool item_is_record = false;
};

namespace detail {

// Not constexpr: reached while a check runs at build time, it stops the build.
inline void build_check_failed(const char* /*reason*/) {}

}  // namespace detail

// How a check answers: with what is wrong, or, at build time, by stopping the build.
// The reason is the argument of the call of `fail` that stops it, and so appears in
// the notes that trace the failed evaluation: g++ prints "in 'constexpr' expansion of
// check.fail("...")", clang++ "in call to '&check->fail(&"..."[0])'"
// (tests/build_checks holds both to it).
struct Check {
  bool stops_build = false;
  constexpr const char* fail(const char* reason) const {
    if (stops_build) detail::build_check_failed(reason);
    return reason;
  }
};

namespace detail {

constexpr bool is_blank(char c) {
  return c == ' ';
}

// The reasons below name the limits.
static_assert(max_record == 128 && max_field_width == 64);

// The one scanner of the notation. It calls handler.op(op) for each element and
// handler.literal_char(c) for each character of a literal (between literal_begin and
// the Literal op). Returns nullptr, or what is wrong with the text.
template <class Handler>
constexpr const char* scan_format(std::string_view text, Handler& handler, Check check) {
  std::size_t pos = 0;
  const std::size_t end = text.size();
  auto skip_blanks = [&] {
    while (pos < end && is_blank(text[pos]))
      ++pos;
  };
  // Blanks between digits carry no meaning; -1 when no digit stands here.
  auto number = [&]() -> long {
    skip_blanks();
    if (pos >= end || !ascii::is_digit(text[pos])) return -1;
    long value = 0;
    while (pos < end && (ascii::is_digit(text[pos]) || is_blank(text[pos]))) {
      if (ascii::is_digit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        if (value > 1000) return 1001;
      }
      ++pos;
    }
    return value;
  };
  auto in_record = [](long n) { return n >= 1 && n <= static_cast<long>(max_record); };
  auto field_width = [](long w) { return w >= 1 && w <= static_cast<long>(max_field_width); };

  skip_blanks();
  if (pos >= end || text[pos] != '(') return check.fail("a format text begins with (");
  ++pos;
  bool held = false;
  for (;;) {
    skip_blanks();
    if (pos >= end) return check.fail("a format text ends with )");
    const char c = ascii::to_upper(text[pos]);
    if (c == ')') {
      ++pos;
      skip_blanks();
      if (pos != end) return check.fail("nothing may follow the closing )");
      return nullptr;
    }
    if (held) return check.fail("a backslash must be the last element");
    if (c == ',') {
      ++pos;
      continue;
    }
    if (c == '\'') {
      ++pos;
      handler.literal_begin();
      std::size_t length = 0;
      for (;;) {
        if (pos >= end) return check.fail("a literal is not closed");
        if (text[pos] == '\'') {
          if (pos + 1 < end && text[pos + 1] == '\'') {
            handler.literal_char('\'');
            pos += 2;
            ++length;
            continue;
          }
          ++pos;
          break;
        }
        handler.literal_char(text[pos]);
        ++pos;
        ++length;
      }
      if (length == 0) return check.fail("a literal is empty");
      if (length > max_record) return check.fail("a literal is longer than a record");
      handler.op(Op{OpCode::Literal, 0, static_cast<std::uint16_t>(length), 0});
      continue;
    }
    if (c == '/') {
      ++pos;
      handler.op(Op{OpCode::EndRecord, 0, 0, 0});
      continue;
    }
    if (c == '\\') {
      ++pos;
      handler.op(Op{OpCode::Hold, 0, 0, 0});
      held = true;
      continue;
    }
    if (ascii::is_digit(c)) {
      const long n = number();
      if (pos >= end) return check.fail("a format text ends with )");
      const char after = ascii::to_upper(text[pos]);
      if (after == ',' || after == '/')
        return check.fail("a number stands before a comma or a slash");
      if (after != 'X') return check.fail("a number must be followed by X");
      ++pos;
      if (!in_record(n)) return check.fail("nX wants n from 1 to 128");
      handler.op(Op{OpCode::Skip, 0, static_cast<std::uint16_t>(n), 0});
      continue;
    }
    ++pos;
    switch (c) {
      case 'T': {
        const long n = number();
        if (!in_record(n)) return check.fail("Tn wants n from 1 to 128");
        handler.op(Op{OpCode::Tab, 0, static_cast<std::uint16_t>(n), 0});
        continue;
      }
      case 'F': {
        const long w = number();
        if (!field_width(w)) return check.fail("Fw.d wants w from 1 to 64");
        skip_blanks();
        if (pos >= end || text[pos] != '.') return check.fail("Fw.d wants a point and decimals");
        ++pos;
        const long d = number();
        if (d < 0 || d >= w) return check.fail("Fw.d wants d below w");
        handler.op(
            Op{OpCode::Real, static_cast<std::uint8_t>(d), static_cast<std::uint16_t>(w), 0});
        continue;
      }
      case 'I': {
        const long w = number();
        if (!field_width(w)) return check.fail("Iw wants w from 1 to 64");
        handler.op(Op{OpCode::Integer, 0, static_cast<std::uint16_t>(w), 0});
        continue;
      }
      case 'A': {
        const long w = number();
        if (w != -1 && !in_record(w)) return check.fail("Aw wants w from 1 to 128");
        handler.op(Op{OpCode::Text, 0, static_cast<std::uint16_t>(w < 0 ? 0 : w), 0});
        continue;
      }
      default:
        return check.fail("an element that the notation does not know");
    }
  }
}

struct FormatCounter {
  std::size_t ops = 0;
  std::size_t pool = 0;
  constexpr void literal_begin() {}
  constexpr void literal_char(char) { ++pool; }
  constexpr void op(Op) { ++ops; }
};

// Fills arrays of the sizes that FormatCounter found.
struct FormatBuilder {
  Op* ops;
  char* pool;
  std::size_t op_at = 0;
  std::size_t pool_at = 0;
  std::size_t literal_start = 0;
  constexpr void literal_begin() { literal_start = pool_at; }
  constexpr void literal_char(char c) { pool[pool_at++] = c; }
  constexpr void op(Op o) {
    if (o.code == OpCode::Literal) o.offset = static_cast<std::uint16_t>(literal_start);
    ops[op_at++] = o;
  }
};

// Lays out the records of a text as they are written when each element is carried
// out once, that is with as many items as data elements: for each record, after its
// control character, the positions with the literals in place and blanks elsewhere
// up to its extent (a single blank for an empty record), and where each field goes;
// before each record after the first, its control bytes, which follow output. The
// sink takes first_control(c), bytes(chars, n), size() and field(f).
// Returns false where the layout is not known at build time or the copy would
// differ from carrying out the elements: an A without width, a field at position 1
// (its item would give the control character), a literal over a field written
// before it (the field is edited after the copy), a position past max_record (a
// longer record goes out in pieces), or more fields in a record than positions.
template <class Sink>
constexpr bool lay_out(std::span<const Op> ops, const char* pool, Sink& sink) {
  std::array<char, max_record + 1> record{};  // positions 1..max_record
  std::array<bool, max_record + 1> in_field{};
  std::array<Field, max_record> fields{};  // their offsets are positions until the record ends
  std::size_t field_count = 0;
  std::size_t position = 1;
  std::size_t extent = 0;
  bool first = true;
  record.fill(' ');
  auto end_record = [&] {
    if (first) {
      sink.first_control(record[1]);
    } else {
      const ControlBytes control = control_bytes(record[1], true);
      sink.bytes(control.bytes.data(), control.size);
    }
    const std::size_t second = sink.size();  // where position 2 goes
    if (extent > 1) sink.bytes(record.data() + 2, extent - 1);
    for (std::size_t k = 0; k < field_count; ++k) {
      Field field = fields[k];
      field.offset = static_cast<std::uint16_t>(second + field.offset - 2);
      sink.field(field);
    }
    record.fill(' ');
    in_field.fill(false);
    field_count = 0;
    position = 1;
    extent = 0;
    first = false;
  };
  for (const Op& op : ops) {
    switch (op.code) {
      case OpCode::Literal:
        if (position + op.width - 1 > max_record) return false;
        for (std::size_t k = 0; k < op.width; ++k) {
          if (in_field[position + k]) return false;
          record[position + k] = pool[op.offset + k];
        }
        position += op.width;
        extent = std::max(extent, position - 1);
        break;
      case OpCode::Skip:
        position += op.width;
        break;
      case OpCode::Tab:
        position = op.width;
        break;
      case OpCode::Real:
      case OpCode::Integer:
      case OpCode::Text:
        if (op.width == 0 || position == 1 || position + op.width - 1 > max_record ||
            field_count == fields.size())
          return false;
        for (std::size_t k = 0; k < op.width; ++k) {
          in_field[position + k] = true;
          record[position + k] = ' ';
        }
        fields[field_count++] = Field{static_cast<std::uint16_t>(position),
                                      static_cast<std::uint8_t>(op.width), op.decimals};
        position += op.width;
        extent = std::max(extent, position - 1);
        break;
      case OpCode::EndRecord:
        end_record();
        break;
      case OpCode::Hold:
        break;
    }
  }
  end_record();
  return sink.size() <= max_image;
}

// Takes the image that lay_out makes: into arrays of the sizes that it counted in a
// first pass without them.
struct ImageSink {
  char* image = nullptr;
  Field* fields = nullptr;
  bool laid_out = false;  // what the first pass found
  char control = ' ';
  std::size_t bytes_ = 0;
  std::size_t field_count = 0;
  constexpr void first_control(char c) { control = c; }
  constexpr void bytes(const char* chars, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k, ++bytes_)
      if (image != nullptr) image[bytes_] = chars[k];
  }
  constexpr std::size_t size() const { return bytes_; }
  constexpr void field(Field f) {
    if (fields != nullptr) fields[field_count] = f;
    ++field_count;
  }
};

template <std::size_t N>
struct FixedString {
  char chars[N]{};
  consteval FixedString(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i)
      chars[i] = text[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

template <std::size_t OpCount, std::size_t PoolSize>
struct Scanned {
  std::array<Op, OpCount> ops{};
  std::array<char, PoolSize> pool{};
};

struct FormatSizes {
  std::size_t ops = 0;
  std::size_t pool = 0;
  std::size_t image = 0;
  std::size_t fields = 0;
};

template <FormatSizes Sizes>
struct FormatText {
  std::array<Op, Sizes.ops> ops{};
  std::array<char, Sizes.pool> pool{};
  bool laid_out = false;
  char first_control = ' ';
  std::array<char, Sizes.image> image{};
  std::array<Field, Sizes.fields> fields{};
  bool held = false;
};

template <FixedString Text>
consteval auto compile_format() {
  constexpr std::string_view source = Text.view();
  constexpr FormatCounter counts = [&] {
    FormatCounter counter;
    scan_format(source, counter, Check{true});
    return counter;
  }();
  static_assert(counts.pool <= std::numeric_limits<decltype(Op::offset)>::max(),
                "the literals of a text are found by 16-bit offsets");
  constexpr Scanned<counts.ops, counts.pool> scanned = [&] {
    Scanned<counts.ops, counts.pool> s;
    FormatBuilder builder{s.ops.data(), s.pool.data()};
    scan_format(source, builder, Check{});
    return s;
  }();
  constexpr ImageSink image = [&] {
    ImageSink counter;
    counter.laid_out = lay_out(scanned.ops, scanned.pool.data(), counter);
    return counter;
  }();
  FormatText<FormatSizes{counts.ops, counts.pool, image.laid_out ? image.size() : 0,
                         image.laid_out ? image.field_count : 0}>
      text;
  text.ops = scanned.ops;
  text.pool = scanned.pool;
  text.held = counts.ops > 0 && scanned.ops[counts.ops - 1].code == OpCode::Hold;
  if constexpr (image.laid_out) {
    ImageSink builder{text.image.data(), text.fields.data()};
    lay_out(scanned.ops, scanned.pool.data(), builder);
    text.laid_out = true;
    text.first_control = builder.control;
  }
  return text;
}

constexpr bool item_is_record(std::span<const Op> ops) {
  return !ops.empty() && ops.size() <= 2 && ops[0].code == OpCode::Text && ops[0].width == 0 &&
         (ops.size() == 1 || ops[1].code == OpCode::Hold);
}

// A text's arrays, and the view of them that the engine and the checks use.
template <FixedString Text>
struct Compiled {
  static constexpr auto text = compile_format<Text>();
  static constexpr FormatView view{
      text.ops,
      text.pool.data(),
      text.laid_out,
      {control_bytes(text.first_control, false), control_bytes(text.first_control, true)},
      text.first_control,
      {text.image.data(), text.image.size()},
      text.fields,
      text.held,
      item_is_record(text.ops)};
};

}  // namespace detail

// Returns nullptr for a well-formed format text, otherwise what is wrong with it.
constexpr const char* check_format(std::string_view text, Check check = {}) {
  detail::FormatCounter counter;
  return detail::scan_format(text, counter, check);
}

// A format text of the program, compiled at build time:
//   inline constexpr auto fmt_total = format_text<"(' Total',F8.2)">;
template <detail::FixedString Text>
inline constexpr const FormatView& format_text = detail::Compiled<Text>::view;

// Returns nullptr when `kinds` fit the data elements of `format` in order, the text
// being used again from its beginning while items remain; otherwise what is wrong.
// Every data element of the text must get an item.
constexpr const char* check_items(const FormatView& format, std::span<const ItemKind> kinds,
                                  Check check = {}) {
  std::size_t data_count = 0;
  for (const Op& op : format.ops)
    data_count += is_data(op.code) ? 1 : 0;
  if (kinds.empty() && data_count > 0) return check.fail("a data element of the text gets no item");
  if (kinds.empty()) return nullptr;
  if (data_count == 0) return check.fail("items given to a text without data elements");
  if (kinds.size() < data_count) return check.fail("a data element of the text gets no item");
  std::size_t item = 0;
  while (item < kinds.size()) {
    for (const Op& op : format.ops) {
      if (!is_data(op.code)) continue;
      if (item == kinds.size()) break;
      const ItemKind kind = kinds[item++];
      switch (op.code) {
        case OpCode::Real:
          if (kind != ItemKind::Single && kind != ItemKind::Double)
            return check.fail("F takes a real item");
          break;
        case OpCode::Integer:
          if (kind != ItemKind::Integer) return check.fail("I takes an integer item");
          break;
        case OpCode::Text:
          if (kind != ItemKind::Text) return check.fail("A takes a text item");
          break;
        case OpCode::Literal:
        case OpCode::Skip:
        case OpCode::Tab:
        case OpCode::EndRecord:
        case OpCode::Hold:
          break;
      }
    }
  }
  return nullptr;
}

// Returns nullptr when `format` can read one line into `count` text variables: its
// elements are A with a width, one per variable, with nothing else but separators.
constexpr const char* check_read(const FormatView& format, std::size_t count, Check check = {}) {
  std::size_t data_count = 0;
  for (const Op& op : format.ops) {
    if (op.code != OpCode::Text) return check.fail("a read format holds only Aw elements");
    if (op.width == 0) return check.fail("a read format wants Aw with a width");
    ++data_count;
  }
  return data_count == count ? nullptr : check.fail("a read format wants one Aw per variable");
}

template <class T>
struct ItemKindOf;
template <>
struct ItemKindOf<float> {
  static constexpr ItemKind value = ItemKind::Single;
};
template <>
struct ItemKindOf<double> {
  static constexpr ItemKind value = ItemKind::Double;
};
template <>
struct ItemKindOf<std::int16_t> {
  static constexpr ItemKind value = ItemKind::Integer;
};
template <>
struct ItemKindOf<std::string_view> {
  static constexpr ItemKind value = ItemKind::Text;
};

// A format text together with the proof, made at build time, that the item types
// `Items` fit it. A text used again for further items is written element by element.
template <class... Items>
class CheckedFormat {
 public:
  consteval CheckedFormat(const FormatView& format)  // NOLINT: implicit on purpose
      : format_(&format), laid_out_(format.laid_out && format.fields.size() == sizeof...(Items)) {
    constexpr std::array<ItemKind, sizeof...(Items)> kinds{ItemKindOf<Items>::value...};
    check_items(format, kinds, Check{true});
  }
  const FormatView& view() const { return *format_; }
  // The text's records are copied from its image.
  bool laid_out() const { return laid_out_; }

 private:
  const FormatView* format_;
  bool laid_out_;
};

// A format text that reads one line into `Count` text variables, checked at build time.
template <std::size_t Count>
class CheckedReadFormat {
 public:
  consteval CheckedReadFormat(const FormatView& format)  // NOLINT: implicit on purpose
      : format_(&format) {
    check_read(format, Count, Check{true});
  }
  const FormatView& view() const { return *format_; }

 private:
  const FormatView* format_;
};

}  // namespace acrewise::console
