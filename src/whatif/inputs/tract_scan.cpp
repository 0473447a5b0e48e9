#include "whatif/inputs/tract_scan.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <system_error>
#include <utility>

#include "whatif/analysis/utf8.hpp"

namespace acrewise::whatif::inputs {
namespace {

// How a table or an array came to be, which decides what may follow: toml++ takes a
// header over a table that a header's path made, or over an array of [[tables]]; any
// other meeting (a dotted key's table, an inline table, a value) the scanner leaves to
// it, for its message or for the rules of TOML that allow them.
enum Origin : std::uint8_t {
  Defined = 1,  // by its [header], or an element of [[tables]]
  Implied = 2,  // by a longer header's path, not yet by its own
  Dotted = 3,   // by a dotted key
  Inline = 4,   // an inline table, closed
  Headers = 5,  // an array of [[tables]]
  Written = 6,  // an array written inline, closed
};

// A table's keys, room for which is made at once: a crop has ten.
constexpr std::size_t table_room = 12;

// Private-use plane 15 is the toml++ reading's own (tract_bytes.hpp): a file with any
// such character goes that way, to be refused there.
constexpr char32_t reserved_plane = 0xF0000;

// What each byte is to the scanner, looked up once a byte: a bare key's character, or
// one that ends a number, a boolean, a date or a time.
enum : std::uint8_t { BareKey = 1, EndsValue = 2 };
constexpr std::array<std::uint8_t, 256> byte_kinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '-')
      kinds[static_cast<std::size_t>(c)] |= BareKey;
  }
  for (const char c : {' ', '\t', '\r', '\n', ',', ']', '}', '#'})
    kinds[static_cast<unsigned char>(c)] |= EndsValue;
  return kinds;
}();

bool is_bare(char c) {
  return (byte_kinds[static_cast<unsigned char>(c)] & BareKey) != 0;
}

bool ends_value(char c) {
  return (byte_kinds[static_cast<unsigned char>(c)] & EndsValue) != 0;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Digits in TOML's groups: a digit, then digits each after at most one underscore.
// Past them at `i`; false when there are none or an underscore does not stand between.
bool digits(std::string_view t, std::size_t& i) {
  if (i >= t.size() || !is_digit(t[i])) return false;
  ++i;
  while (i < t.size()) {
    if (is_digit(t[i])) {
      ++i;
    } else if (t[i] == '_' && i + 1 < t.size() && is_digit(t[i + 1])) {
      i += 2;
    } else {
      break;
    }
  }
  return true;
}

// A decimal integer's or a float's text as TOML writes it, without its sign: what
// toml++ reads as one (no leading zero, an exponent's digits free).
enum class NumberForm { None, Integer, Float };
NumberForm number_form(std::string_view t) {
  std::size_t i = 0;
  if (!digits(t, i)) return NumberForm::None;
  if (t[0] == '0' && i > 1) return NumberForm::None;  // "01", "0_1": a leading zero
  if (i == t.size()) return NumberForm::Integer;
  if (t[i] == '.') {
    ++i;
    if (!digits(t, i)) return NumberForm::None;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits(t, i)) return NumberForm::None;
  }
  return i == t.size() ? NumberForm::Float : NumberForm::None;
}

bool is_date(std::string_view t) {
  return t.size() == 10 && is_digit(t[0]) && is_digit(t[1]) && is_digit(t[2]) && is_digit(t[3]) &&
         t[4] == '-' && is_digit(t[5]) && is_digit(t[6]) && t[7] == '-' && is_digit(t[8]) &&
         is_digit(t[9]);
}

// Where the keys of a table come from: a table the tract format knows, or one of
// values only (an inline table of values, any table it does not know).
struct Context {
  const KnownTable* table = nullptr;
};

// A part of a key: a bare key's bytes in the file, a quoted key's text kept apart.
struct Part {
  std::string_view text;
  TextPosition at;
};

