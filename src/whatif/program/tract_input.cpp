#include "whatif/program/tract_input.hpp"

#include "whatif/program/file_io.hpp"

namespace acrewise::whatif {

bool is_tract_file(std::string_view file, bool stdin_tract) {
  return file == "-" ? stdin_tract : file.ends_with(".toml");
}

void report_tract_errors(const std::string& file, const std::vector<inputs::TractError>& errors) {
  std::string lines;
  for (const inputs::TractError& error : errors)
    lines += inputs::error_line(file, error) + "\n";
  write_standard_error(lines);
}

namespace {

Finding finding_of(FindingKind kind, const inputs::TractError& error) {
  return {error.at.line, kind, error.message, error.at.column};
}

}  // namespace

void tract_findings(const inputs::TractReading& reading, std::vector<Finding>& findings) {
  for (const inputs::TractError& error : reading.errors)
    findings.push_back(finding_of(FindingKind::Error, error));
  if (!reading.tract) return;
  if (const auto acres = inputs::acres_finding(*reading.tract))
    findings.push_back(finding_of(FindingKind::Acres, *acres));
}

}  // namespace acrewise::whatif
