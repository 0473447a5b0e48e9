#pragma once
// The scanner of a tract file, inside this part only: one pass over the bytes before any
// document is built, which holds the file to the bounds that keep the run safe and its
// memory small, and which for a plain file builds the document itself, so that toml++
// runs only on the others.
//
// Bounds: a key, a table header or a value nested more than 256 levels deep, a 21st
// crop, more than 10000 keys and values: the file is refused at the place, and nothing
// else is read. An array or an inline table where the tract's keys take none (`acres =
// [...]`, an unknown key's `{...}`) is read as an empty one: its contents never reach a
// document, and the reader says what it is not.
//
// The plain files are those of the forms a tract file is written in: [tables],
// [[crops]], bare and dotted keys, strings without \u escapes, decimal integers and
// floats, booleans, inline tables and arrays, comments. Any other form (a quoted key, a
// date, a multi-line string, a hexadecimal integer, a key defined twice) leaves the
// document to toml++, whose document the scanner's equals wherever it makes one (the
// fuzz target run_tract_fuzz holds the two to each other), and whose messages stay
// those of every fault.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "whatif/inputs/tract_document.hpp"
#include "whatif/inputs/tract_file.hpp"

namespace acrewise::whatif::inputs {

// What a key of the tract file takes.
enum class Shape : std::uint8_t {
  Value,   // a string, a number or a boolean; what any key not known takes
  Table,   // a table: a [header] of its own, or inline
  Tables,  // an array of tables: [[header]]s, or an array of inline tables
  Values,  // an inline table of values ({ seed = 110, fertilizer = 160 })
  Array,   // an array of values
};

struct Key {
  // Implicit both ways, so that a list of keys names the plain ones by their names alone
  // and reads as a list of names.
  constexpr Key(const char* key, Shape takes = Shape::Value) : name(key), shape(takes) {}
  constexpr operator std::string_view() const { return name; }
  std::string_view name;
  Shape shape;
};

// A table of the tract file and its keys: `path` is "" for the top level, "crops" for
// each crop, "lease.flexible" for a table within a table.
struct KnownTable {
  std::string_view path;
  std::span<const Key> keys;
};

inline constexpr std::size_t max_depth = 256;
inline constexpr std::size_t max_entries = 10000;

// Where a number is in the file, and how it is written there.
struct WrittenNumber {
  TextPosition at;
  std::string_view text;
};

// A key and its value's places, to say a fault of the value at its key.
struct KeyPlace {
  TextPosition value_at;
  TextPosition key_at;
};

struct Scan {
  // Bounds broken: the file's only errors, and it is read no further.
  std::vector<TractError> refusals;
  // The document of a plain file; none where toml++ is to read it.
  std::optional<Node> document;
  // The first fault of the file, where the scanner found it: its message is toml++'s,
  // but for a number out of range, whose message is the scanner's (`own_message`)
  // unless toml++ finds a fault before it. toml++ stops at its first fault; the scan
  // goes on, line by line, for the bounds only.
  std::optional<TractError> fault;
  bool own_message = false;
  // toml++ reads the file's bytes up to `checked_end`: all of them, but where bounds are
  // broken past a fault, up to the end of the fault's line; each character in `emptied`
  // (byte ranges, before the fault) a blank, its line ends kept.
  std::size_t checked_end = 0;
  std::vector<std::pair<std::size_t, std::size_t>> emptied;
  std::vector<WrittenNumber> numbers;  // in the order of the file
  std::vector<KeyPlace> keys;          // in the order of the file
};

Scan scan_tract(std::string_view bytes, std::span<const KnownTable> tables);

// The tables of the tract format, the reader's (tract_file.cpp).
std::span<const KnownTable> tract_format();

// The bytes that toml++ reads of the file after `scan`.
std::string parser_bytes(std::string_view bytes, const Scan& scan);

}  // namespace acrewise::whatif::inputs
