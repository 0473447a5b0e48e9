#pragma once
// toml++'s reading of a tract file that the scanner leaves to it, inside this part only:
// the bytes the scan gives it (tract_scan.hpp), its document as the reader's, or its
// fault, at the place that says it best.

#include <optional>
#include <string_view>

#include "whatif/inputs/tract_document.hpp"
#include "whatif/inputs/tract_scan.hpp"

namespace acrewise::whatif::inputs {

struct ParsedTract {
  std::optional<Node> document;
  std::optional<TractError> error;  // set exactly when the document is not
};

// Parses `bytes` as `scan` has them read; `file_name` names the file in toml++'s source.
ParsedTract parse_tract(std::string_view file_name, std::string_view bytes, const Scan& scan);

// toml++'s document of `input` as it is, or its fault where it places it; each number's
// text as `numbers` has it (they are the scan's).
ParsedTract parse_toml(std::string_view file_name, std::string_view input,
                       const std::vector<WrittenNumber>& numbers);

}  // namespace acrewise::whatif::inputs
