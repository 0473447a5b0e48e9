/*
 * Tells tract files from answer files by their names, and turns what reading a tract file gave
 * into output: error lines on standard error, or findings appended to the caller's list.
 */
#include "whatif/program/tract_input.hpp"

#include "whatif/program/file_io.hpp"

namespace acrewise::whatif {

bool is_tract_file(std::string_view file, bool stdin_tract) {
  // For "-" the flag alone decides; the suffix is matched by case, so "plan.TOML" is an answer
  // file.
  return file == "-" ? stdin_tract : file.ends_with(".toml");
}

void report_tract_errors(const std::string& file, const std::vector<inputs::TractError>& errors) {
  std::string lines;
  for (const inputs::TractError& error : errors)
    lines += inputs::error_line(file, error) + "\n";
  write_standard_error(lines);
}

namespace {

FindingKind kind_of(inputs::TractNoticeKind kind) {
  switch (kind) {
    case inputs::TractNoticeKind::CropKind:
      return FindingKind::CropKind;
    case inputs::TractNoticeKind::UnusedHours:
      return FindingKind::Ignored;
    case inputs::TractNoticeKind::Percent:
      return FindingKind::Percent;
  }
  return FindingKind::Ignored;
}

}  // namespace

void tract_findings(const inputs::TractReading& reading, std::vector<Finding>& findings) {
  for (const inputs::TractError& error : reading.errors)
    findings.push_back({error.at.line, FindingKind::Error, error.message, error.at.column});
  // The notices are kept in the tract itself, so without one the errors are all there is to add.
  if (!reading.tract) return;
  for (const inputs::TractNotice& notice : reading.tract->notices)
    findings.push_back({notice.at.line, kind_of(notice.kind), notice.message, notice.at.column});
}

}  // namespace acrewise::whatif
