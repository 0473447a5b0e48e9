#include "whatif/writers/output.hpp"

#include <algorithm>
#include <utility>

#include "whatif/writers/format_parts.hpp"

namespace acrewise::whatif {

void write_output(OutputFormat format, std::span<const TractAnalysis> tracts,
                  const OutputShape& shape, std::string& out) {
  OutputShape whole = shape;
  whole.negotiation = shape.negotiation ||
                      std::any_of(tracts.begin(), tracts.end(),
                                  [](const TractAnalysis& t) { return t.negotiation.has_value(); });
  whole.risk = shape.risk || std::any_of(tracts.begin(), tracts.end(),
                                         [](const TractAnalysis& t) { return t.risk.has_value(); });
  OutputWriter writer(format, whole);
  for (const TractAnalysis& tract : tracts)
    writer.tract(tract, out);
  writer.finish(out);
}

OutputWriter::OutputWriter(OutputFormat format, const OutputShape& shape, PassOn pass_on)
    : format_(format), shape_(shape), pass_on_(std::move(pass_on)) {
  if (format == OutputFormat::Text && shape.layout == Layout::Compare)
    rows_ = std::make_unique<CompareRows>(shape);
}

OutputWriter::~OutputWriter() = default;

void OutputWriter::tract(const TractAnalysis& tract, std::string& out) {
  // Nothing is written yet: the first file can still bring the columns it has.
  if (count_ == 0 && tract.negotiation && !shape_.negotiation) {
    shape_.negotiation = true;
    if (rows_) rows_ = std::make_unique<CompareRows>(shape_);
  }
  if (count_ == 0 && tract.risk && !shape_.risk) {
    shape_.risk = true;
    if (rows_) rows_ = std::make_unique<CompareRows>(shape_);
  }
  switch (format_) {
    case OutputFormat::Text:
      if (rows_) {
        rows_->add(tract);
      } else {
        if (count_ > 0) out += '\n';
        write_text_tract(tract, out);
      }
      break;
    case OutputFormat::Csv:
      if (count_ == 0) write_csv_heading(shape_, out);
      write_csv_tract(tract, shape_, out, pass_on_);
      break;
    case OutputFormat::Json:
      out += count_ == 0 ? "[\n" : ",\n";
      write_json_tract(tract, out, pass_on_);
      break;
  }
  ++count_;
}

void OutputWriter::finish(std::string& out) {
  switch (format_) {
    case OutputFormat::Text:
      if (rows_ && count_ > 0) rows_->write(out);
      break;
    case OutputFormat::Csv:
      if (count_ == 0) write_csv_heading(shape_, out);
      break;
    case OutputFormat::Json:
      out += count_ == 0 ? "[]\n" : "\n]\n";
      break;
  }
  count_ = 0;
}

}  // namespace acrewise::whatif
