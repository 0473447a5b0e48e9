// The writers of the findings of --check: one line per finding as compilers write
// them, CSV rows, or a JSON array.
#include <nlohmann/json.hpp>

#include "whatif/writers/csv.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {

void write_findings(OutputFormat format, std::span<const FileFindings> files, std::string& out) {
  switch (format) {
    case OutputFormat::Text:
      for (const FileFindings& file : files) {
        for (const Finding& finding : file.findings) {
          // A tract file's finding reads as its error line: FILE:LINE:COLUMN: KIND: ...
          // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) of the + chain.
          out += file.file;
          out += ':';
          out += std::to_string(finding.line);
          if (finding.column > 0) {
            out += ':';
            out += std::to_string(finding.column);
          }
          out += ": ";
          out += kind_name(finding.kind);
          out += ": ";
          out += finding.message;
          out += '\n';
        }
      }
      return;
    case OutputFormat::Csv: {
      CsvRows rows(out);
      for (const std::string_view name : {"file", "line", "kind", "message", "column"})
        rows.field(name);
      rows.end_row();
      for (const FileFindings& file : files) {
        for (const Finding& finding : file.findings) {
          rows.field(file.file);
          rows.field(std::to_string(finding.line));
          rows.field(kind_name(finding.kind));
          rows.field(finding.message);
          rows.field(finding.column > 0 ? std::to_string(finding.column) : "");
          rows.end_row();
        }
      }
      return;
    }
    case OutputFormat::Json: {
      using Json = nlohmann::ordered_json;
      Json array = Json::array();
      for (const FileFindings& file : files)
        for (const Finding& finding : file.findings) {
          array.push_back({{"file", file.file},
                           {"line", finding.line},
                           {"kind", kind_name(finding.kind)},
                           {"message", finding.message}});
          if (finding.column > 0) array.back()["column"] = finding.column;
        }
      // As with the analyses: a path that is not UTF-8 gets U+FFFD for its bad bytes.
      out += array.dump(2, ' ', false, Json::error_handler_t::replace);
      out += '\n';
      return;
    }
  }
}

}  // namespace acrewise::whatif
