/*
 * Words a node's type for error messages, and finds a table's value by scanning its entries in
 * written order.
 */
#include "whatif/inputs/tract_document.hpp"

namespace acrewise::whatif::inputs {

std::string_view type_name(NodeType type) {
  switch (type) {
    case NodeType::Table:
      return "a table";
    case NodeType::Array:
      return "an array";
    case NodeType::String:
      return "a string";
    case NodeType::Integer:
      return "an integer";
    case NodeType::Float:
      return "a float";
    case NodeType::Boolean:
      return "a boolean";
    case NodeType::Date:
      return "a date";
    case NodeType::Time:
      return "a time";
    case NodeType::DateTime:
      return "a date-time";
  }
  // Reached only by a value that is no enumerator.
  return "a value";
}

// The result points into `entries`, so adding a key to this table may invalidate it.
const Node* Node::get(std::string_view key) const {
  for (const Entry& entry : entries)
    if (entry.key == key) return &entry.value;
  return nullptr;
}

}  // namespace acrewise::whatif::inputs
