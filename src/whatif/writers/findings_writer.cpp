// The writers of the findings of --check: one line per finding as compilers write
// them, CSV rows, or a JSON array.
#include <nlohmann/json.hpp>

#include "whatif/writers/csv.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {

void write_findings(OutputFormat format, std::span<const FileFindings> files, std::string& out) {
  switch (format) {
    case OutputFormat::Text:
      for (const FileFindings& file : files)
        for (const Finding& finding : file.findings)
          out += file.file + ":" + std::to_string(finding.line) + ": " +
                 std::string(kind_name(finding.kind)) + ": " + finding.message + "\n";
      return;
    case OutputFormat::Csv: {
      CsvRows rows(out);
      for (const std::string_view name : {"file", "line", "kind", "message"})
        rows.field(name);
      rows.end_row();
      for (const FileFindings& file : files) {
        for (const Finding& finding : file.findings) {
          rows.field(file.file);
          rows.field(std::to_string(finding.line));
          rows.field(kind_name(finding.kind));
          rows.field(finding.message);
          rows.end_row();
        }
      }
      return;
    }
    case OutputFormat::Json: {
      using Json = nlohmann::ordered_json;
      Json array = Json::array();
      for (const FileFindings& file : files)
        for (const Finding& finding : file.findings)
          array.push_back({{"file", file.file},
                           {"line", finding.line},
                           {"kind", kind_name(finding.kind)},
                           {"message", finding.message}});
      // As with the analyses: a path that is not UTF-8 gets U+FFFD for its bad bytes.
      out += array.dump(2, ' ', false, Json::error_handler_t::replace);
      out += '\n';
      return;
    }
  }
}

}  // namespace acrewise::whatif