class Scanner {
 public:
  Scanner(std::string_view bytes, std::span<const KnownTable> tables)
      : s_(bytes), tables_(tables) {}

  Scan run() {
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;  // a byte order mark takes no column
    root_.type = NodeType::Table;
    root_.at = {1, 1};
    root_.entries.reserve(table_room);
    scan_.numbers.reserve(64);
    scan_.keys.reserve(64);
    Node* current = &root_;
    Context context{known("")};
    std::size_t depth = 0;
    while (!done_ && !eof()) {
      blanks();
      if (eof()) break;
      const char c = s_[i_];
      if (c == '#') {
        comment();
      } else if (c == '[') {
        header(current, context, depth);
      } else if (c != '\n' && c != '\r') {
        key_value(current, context, depth);
      }
      if (!abandoned_) {
        blanks();
        if (!eof() && s_[i_] == '#') comment();
        line_end();
      }
      // After a fault the file is still scanned for its bounds, line by line.
      if (abandoned_ && !done_) {
        while (!eof() && s_[i_] != '\n')
          step();
        if (!eof()) step();
        abandoned_ = false;
        open_.clear();
      }
    }
    // toml++ stops at the first fault, so that it never meets what lies beyond; where
    // the scan found bounds broken there, it is not given the chance.
    scan_.checked_end = scan_.fault && broken_after_fault_ ? fault_line_end_ : s_.size();
    if (!scan_.fault && scan_.refusals.empty() && building_) scan_.document = std::move(root_);
    return std::move(scan_);
  }

