#pragma once
// A tract file's TOML document as its reader reads it, inside this part only: tables of
// keys in the order written, arrays, strings, numbers with their text as written,
// booleans, and where each begins. The scanner makes it from the file's bytes for the
// plain files (tract_scan.hpp), toml++ for the others (tract_toml.hpp); the reader
// never knows which.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "whatif/inputs/tract_file.hpp"

namespace acrewise::whatif::inputs {

enum class NodeType : std::uint8_t {
  Table,
  Array,
  String,
  Integer,
  Float,
  Boolean,
  Date,
  Time,
  DateTime,
};

// "a table", "an integer": for the messages that say what a value is not.
std::string_view type_name(NodeType type);

struct Entry;

struct Node {
  NodeType type = NodeType::Table;
  // Where the value begins: a table's header, a dotted key's part, an inline table's
  // brace, an array's bracket; the root at 1:1.
  TextPosition at;
  // A number's text as the file writes it ("1_000.50", "+5"), for its nearest single
  // and for the messages; empty for the other types.
  std::string_view written;
  std::int64_t integer = 0;
  double number = 0;
  bool boolean = false;
  std::string text;            // a string's value
  std::vector<Entry> entries;  // a table's keys, in the order written
  std::vector<Node> items;     // an array's values
  // How the scanner came to make a table (tract_scan.cpp), which decides what may
  // follow it; nothing to the reader.
  std::uint8_t origin = 0;

  // The value under `key` of a table; null when it has none (or is no table).
  const Node* get(std::string_view key) const;
  bool is(NodeType kind) const { return type == kind; }
};

struct Entry {
  std::string key;
  TextPosition key_at;  // where this key is written: its own part of a dotted key or header
  Node value;
};

}  // namespace acrewise::whatif::inputs
