#pragma once
// Format texts: every screen layout of the program is a format text held as data,
// e.g. "(1X,'Total',T20,F8.2,/)". One scanner reads the notation; it is run at build
// time by `format_text<"...">`, which turns a text into a compact list of operations
// (literals already unquoted), so a malformed text fails the build. Where the
// positions of a record are known at build time, runs of literals and moves are laid
// out there as one template of characters. `CheckedFormat`
// then checks, also at build time, that the items handed to a text fit its data
// elements (F takes a real, I an integer, A a text).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/ascii.hpp"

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
  Template,   // pool[offset, offset + width) laid at position `at`, then the position is `next`
};

// Templates are copied in pieces of this size where blanks may follow them.
inline constexpr std::size_t template_chunk = 16;

struct Op {
  OpCode code = OpCode::Literal;
  std::uint8_t decimals = 0;
  std::uint16_t width = 0;
  std::uint16_t offset = 0;
  std::uint16_t at = 0;
  std::uint16_t next = 0;
  // Template: the characters copied, `width` or, where the positions after it are
  // blank and stay within the record buffer, `width` rounded up to a multiple of
  // template_chunk with blanks in the pool, so that the copy has a fixed size.
  std::uint16_t copy = 0;
};

constexpr bool is_data(OpCode code) {
  return code == OpCode::Real || code == OpCode::Integer || code == OpCode::Text;
}

// Positions of a record that a template may cover (the engine's record buffer).
inline constexpr std::size_t template_positions = 128;

// A compiled format text as the engine walks it.
struct FormatView {
  const Op* ops = nullptr;
  std::size_t op_count = 0;
  const char* pool = nullptr;

  constexpr std::span<const Op> operations() const { return {ops, op_count}; }
};