 private:
  bool eof() const { return i_ >= s_.size(); }
  char at(std::size_t k = 0) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }

  // One character on, counted as toml++ counts columns.
  void step() {
    if (s_[i_] == '\n') {
      ++where_.line;
      where_.column = 1;
      ++i_;
      return;
    }
    ++where_.column;
    i_ = static_cast<unsigned char>(s_[i_]) < 0x80 ? i_ + 1 : utf8_next(s_, i_);
  }

  void blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) {
      ++i_;
      ++where_.column;
    }
  }

  // On to `end`, on the same line: a column a character, a byte that is no UTF-8 one.
  void skip_to(std::size_t end) {
    while (i_ < end) {
      if (static_cast<unsigned char>(s_[i_]) < 0x80) {
        ++i_;
      } else {
        i_ = std::min(utf8_next(s_, i_), end);
      }
      ++where_.column;
    }
  }

  // A fault: nothing more is built, and the construct is given up. The first is kept,
  // the values being emptied emptied as far as they are whole.
  void fault(TextPosition place, std::string message = {}, bool own = false) {
    if (abandoned_) return;
    abandoned_ = true;
    building_ = false;
    if (scan_.fault) return;
    scan_.fault = TractError{place, std::move(message)};
    scan_.own_message = own;
    const std::size_t end = s_.find('\n', i_);
    fault_line_end_ = end == std::string_view::npos ? s_.size() : end + 1;
    for (const Open& open : open_)
      if (open.kept_from > open.content) scan_.emptied.emplace_back(open.content, open.kept_from);
  }

  // Bounds broken: before any fault the file's only error, after one the reason the
  // parser reads no further than it.
  void refuse(TextPosition place, std::string message) {
    if (abandoned_) return;
    abandoned_ = true;
    building_ = false;
    if (scan_.fault) {
      broken_after_fault_ = true;
    } else {
      scan_.refusals.push_back({place, std::move(message)});
      done_ = true;
    }
  }

  // Another key, header or value of the document; false once there are too many.
  bool count(TextPosition place) {
    if (++entries_ <= max_entries) return true;
    refuse(place, "more than " + std::to_string(max_entries) +
                      " keys and values: the file is read no further");
    return false;
  }

  bool within_depth(std::size_t depth, TextPosition place) {
    if (depth <= max_depth) return true;
    refuse(place, "keys, tables and values nested more than " + std::to_string(max_depth) +
                      " levels deep: the file is read no further");
    return false;
  }

  void line_end() {
    if (abandoned_ || eof()) return;
    if (s_[i_] == '\n') {
      step();
    } else if (s_[i_] == '\r' && at(1) == '\n') {
      step();
      step();
    } else {
      fault(where_);
    }
  }

  // A comment to its line's end; a control character or a byte that is no UTF-8 in it
  // is the parser's to say.
  void comment() {
    step();
    std::size_t end = s_.find('\n', i_);
    if (end == std::string_view::npos) end = s_.size();
    if (end > i_ && s_[end - 1] == '\r' && end < s_.size()) --end;
    // Most comments are printable ASCII and tabs, looked at in one pass.
    bool plain = true;
    for (std::size_t k = i_; k < end; ++k) {
      const auto c = static_cast<unsigned char>(s_[k]);
      plain &= (c >= 0x20 && c < 0x7F) || c == '\t';
    }
    if (plain) {
      where_.column += static_cast<std::uint32_t>(end - i_);
      i_ = end;
      return;
    }
    for (std::size_t k = i_; k < end; ++k) {
      const auto c = static_cast<unsigned char>(s_[k]);
      if ((c < 0x20 && c != '\t') || c == 0x7F) building_ = false;
      if (c >= 0x80 && building_) {
        const std::optional<Utf8Character> character = utf8_character(s_.substr(k));
        if (!character || character->code >= reserved_plane) building_ = false;
      }
    }
    skip_to(end);
  }

  // The character beyond ASCII at the cursor, in a string or a comment: the parser's to
  // read where it is no UTF-8 or of the reserved plane.
  void character_of_text() {
    const std::optional<Utf8Character> character = utf8_character(s_.substr(i_));
    if (!character || character->code >= reserved_plane) building_ = false;
  }

  // Blanks, line ends and comments, as an array may hold between its values.
  void array_blanks() {
    for (;;) {
      blanks();
      if (eof() || abandoned_) return;
      if (s_[i_] == '#') {
        comment();
      } else if (s_[i_] == '\n') {
        step();
      } else if (s_[i_] == '\r' && at(1) == '\n') {
        step();
        step();
      } else {
        return;
      }
    }
  }

  // Blanks in an inline table; a line end or a comment there is the parser's to refuse.
  void inline_blanks() {
    for (;;) {
      blanks();
      if (eof() || abandoned_) return;
      if (s_[i_] == '#' || s_[i_] == '\n' || (s_[i_] == '\r' && at(1) == '\n')) {
        building_ = false;
        array_blanks();
      } else {
        return;
      }
    }
  }

  // The known table at `path`, if the format has one.
  const KnownTable* known(std::string_view path) const {
    for (const KnownTable& table : tables_)
      if (table.path == path) return &table;
    return nullptr;
  }

  // The known table under `key` of `parent`.
  const KnownTable* child(Context parent, std::string_view key) const {
    if (parent.table == nullptr) return nullptr;
    const std::string_view path = parent.table->path;
    for (const KnownTable& table : tables_) {
      const std::string_view p = table.path;
      if (path.empty() ? p == key
                       : p.size() == path.size() + 1 + key.size() && p.starts_with(path) &&
                             p[path.size()] == '.' && p.ends_with(key))
        return &table;
    }
    return nullptr;
  }

  static Shape shape_of(Context context, std::string_view key) {
    if (context.table == nullptr) return Shape::Value;
    for (const Key& known : context.table->keys)
      if (known.name == key) return known.shape;
    return Shape::Value;
  }

  // The context of the table under `key`, where the key takes one.
  Context descend(Context context, std::string_view key) const {
    const Shape shape = shape_of(context, key);
    if (shape == Shape::Table || shape == Shape::Tables) return {child(context, key)};
    return {};
  }

  // A key of one part or more, parted by dots: false on a fault.
  bool key_path(std::vector<Part>& parts) {
    parts.clear();
    for (;;) {
      Part part;
      part.at = where_;
      const char c = eof() ? '\0' : s_[i_];
      if (c == '"' || c == '\'') {
        building_ = false;  // a quoted key: toml++'s to place
        std::string& text = quoted_keys_.emplace_back();
        if (!quoted(text, c == '"')) return false;
        part.text = text;
      } else if (is_bare(c)) {
        std::size_t end = i_;
        while (end < s_.size() && is_bare(s_[end]))
          ++end;
        part.text = s_.substr(i_, end - i_);
        where_.column += static_cast<std::uint32_t>(end - i_);
        i_ = end;
      } else {
        fault(where_);
        return false;
      }
      parts.push_back(part);
      blanks();
      if (eof() || s_[i_] != '.') return true;
      step();
      blanks();
    }
  }

  // The parts of a key, in storage of its own for each key being read at once (those
  // of inline tables within inline tables).
  class PartsOf {
   public:
    explicit PartsOf(Scanner& scanner) : scanner_(scanner) {
      if (scanner_.parts_in_use_ == scanner_.parts_.size()) scanner_.parts_.emplace_back();
      parts_ = &scanner_.parts_[scanner_.parts_in_use_++];
    }
    ~PartsOf() { --scanner_.parts_in_use_; }
    PartsOf(const PartsOf&) = delete;
    PartsOf& operator=(const PartsOf&) = delete;
    std::vector<Part>& operator*() { return *parts_; }

   private:
    Scanner& scanner_;
    std::vector<Part>* parts_;
  };

  void header(Node*& current, Context& context, std::size_t& depth) {
    const TextPosition open = where_;
    step();
    const bool array = !eof() && s_[i_] == '[';
    if (array) step();
    blanks();
    PartsOf held(*this);
    std::vector<Part>& parts = *held;
    if (!key_path(parts)) return;
    if (eof() || s_[i_] != ']') return fault(where_);
    step();
    if (array) {
      if (eof() || s_[i_] != ']') return fault(where_);
      step();
    }
    if (!count(open) || !within_depth(parts.size(), parts.front().at)) return;
    if (array && parts.size() == 1 && parts.front().text == "crops" &&
        ++crops_ > dialogue::max_crops)
      return refuse(open, "crop " + std::to_string(crops_) + ": at most " +
                              std::to_string(dialogue::max_crops) + " crops are allowed");
    context = {known("")};
    for (const Part& part : parts)
      context = descend(context, part.text);
    depth = parts.size();
    if (building_) current = table_of(parts, array, open);
  }

  // The table that a header names, made where it is not; null (and nothing built from
  // here on) where the header meets anything else.
  Node* table_of(const std::vector<Part>& parts, bool array, TextPosition open) {
    Node* table = &root_;
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
      Node* next = find(*table, parts[k].text);
      if (next == nullptr) {
        table = &add(*table, parts[k], table_node(open, Implied));
      } else if (next->is(NodeType::Table) &&
                 (next->origin == Implied || next->origin == Defined)) {
        table = next;
      } else if (next->is(NodeType::Array) && next->origin == Headers) {
        table = &next->items.back();
      } else {
        building_ = false;
        return nullptr;
      }
    }
    const Part& last = parts.back();
    Node* found = find(*table, last.text);
    if (!array) {
      if (found == nullptr) return &add(*table, last, table_node(open, Defined));
      if (found->is(NodeType::Table) && found->origin == Implied) {
        found->origin = Defined;
        found->at = open;
        return found;
      }
    } else {
      if (found == nullptr) {
        Node tables;
        tables.type = NodeType::Array;
        tables.at = open;
        tables.origin = Headers;
        found = &add(*table, last, std::move(tables));
      }
      if (found->is(NodeType::Array) && found->origin == Headers) {
        found->items.push_back(table_node(open, Defined));
        return &found->items.back();
      }
    }
    building_ = false;
    return nullptr;
  }

  static Node table_node(TextPosition place, Origin origin) {
    Node table;
    table.type = NodeType::Table;
    table.at = place;
    table.origin = origin;
    table.entries.reserve(table_room);
    return table;
  }

  static Node* find(Node& table, std::string_view key) {
    for (Entry& entry : table.entries)
      if (entry.key == key) return &entry.value;
    return nullptr;
  }

  // A new key of `table`, its value to be filled in.
  static Node& add(Node& table, const Part& part) {
    Entry& entry = table.entries.emplace_back();
    entry.key = part.text;
    entry.key_at = part.at;
    return entry.value;
  }
  static Node& add(Node& table, const Part& part, Node value) {
    return add(table, part) = std::move(value);
  }

  // KEY = VALUE into `table` (null where nothing is built), its keys `depth` deep.
  void key_value(Node* table, Context context, std::size_t depth) {
    PartsOf held(*this);
    std::vector<Part>& parts = *held;
    if (!key_path(parts)) return;
    if (eof() || s_[i_] != '=') return fault(where_);
    step();
    blanks();
    const bool skipping = !open_.empty();
    if (!skipping &&
        (!count(parts.front().at) || !within_depth(depth + parts.size(), parts.front().at)))
      return;
    Context inner = context;
    for (std::size_t k = 0; k + 1 < parts.size(); ++k)
      inner = descend(inner, parts[k].text);
    const std::string_view key = parts.back().text;
    const bool crops = context.table != nullptr && context.table->path.empty() &&
                       parts.size() == 1 && key == "crops";
    if (!skipping) scan_.keys.push_back({where_, parts.front().at});
    // The value is read into its place: nothing else is added to that table meanwhile.
    Node* slot = building_ && table != nullptr ? place_of(*table, parts) : nullptr;
    value(slot, shape_of(inner, key), descend(inner, key), depth + parts.size(), crops);
  }

  // The place of a new value in the table under its dotted key's tables; null (and
  // nothing built from here on) where the key meets anything else.
  Node* place_of(Node& table, const std::vector<Part>& parts) {
    Node* into = &table;
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
      Node* next = find(*into, parts[k].text);
      if (next == nullptr) {
        into = &add(*into, parts[k], table_node(parts[k].at, Dotted));
      } else if (next->is(NodeType::Table) && next->origin == Dotted) {
        into = next;
      } else {
        building_ = false;
        return nullptr;
      }
    }
    if (find(*into, parts.back().text) != nullptr) {
      building_ = false;  // the key again: toml++ says so
      return nullptr;
    }
    return &add(*into, parts.back());
  }

  // A value that a key of `shape` takes, in `context` where it is a table; `out` null
  // where nothing is built. False on a fault or a refusal.
  bool value(Node* out, Shape shape, Context context, std::size_t depth, bool crops = false) {
    const TextPosition place = where_;
    if (eof()) {
      fault(where_);
      return false;
    }
    const char c = s_[i_];
    if (out != nullptr) out->at = place;
    if (c == '"' || c == '\'') {
      const bool multiline = at(1) == c && at(2) == c;
      if (multiline) {
        building_ = false;
        return multiline_string(c == '"');
      }
      if (out != nullptr) out->type = NodeType::String;
      return quoted(out != nullptr ? out->text : discarded_, c == '"');
    }
    if (c == '[') return array(out, shape, context, depth, crops);
    if (c == '{') return inline_table(out, shape, context, depth);
    if (ends_value(c) || c == '=') {
      fault(place);
      return false;
    }
    return bare(out, place);
  }

  // A string on one line, its value into `text` (where it is built).
  bool quoted(std::string& text, bool basic) {
    const char quote = basic ? '"' : '\'';
    text.clear();
    step();
    for (;;) {
      if (eof() || s_[i_] == '\n' || (s_[i_] == '\r' && at(1) == '\n')) {
        fault(where_);
        return false;
      }
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == static_cast<unsigned char>(quote)) {
        step();
        return true;
      }
      if (basic && c == '\\') {
        step();
        if (!escape(text)) return false;
        continue;
      }
      // A run of printable ASCII at once.
      if (c >= 0x20 && c < 0x7F) {
        std::size_t end = i_ + 1;
        while (end < s_.size() && s_[end] >= 0x20 && s_[end] < 0x7F && s_[end] != quote &&
               (!basic || s_[end] != '\\'))
          ++end;
        text.append(s_, i_, end - i_);
        where_.column += static_cast<std::uint32_t>(end - i_);
        i_ = end;
        continue;
      }
      if ((c < 0x20 && c != '\t') || c == 0x7F) building_ = false;
      if (c >= 0x80) {
        character_of_text();
        const std::size_t start = i_;
        step();
        text.append(s_, start, i_ - start);
        continue;
      }
      text += static_cast<char>(c);
      step();
    }
  }

  // The escape after a backslash in a basic string; one that TOML has not is the
  // parser's to refuse.
  bool escape(std::string& text) {
    if (eof() || s_[i_] == '\n' || s_[i_] == '\r') {
      fault(where_);
      return false;
    }
    const char c = s_[i_];
    constexpr std::string_view letters = "btnfr\"\\";
    constexpr std::string_view meant = "\b\t\n\f\r\"\\";
    if (const std::size_t k = letters.find(c); k != std::string_view::npos) {
      text += meant[k];
      step();
      return true;
    }
    if (c == 'u' || c == 'U') {
      const std::size_t count = c == 'u' ? 4 : 8;
      step();
      char32_t code = 0;
      for (std::size_t k = 0; k < count; ++k) {
        const char h = eof() ? '\0' : s_[i_];
        const int digit = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                 : -1;
        if (digit < 0) {
          building_ = false;
          return true;  // the string goes on as the parser would not
        }
        code = code * 16 + static_cast<char32_t>(digit);
        step();
      }
      // toml++ keeps a \u's character as it is: a reader of its own beyond the plain.
      building_ = false;
      if (code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) append_utf8(code, text);
      return true;
    }
    building_ = false;
    return true;
  }

  // A multi-line string, to its closing quotes; its value is toml++'s to read.
  bool multiline_string(bool basic) {
    const char quote = basic ? '"' : '\'';
    step();
    step();
    step();
    for (;;) {
      if (eof()) {
        fault(where_);
        return false;
      }
      const char c = s_[i_];
      if (basic && c == '\\') {
        step();
        if (!eof()) step();
        continue;
      }
      if (c == quote) {
        std::size_t run = 0;
        while (!eof() && s_[i_] == quote && run < 5) {
          step();
          ++run;
        }
        if (run >= 3) return true;
        continue;
      }
      step();
    }
  }

  // A number, a boolean, a date or a time: its characters to the value's end.
  // On to the end of a number, a boolean, a date or a time.
  void to_value_end() {
    std::size_t end = i_;
    while (end < s_.size() && !ends_value(s_[end]))
      ++end;
    skip_to(end);
  }

  bool bare(Node* out, TextPosition place) {
    const std::size_t start = i_;
    to_value_end();
    // A date and a time apart by a blank are one value.
    if (is_date(s_.substr(start, i_ - start)) && at() == ' ' && is_digit(at(1))) {
      step();
      to_value_end();
    }
    const std::string_view text = s_.substr(start, i_ - start);
    if (open_.empty()) scan_.numbers.push_back({place, text});
    if (text == "true" || text == "false") {
      if (out != nullptr) {
        out->type = NodeType::Boolean;
        out->boolean = text == "true";
      }
      return true;
    }
    const bool signed_text = text[0] == '+' || text[0] == '-';
    const std::string_view unsigned_text = signed_text ? text.substr(1) : text;
    const bool negative = text[0] == '-';
    if (unsigned_text == "inf" || unsigned_text == "nan") {
      if (out != nullptr) {
        out->type = NodeType::Float;
        out->written = text;
        out->number = unsigned_text == "inf" ? std::numeric_limits<double>::infinity()
                                             : std::numeric_limits<double>::quiet_NaN();
        if (negative) out->number = -out->number;
      }
      return true;
    }
    const NumberForm form = number_form(unsigned_text);
    if (form == NumberForm::None) {
      building_ = false;  // a date, a time, another base: the parser's
      return true;
    }
    // The digits without their underscores, as toml++ reads them.
    std::string kept;
    std::string_view chars = unsigned_text;
    if (unsigned_text.find('_') != std::string_view::npos) {
      for (const char c : unsigned_text)
        if (c != '_') kept += c;
      chars = kept;
    }
    if (form == NumberForm::Integer) {
      // The digits, then the sign; -2^63 is one too.
      std::uint64_t magnitude = 0;
      bool over = false;
      for (const char c : chars) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        over = over || magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10;
        magnitude = magnitude * 10 + digit;
      }
      const std::uint64_t most = std::uint64_t{1} << 63;
      if (over || magnitude > most || (magnitude == most && !negative)) {
        fault(place,
              "Error while parsing decimal integer: '" + std::string(chars) +
                  "' is not representable in 64 bits",
              true);
        return false;
      }
      if (out != nullptr) {
        out->type = NodeType::Integer;
        out->written = text;
        out->integer = negative ? static_cast<std::int64_t>(0 - magnitude)
                                : static_cast<std::int64_t>(magnitude);
      }
      return true;
    }
    // toml++ reads at most 128 characters of a float: a longer one is its to refuse.
    if (chars.size() > 128) {
      building_ = false;
      return true;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(chars.data(), chars.data() + chars.size(), value);
    if (error != std::errc{} || end != chars.data() + chars.size()) {
      fault(place,
            "Error while parsing floating-point: '" + std::string(chars) +
                "' is not representable in 64 bits",
            true);
      return false;
    }
    if (out != nullptr) {
      out->type = NodeType::Float;
      out->written = text;
      out->number = value * (negative ? -1.0 : 1.0);
    }
    return true;
  }

  // Where a value that no key takes is read, to be emptied: its contents' start, and
  // the start of its last whole value, before which it is emptied should a fault end
  // the scan inside it.
  struct Open {
    std::size_t content;
    std::size_t kept_from;
  };

  // Opens a value to be emptied when no key takes it, or keeps it: whether it is kept.
  bool open_value(bool taken) {
    if (taken && open_.empty()) return true;
    open_.push_back({i_, i_});
    return false;
  }

  void close_value(bool kept, std::size_t content_end) {
    if (kept) return;
    const Open open = open_.back();
    open_.pop_back();
    // Past a fault the parser reads nothing: its bytes stay as they are.
    if (open_.empty() && !scan_.fault) scan_.emptied.emplace_back(open.content, content_end);
  }

  bool array(Node* out, Shape shape, Context context, std::size_t depth, bool crops) {
    const TextPosition place = where_;
    const bool kept = open_value(shape == Shape::Tables || shape == Shape::Array);
    if (kept && !within_depth(depth + 1, place)) return false;
    if (out != nullptr) {
      out->type = NodeType::Array;
      out->origin = Written;
    }
    step();
    if (!kept) open_.back().content = open_.back().kept_from = i_;
    const Shape items = shape == Shape::Tables ? Shape::Table : Shape::Value;
    const Context item_context = shape == Shape::Tables ? context : Context{};
    for (;;) {
      array_blanks();
      if (abandoned_) return false;
      if (eof()) {
        fault(where_);
        return false;
      }
      if (s_[i_] == ']') break;
      const TextPosition item_at = where_;
      const std::size_t item_start = i_;
      if (kept) {
        if (!count(item_at)) return false;
        if (crops && ++crops_ > dialogue::max_crops) {
          refuse(item_at, "crop " + std::to_string(crops_) + ": at most " +
                              std::to_string(dialogue::max_crops) + " crops are allowed");
          return false;
        }
      }
      // Read into its place, as a key's value is.
      Node* item = kept && out != nullptr && building_ ? &out->items.emplace_back() : nullptr;
      if (!value(item, items, item_context, depth + 1)) return false;
      if (!kept) open_.back().kept_from = item_start;
      array_blanks();
      if (abandoned_) return false;
      if (!eof() && s_[i_] == ',') {
        step();
        continue;
      }
      if (!eof() && s_[i_] == ']') break;
      fault(where_);
      return false;
    }
    close_value(kept, i_);
    step();
    return true;
  }

  bool inline_table(Node* out, Shape shape, Context context, std::size_t depth) {
    const bool kept = open_value(shape == Shape::Table || shape == Shape::Values);
    if (out != nullptr) {
      out->type = NodeType::Table;
      out->origin = Inline;
    }
    step();
    if (!kept) open_.back().content = open_.back().kept_from = i_;
    // An inline table of values knows no keys: any container in it is emptied.
    const Context inner = shape == Shape::Values ? Context{} : context;
    inline_blanks();
    if (!eof() && s_[i_] == '}') {
      close_value(kept, i_);
      step();
      return true;
    }
    for (;;) {
      if (abandoned_) return false;
      const std::size_t entry_start = i_;
      key_value(kept && building_ ? out : nullptr, inner, depth);
      if (abandoned_) return false;
      if (!kept) open_.back().kept_from = entry_start;
      inline_blanks();
      if (!eof() && s_[i_] == ',') {
        step();
        inline_blanks();
        if (!eof() && s_[i_] == '}') {
          building_ = false;  // a comma before the brace, which toml++ refuses
          break;
        }
        continue;
      }
      if (!eof() && s_[i_] == '}') break;
      fault(where_);
      return false;
    }
    close_value(kept, i_);
    step();
    return true;
  }

  std::string_view s_;
  std::span<const KnownTable> tables_;
  std::size_t i_ = 0;
  TextPosition where_{1, 1};
  Scan scan_;
  Node root_;
  bool building_ = true;
  bool abandoned_ = false;  // the construct at hand given up, for a fault or a bound
  bool done_ = false;       // a bound broken before any fault: the scan is over
  bool broken_after_fault_ = false;
  std::size_t fault_line_end_ = 0;
  std::size_t entries_ = 0;
  std::size_t crops_ = 0;
  std::vector<Open> open_;
  std::string discarded_;
  std::vector<std::vector<Part>> parts_;
  std::size_t parts_in_use_ = 0;
  std::deque<std::string> quoted_keys_;  // where a quoted key's parts keep their text
};

}  // namespace

Scan scan_tract(std::string_view bytes, std::span<const KnownTable> tables) {
  return Scanner(bytes, tables).run();
}

std::string parser_bytes(std::string_view bytes, const Scan& scan) {
  std::vector<std::pair<std::size_t, std::size_t>> emptied = scan.emptied;
  std::sort(emptied.begin(), emptied.end());
  std::string out;
  out.reserve(scan.checked_end);
  std::size_t from = 0;
  for (auto [begin, end] : emptied) {
    if (begin >= scan.checked_end) break;
    if (end <= from) continue;
    begin = std::max(begin, from);
    out.append(bytes, from, begin - from);
    // Each character one blank, its line ends kept, so that every place after it stays
    // at its line and column (its bytes may move: a character may have been several).
    const std::size_t stop = std::min(end, scan.checked_end);
    for (std::size_t i = begin; i < stop; i = utf8_next(bytes, i))
      out += bytes[i] == '\n' ? '\n' : ' ';
    from = stop;
  }
  out.append(bytes, from, scan.checked_end - from);
  return out;
}

}  // namespace acrewise::whatif::inputs
