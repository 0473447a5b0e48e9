#include "whatif/inputs/tract_toml.hpp"

// Errors are values here, not exceptions: the parser hands back a result.
#define TOML_EXCEPTIONS 0
#define TOML_HEADER_ONLY 1
// Floats read by std::from_chars, as the scanner reads them, natively and in the page
// alike (its stream would refuse there what it takes here: 1e-310).
#define TOML_FLOAT_CHARCONV 1
// toml++ 3.3 asserts things of its input that bad files break ("[" at a line's end,
// "[}"), and where NDEBUG is set it lets the compiler assume them (clang's
// __builtin_assume); its own error paths, which follow, handle those files. Its
// assertions are therefore no-ops, and NDEBUG is lifted while it is read so that
// nothing is assumed; <cassert> is read again after it, as the build set it.
#define TOML_ASSERT(expr) static_cast<void>(0)
#ifdef NDEBUG
#define ACREWISE_TOML_NDEBUG
#undef NDEBUG
#endif
#include <toml++/toml.h>
#ifdef ACREWISE_TOML_NDEBUG
#define NDEBUG
#undef ACREWISE_TOML_NDEBUG
#endif
#include <cassert>

#include <algorithm>
#include <string>
#include <utility>

#include "whatif/inputs/tract_bytes.hpp"

namespace acrewise::whatif::inputs {
namespace {

TextPosition position_of(const toml::source_position& at) {
  return {at.line == 0 ? 1 : at.line, at.column == 0 ? 1 : at.column};
}

bool before(const TextPosition& a, const TextPosition& b) {
  return std::pair(a.line, a.column) < std::pair(b.line, b.column);
}

// toml++'s nodes as the reader's, the characters moved out of its way moved back and
// each number given its text from the scan.
class Converter {
 public:
  explicit Converter(const std::vector<WrittenNumber>& numbers) : numbers_(numbers) {}

  Node convert(const toml::node& node) const {
    Node out;
    out.at = position_of(node.source().begin);
    switch (node.type()) {
      case toml::node_type::none:
      case toml::node_type::table:
        out.type = NodeType::Table;
        if (const toml::table* table = node.as_table())
          for (auto&& [key, value] : *table)
            out.entries.push_back(
                {moved_back(key.str()), position_of(key.source().begin), convert(value)});
        // toml++ keeps a table's keys sorted; the document keeps them as written.
        std::stable_sort(out.entries.begin(), out.entries.end(),
                         [](const Entry& a, const Entry& b) { return before(a.key_at, b.key_at); });
        break;
      case toml::node_type::array:
        out.type = NodeType::Array;
        for (const toml::node& item : *node.as_array())
          out.items.push_back(convert(item));
        break;
      case toml::node_type::string:
        out.type = NodeType::String;
        out.text = moved_back(node.as_string()->get());
        break;
      case toml::node_type::integer:
        out.type = NodeType::Integer;
        out.integer = node.as_integer()->get();
        out.written = written_at(out.at);
        break;
      case toml::node_type::floating_point:
        out.type = NodeType::Float;
        out.number = node.as_floating_point()->get();
        out.written = written_at(out.at);
        break;
      case toml::node_type::boolean:
        out.type = NodeType::Boolean;
        out.boolean = node.as_boolean()->get();
        break;
      case toml::node_type::date:
        out.type = NodeType::Date;
        break;
      case toml::node_type::time:
        out.type = NodeType::Time;
        break;
      case toml::node_type::date_time:
        out.type = NodeType::DateTime;
        break;
    }
    return out;
  }

 private:
  // The scan met every number where it stands, in the order of the file.
  std::string_view written_at(TextPosition at) const {
    const auto found = std::lower_bound(numbers_.begin(), numbers_.end(), at,
                                        [](const WrittenNumber& number, const TextPosition& place) {
                                          return before(number.at, place);
                                        });
    return found != numbers_.end() && found->at == at ? found->text : std::string_view();
  }

  const std::vector<WrittenNumber>& numbers_;
};

constexpr std::string_view key_defined_again =
    "Error while parsing key-value pair: cannot redefine existing";

}  // namespace

ParsedTract parse_toml(std::string_view file_name, std::string_view input,
                       const std::vector<WrittenNumber>& numbers) {
  // Characters to move are beyond ASCII, and so is a private-use one: a file of ASCII
  // alone, as most are, is parsed as it is.
  const bool ascii = std::all_of(input.begin(), input.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii)
    if (auto error = unmovable(input)) return {std::nullopt, std::move(*error)};
  const std::string moved = ascii ? std::string() : moved_out(input);
  const toml::parse_result parsed = toml::parse(ascii ? input : std::string_view(moved), file_name);
  if (!parsed) {
    const toml::parse_error& failure = parsed.error();
    return {std::nullopt, TractError{position_of(failure.source().begin),
                                     shown(moved_back(failure.description()), 1000)}};
  }
  return {Converter(numbers).convert(parsed.table()), std::nullopt};
}

ParsedTract parse_tract(std::string_view file_name, std::string_view bytes, const Scan& scan) {
  ParsedTract parsed = parse_toml(file_name, parser_bytes(bytes, scan), scan.numbers);
  if (parsed.error) {
    TractError& error = *parsed.error;
    // A key given again is placed at its value: said at the key.
    if (error.message.starts_with(key_defined_again)) {
      for (const KeyPlace& key : scan.keys)
        if (key.value_at == error.at) error.at = key.key_at;
    }
    // A number out of range is the scan's to say, unless a fault comes before it.
    if (scan.fault && scan.own_message && !before(error.at, scan.fault->at)) error = *scan.fault;
    return parsed;
  }
  if (scan.fault) {
    // What toml++ takes up to a fault that the scan found: never so where the two agree.
    TractError error = *scan.fault;
    if (!scan.own_message) error.message = "Error while parsing: the file cannot be read here";
    return {std::nullopt, std::move(error)};
  }
  return parsed;
}

}  // namespace acrewise::whatif::inputs