namespace detail {

constexpr bool is_blank(char c) {
  return c == ' ';
}

// The one scanner of the notation. It calls handler.op(op) for each element and
// handler.literal_char(c) for each character of a literal (between literal_begin and
// the Literal op). Returns nullptr, or what is wrong with the text.
template <class Handler>
constexpr const char* scan_format(std::string_view text, Handler& handler) {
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

  skip_blanks();
  if (pos >= end || text[pos] != '(') return "a format text begins with (";
  ++pos;
  bool held = false;
  for (;;) {
    skip_blanks();
    if (pos >= end) return "a format text ends with )";
    const char c = ascii::to_upper(text[pos]);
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
    if (ascii::is_digit(c)) {
      const long n = number();
      if (pos >= end) return "a format text ends with )";
      const char after = ascii::to_upper(text[pos]);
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
        handler.op(
            Op{OpCode::Real, static_cast<std::uint8_t>(d), static_cast<std::uint16_t>(w), 0});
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

constexpr bool is_layout(OpCode code) {
  return code == OpCode::Literal || code == OpCode::Skip || code == OpCode::Tab;
}

// The operations after laying out: at most as many as scanned; the pool holds the
// literals left as they are and the templates (each at most a record long).
template <std::size_t OpCount, std::size_t PoolSize>
struct LaidOut {
  std::array<Op, OpCount> ops{};
  std::array<char, PoolSize + OpCount*(template_positions + template_chunk)> pool{};
  std::size_t op_count = 0;
  std::size_t pool_size = 0;

  constexpr void add(Op op, const char* chars) {
    if (op.code == OpCode::Literal) {
      op.offset = static_cast<std::uint16_t>(pool_size);
      for (std::size_t k = 0; k < op.width; ++k)
        pool[pool_size++] = chars[k];
    }
    ops[op_count++] = op;
  }
};

// Replaces each run of literals and moves whose positions are known at build time
// with one Template (or, without a literal, one Tab). A record's positions are known
// from its start (each write and each reuse of a text starts a new record) until an
// A without width, or anything that reaches past the record buffer (a longer record
// goes out in pieces, and the engine then places by piece). The rules stay exact:
// positions passed by a move become blanks in the template only between characters
// written, and only beyond the record's extent when the run began (below it they
// hold what was written earlier, so such a run is left as it is); trailing moves
// only set `next`, so they do not extend the record.
template <std::size_t OpCount, std::size_t PoolSize>
constexpr LaidOut<OpCount, PoolSize> lay_out(const std::array<Op, OpCount>& ops,
                                             const std::array<char, PoolSize>& pool) {
  LaidOut<OpCount, PoolSize> out;
  constexpr std::size_t last = template_positions;
  bool known = true;
  std::size_t position = 1;
  std::size_t extent = 0;
  std::size_t i = 0;
  while (i < OpCount) {
    const Op op = ops[i];
    if (known && is_layout(op.code)) {
      // Positions 1..last of the run's characters; 0 marks a position it leaves alone.
      std::array<char, last + 1> image{};
      std::size_t p = position;
      std::size_t low = last + 1;
      std::size_t high = 0;
      std::size_t j = i;
      for (; j < OpCount && is_layout(ops[j].code); ++j) {
        const Op& o = ops[j];
        if (o.code == OpCode::Literal) {
          if (p + o.width - 1 > last) break;
          for (std::size_t k = 0; k < o.width; ++k)
            image[p + k] = pool[o.offset + k];
          low = p < low ? p : low;
          high = p + o.width - 1 > high ? p + o.width - 1 : high;
          p += o.width;
        } else if (o.code == OpCode::Skip) {
          if (p + o.width > last + 1) break;
          p += o.width;
        } else {
          p = o.width;
        }
      }
      if (j == i) {  // the first op already leaves the known positions
        known = false;
        out.add(op, pool.data() + op.offset);
        ++i;
        continue;
      }
      bool exact = true;
      for (std::size_t q = low; q <= high; ++q)
        exact = exact && (image[q] != 0 || q > extent);
      if (!exact) {
        for (std::size_t k = i; k < j; ++k)
          out.add(ops[k], pool.data() + ops[k].offset);
      } else if (high == 0) {
        out.add(Op{OpCode::Tab, 0, static_cast<std::uint16_t>(p), 0, 0, 0, 0}, nullptr);
      } else {
        for (std::size_t q = low; q <= high; ++q)
          image[q] = image[q] == 0 ? ' ' : image[q];
        const std::size_t width = high - low + 1;
        const std::size_t rounded = (width + template_chunk - 1) / template_chunk * template_chunk;
        // Positions after the template are blank when it reaches the extent; the record
        // buffer holds one position more than a record.
        const bool padded = extent <= high && low - 1 + rounded <= last + 1;
        const std::size_t copy = padded ? rounded : width;
        Op laid{OpCode::Template,
                0,
                static_cast<std::uint16_t>(width),
                static_cast<std::uint16_t>(out.pool_size),
                static_cast<std::uint16_t>(low),
                static_cast<std::uint16_t>(p),
                static_cast<std::uint16_t>(copy)};
        for (std::size_t q = low; q <= high; ++q)
          out.pool[out.pool_size++] = image[q];
        for (std::size_t q = width; q < copy; ++q)
          out.pool[out.pool_size++] = ' ';
        out.ops[out.op_count++] = laid;
      }
      position = p;
      extent = high > extent ? high : extent;
      i = j;
      continue;
    }
    out.add(op, pool.data() + op.offset);
    ++i;
    switch (op.code) {
      case OpCode::Real:
      case OpCode::Integer:
      case OpCode::Text:
        // A text item is laid in exactly w positions; without a width, in its own length.
        if (op.width == 0 || position + op.width - 1 > last) {
          known = false;
        } else {
          position += op.width;
          extent = position - 1 > extent ? position - 1 : extent;
        }
        break;
      case OpCode::EndRecord:
        known = true;
        position = 1;
        extent = 0;
        break;
      case OpCode::Literal:
      case OpCode::Skip:
      case OpCode::Tab:
      case OpCode::Hold:
      case OpCode::Template:
        break;
    }
  }
  return out;
}

// Reached only when a check fails during constant evaluation: not being constexpr,
// it makes the build fail, with the message in the compiler's note.
inline void format_text_error(const char* /*what*/) {}

template <std::size_t N>
struct FixedString {
  char chars[N]{};
  consteval FixedString(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i)
      chars[i] = text[i];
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
  constexpr FormatText<counts.ops, counts.pool> scanned = [&] {
    FormatText<counts.ops, counts.pool> text;
    detail::FormatBuilder<counts.ops, counts.pool> builder{text.ops, text.pool};
    detail::scan_format(source, builder);
    return text;
  }();
  constexpr auto laid = detail::lay_out(scanned.ops, scanned.pool);
  FormatText<laid.op_count, laid.pool_size> result;
  for (std::size_t i = 0; i < laid.op_count; ++i)
    result.ops[i] = laid.ops[i];
  for (std::size_t i = 0; i < laid.pool_size; ++i)
    result.pool[i] = laid.pool[i];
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
  for (const Op& op : format.operations())
    data_count += is_data(op.code) ? 1 : 0;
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
        case OpCode::Template:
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
  consteval CheckedReadFormat(
      const FormatText<OpCount, PoolSize>& text)  // NOLINT: implicit on purpose
      : view_(text.view()) {
    if (const char* error = check_read(view_, Count)) detail::format_text_error(error);
  }
  constexpr FormatView view() const { return view_; }

 private:
  FormatView view_;
};

}  // namespace acrewise::console
