#pragma once
// A tract file among the command's FILEs: which FILEs are tract files, what their
// errors and findings look like beside an answer file's.

#include <string>
#include <string_view>
#include <vector>

#include "whatif/analysis/analysis.hpp"
#include "whatif/check/check.hpp"
#include "whatif/inputs/tract_file.hpp"

namespace acrewise::whatif {

// A FILE whose name ends in ".toml" is a tract file, and "-" with --stdin-tract
// (`stdin_tract`); any other, and "-" without it, an answer file.
bool is_tract_file(std::string_view file, bool stdin_tract);

// Each error of a tract file that cannot be read, one line each on standard error.
void report_tract_errors(const std::string& file, const std::vector<inputs::TractError>& errors);

// --check of a tract file: its errors as findings of kind Error, or, when it was read,
// what it says that it may not mean (crop-kind, ignored, percent).
void tract_findings(const inputs::TractReading& reading, std::vector<Finding>& findings);

}  // namespace acrewise::whatif
