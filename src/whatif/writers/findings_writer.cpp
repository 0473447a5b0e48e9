// The writers of the findings of --check: one line per finding as compilers write
// them (the name escaped for the terminal), CSV rows (the name's bytes as they are),
// or a JSON array.
#include "whatif/analysis/name_text.hpp"
#include "whatif/writers/csv.hpp"
#include "whatif/writers/format_parts.hpp"

namespace acrewise::whatif {

void write_findings(OutputFormat format, std::span<const FileFindings> files, std::string& out) {
  FindingsWriter writer(format);
  for (const FileFindings& file : files)
    for (const Finding& finding : file.findings)
      writer.finding(file.file, finding, out);
  writer.finish(out);
}

void FindingsWriter::start(std::string& out) {
  if (format_ == OutputFormat::Csv) {
    CsvRows rows(out);
    for (const std::string_view name : {"file", "line", "kind", "message"})
      rows.field(name);
    rows.end_row();
  }
}

void FindingsWriter::finding(std::string_view file, const Finding& finding, std::string& out) {
  if (count_++ == 0) start(out);
  switch (format_) {
    case OutputFormat::Text:
      out += shown_name(file);
      out += ':';
      out += std::to_string(finding.line);
      out += ": ";
      out += kind_name(finding.kind);
      out += ": ";
      out += finding.message;
      out += '\n';
      return;
    case OutputFormat::Csv: {
      CsvRows rows(out);
      rows.field(file);
      rows.field(std::to_string(finding.line));
      rows.field(kind_name(finding.kind));
      rows.field(finding.message);
      rows.end_row();
      return;
    }
    case OutputFormat::Json:
      out += count_ == 1 ? "[\n" : ",\n";
      write_json_finding(file, finding, out);
      return;
  }
}

void FindingsWriter::finish(std::string& out) {
  if (count_ == 0) start(out);
  if (format_ == OutputFormat::Json) out += count_ == 0 ? "[]\n" : "\n]\n";
  count_ = 0;
}

}  // namespace acrewise::whatif
