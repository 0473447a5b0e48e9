#pragma once
// A tract file's bytes as its reader needs them beside the TOML parser, inside this
// part only: the characters moved out of the parser's way and back, a float's nearest
// single from its digits as written, text quoted in a message, and the known key
// nearest a misspelt one.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "whatif/inputs/tract_file.hpp"
#include "whatif/inputs/tract_scan.hpp"

namespace acrewise::whatif::inputs {

// The first of `known` nearest to `word` within two edits.
std::optional<std::string_view> nearest(std::string_view word,
                                        std::span<const std::string_view> known);
std::optional<std::string_view> nearest(std::string_view word, std::span<const Key> known);

// Text of the file shown in a message, its controls (C0, DEL, C1) and the bytes that
// are no UTF-8 escaped and kept short, so that the message stays one printable line.
std::string shown(std::string_view text, std::size_t longest = 40);

// A character of the private-use places in the file could not be told from a moved one.
std::optional<TractError> unmovable(std::string_view bytes);
// The file with the characters that toml++ cannot classify moved out of its way (see
// tract_bytes.cpp), and a text it hands back with them moved back.
std::string moved_out(std::string_view bytes);
std::string moved_back(std::string_view text);

// A value that a person writes as a number but TOML reads as none ("$11,500", "2.5%",
// "11 500", "2,5"): the number to write, and what that leaves out ("the $", "the
// comma") or, for a decimal comma, that it takes a point. None for a value that is no
// such number, or one that needs nothing changed.
struct PlainNumber {
  std::string number;
  std::vector<std::string> left_out;
  bool decimal_comma = false;

  // "without the $ and the comma", "with a point for the decimals"; `also` is left out
  // too ("the quotes").
  std::string change(std::string_view also = {}) const;
};
std::optional<PlainNumber> plain_number(std::string_view value);

// A plain message in place of the TOML parser's for what people often write: a string
// not closed before its line ends, a number with thousands separators, a currency or a
// percent sign. `bytes` is the file, `at` the parser's position and `description` its
// message. None where the parser's own message stands.
std::optional<std::string> plain_syntax_error(std::string_view bytes, TextPosition at,
                                              std::string_view description);

// The single nearest to a TOML float as written. The parser keeps a double, and
// rounding that to single could round twice, so the digits are read again.
float nearest_single(std::string_view written, double parsed);

}  // namespace acrewise::whatif::inputs
