#pragma once
// Format texts: every screen layout of the program is a format text held as data,
// e.g. "(1X,'Total',T20,F8.2,/)". One scanner reads the notation; it is run at build
// time by `format_text<"...">`, which turns a text into a compact list of operations
// (literals already unquoted), so a malformed text fails the build. `CheckedFormat`
// then checks, also at build time, that the items handed to a text fit its data
// elements (F takes a real, I an integer, A a text).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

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

// A compiled format text as the engine walks it.
struct FormatView {
  const Op* ops = nullptr;
  std::size_t op_count = 0;
  const char* pool = nullptr;

  constexpr std::span<const Op> operations() const { return {ops, op_count}; }
};

namespace detail {

constexpr bool is_blank(char c) { return c == ' '; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The one scanner of the notation. It calls handler.op(op) for each element and
// handler.literal_char(c) for each character of a literal (between literal_begin and
// the Literal op). Returns nullptr, or what is wrong with the text.
template <class Handler>
constexpr const char* scan_format(std::string_view text, Handler& handler) {
  std::size_t pos = 0;
  const std::size_t end = text.size();
  auto skip_blanks = [&] {
    while (pos < end && is_blank(text[pos])) ++pos;
  };
  // Blanks between digits carry no meaning; -1 when no digit stands here.
  auto number = [&]() -> long {
    skip_blanks();
    if (pos >= end || !is_digit(text[pos])) return -1;
    long value = 0;
    while (pos < end && (is_digit(text[pos]) || is_blank(text[pos]))) {
      if (is_digit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        if (value > 1000) return 1001;
      }
      ++pos;
    }
    return value;
  };

  skip_blanks();
  if (pos >= end || text[pos] != '(') return "a format text begins with (";
  ++pos;
  bool held = false;
  for (;;) {
    skip_blanks();
    if (pos >= end) return "a format text ends with )";
    const char c = upper(text[pos]);
    if (c == ')') {
      ++pos;
      skip_blanks();
      if (pos != end) return "nothing may follow the closing )";
      return nullptr;
    }
    if (held) return "a backslash must be the last element";
    if (c == ',') {
      ++pos;
      continue;
    }
    if (c == '\'') {
      ++pos;
      handler.literal_begin();
      std::size_t length = 0;
      for (;;) {
        if (pos >= end) return "a literal is not closed";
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
      if (length == 0) return "a literal is empty";
      if (length > 128) return "a literal is longer than a record";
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
    if (is_digit(c)) {
      const long n = number();
      if (pos >= end) return "a format text ends with )";
      const char after = upper(text[pos]);
      if (after == ',' || after == '/') return "a number stands before a comma or a slash";
      if (after != 'X') return "a number must be followed by X";
      ++pos;
      if (n < 1 || n > 128) return "nX wants n from 1 to 128";
      handler.op(Op{OpCode::Skip, 0, static_cast<std::uint16_t>(n), 0});
      continue;
    }
    ++pos;
    switch (c) {
      case 'T': {
        const long n = number();
        if (n < 1 || n > 128) return "Tn wants n from 1 to 128";
        handler.op(Op{OpCode::Tab, 0, static_cast<std::uint16_t>(n), 0});
        continue;
      }
      case 'F': {
        const long w = number();
        if (w < 1 || w > 64) return "Fw.d wants w from 1 to 64";
        skip_blanks();
        if (pos >= end || text[pos] != '.') return "Fw.d wants a point and decimals";
        ++pos;
        const long d = number();
        if (d < 0 || d >= w) return "Fw.d wants d below w";
        handler.op(Op{OpCode::Real, static_cast<std::uint8_t>(d), static_cast<std::uint16_t>(w), 0});
        continue;
      }
      case 'I': {
        const long w = number();
        if (w < 1 || w > 64) return "Iw wants w from 1 to 64";
        handler.op(Op{OpCode::Integer, 0, static_cast<std::uint16_t>(w), 0});
        continue;
      }
      case 'A': {
        const long w = number();
        if (w == 0 || w > 128) return "Aw wants w from 1 to 128";
        handler.op(Op{OpCode::Text, 0, static_cast<std::uint16_t>(w < 0 ? 0 : w), 0});
        continue;
      }
      default:
        return "an element that the notation does not know";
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

template <std::size_t OpCount, std::size_t PoolSize>
struct FormatBuilder {
  std::array<Op, OpCount>& ops;
  std::array<char, PoolSize>& pool;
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

// Reached only when a check fails during constant evaluation: not being constexpr,
// it makes the build fail, with the message in the compiler's note.
inline void format_text_error(const char* /*what*/) {}

template <std::size_t N>
struct FixedString {
  char chars[N]{};
  consteval FixedString(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

}  // namespace detail

// Returns nullptr for a well-formed format text, otherwise what is wrong with it.
constexpr const char* check_format(std::string_view text) {
  detail::FormatCounter counter;
  return detail::scan_format(text, counter);
}

template <std::size_t OpCount, std::size_t PoolSize>
struct FormatText {
  std::array<Op, OpCount> ops{};
  std::array<char, PoolSize> pool{};

  constexpr FormatView view() const { return {ops.data(), OpCount, pool.data()}; }
};

template <detail::FixedString Text>
consteval auto compile_format() {
  constexpr std::string_view source = Text.view();
  constexpr detail::FormatCounter counts = [&] {
    detail::FormatCounter counter;
    if (const char* error = detail::scan_format(source, counter)) detail::format_text_error(error);
    return counter;
  }();
  FormatText<counts.ops, counts.pool> result;
  detail::FormatBuilder<counts.ops, counts.pool> builder{result.ops, result.pool};
  detail::scan_format(source, builder);
  return result;
}

// A format text of the program, compiled at build time:
//   inline constexpr auto fmt_total = format_text<"(' Total',F8.2)">;
template <detail::FixedString Text>
inline constexpr auto format_text = compile_format<Text>();

// Returns nullptr when `kinds` fit the data elements of `format` in order, the text
// being used again from its beginning while items remain; otherwise what is wrong.
// Every data element of the text must get an item.
constexpr const char* check_items(FormatView format, std::span<const ItemKind> kinds) {
  std::size_t data_count = 0;
  for (const Op& op : format.operations()) data_count += is_data(op.code) ? 1 : 0;
  if (kinds.empty()) return data_count == 0 ? nullptr : "a data element of the text gets no item";
  if (data_count == 0) return "items given to a text without data elements";
  if (kinds.size() < data_count) return "a data element of the text gets no item";
  std::size_t item = 0;
  while (item < kinds.size()) {
    for (const Op& op : format.operations()) {
      if (!is_data(op.code)) continue;
      if (item == kinds.size()) break;
      const ItemKind kind = kinds[item++];
      switch (op.code) {
        case OpCode::Real:
          if (kind != ItemKind::Single && kind != ItemKind::Double) return "F takes a real item";
          break;
        case OpCode::Integer:
          if (kind != ItemKind::Integer) return "I takes an integer item";
          break;
        case OpCode::Text:
          if (kind != ItemKind::Text) return "A takes a text item";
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
constexpr const char* check_read(FormatView format, std::size_t count) {
  std::size_t data_count = 0;
  for (const Op& op : format.operations()) {
    if (op.code != OpCode::Text) return "a read format holds only Aw elements";
    if (op.width == 0) return "a read format wants Aw with a width";
    ++data_count;
  }
  return data_count == count ? nullptr : "a read format wants one Aw per variable";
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
// `Items` fit it.
template <class... Items>
class CheckedFormat {
 public:
  template <std::size_t OpCount, std::size_t PoolSize>
  consteval CheckedFormat(const FormatText<OpCount, PoolSize>& text)  // NOLINT: implicit on purpose
      : view_(text.view()) {
    constexpr std::array<ItemKind, sizeof...(Items)> kinds{ItemKindOf<Items>::value...};
    if (const char* error = check_items(view_, kinds)) detail::format_text_error(error);
  }
  constexpr FormatView view() const { return view_; }

 private:
  FormatView view_;
};

// A format text that reads one line into `Count` text variables, checked at build time.
template <std::size_t Count>
class CheckedReadFormat {
 public:
  template <std::size_t OpCount, std::size_t PoolSize>
  consteval CheckedReadFormat(const FormatText<OpCount, PoolSize>& text)  // NOLINT: implicit on purpose
      : view_(text.view()) {
    if (const char* error = check_read(view_, Count)) detail::format_text_error(error);
  }
  constexpr FormatView view() const { return view_; }

 private:
  FormatView view_;
};

}  // namespace acrewise::console
