/*
 * Turns analysed tracts into text, CSV or JSON, either in one call over a span or piece by piece
 * through a writer. The writer takes each tract, then the farm's totals if the shape asks for
 * them, then the finish, which closes what is open. The count of tracts so far decides between
 * opening and separator, and the shape fixes the columns once the first tract is out. Text compare
 * rows are held back until the finish; the other tracts go out as they come.
 */
#include "whatif/writers/output.hpp"

#include <algorithm>
#include <utility>

#include "whatif/writers/format_parts.hpp"

namespace acrewise::whatif {

void write_output(OutputFormat format, std::span<const TractAnalysis> tracts,
                  const OutputShape& shape, std::string& out) {
  OutputShape whole = shape;
  // Looks at all the tracts beforehand, because the writer widens its shape from the first one
  // only: terms first met in the second tract would come too late for the heading.
  whole.negotiation = shape.negotiation ||
                      std::any_of(tracts.begin(), tracts.end(),
                                  [](const TractAnalysis& t) { return t.negotiation.has_value(); });
  whole.risk = shape.risk || std::any_of(tracts.begin(), tracts.end(),
                                         [](const TractAnalysis& t) { return t.risk.has_value(); });
  OutputWriter writer(format, whole);
  FarmTotals farm;
  for (const TractAnalysis& tract : tracts) {
    writer.tract(tract, out);
    if (whole.farm) add_tract(farm, tract);
  }
  if (whole.farm) writer.farm(farm, out);
  writer.finish(out);
}

namespace {

// `text`, a file's JSON as an element of the top array, one level deeper: an element of
// the farm's "tracts".
void append_deeper(const std::string& text, std::string& out) {
  // Indents after every line break, so `text` must not end in one, or two stray blanks would
  // follow it.
  out += "  ";
  for (const char c : text) {
    out += c;
    if (c == '\n') out += "  ";
  }
}

}  // namespace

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
    // The rows took their shape when built, so they are built anew; none has been added yet.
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
        write_text_tract(tract, out, pass_on_);
      }
      break;
    case OutputFormat::Csv:
      if (count_ == 0) write_csv_heading(shape_, out);
      write_csv_tract(tract, shape_, out, pass_on_);
      break;
    case OutputFormat::Json:
      if (shape_.farm) {
        out += count_ == 0 ? "{\n  \"tracts\": [\n" : ",\n";
        // Composed whole in the scratch text, since it still has to be indented before it reaches
        // `out`.
        scratch_.clear();
        write_json_tract(tract, scratch_);
        append_deeper(scratch_, out);
      } else {
        out += count_ == 0 ? "[\n" : ",\n";
        write_json_tract(tract, out, pass_on_);
      }
      break;
  }
  ++count_;
}

void OutputWriter::farm(const FarmTotals& farm, std::string& out) {
  switch (format_) {
    case OutputFormat::Text:
      if (count_ == 0) break;  // no table, and a farm of nothing
      if (rows_) rows_->add_farm(farm);
      // Kept for the finish, as the compare table that precedes it is not written until then.
      write_text_farm(farm, farm_text_);
      break;
    case OutputFormat::Csv:
      if (count_ == 0) write_csv_heading(shape_, out);
      write_csv_farm(farm, shape_, out);
      break;
    case OutputFormat::Json:
      // Closes the array but leaves the object open for the finish. With a farm in the shape this
      // call must therefore come between the last tract and the finish, even for no tracts.
      out += count_ == 0 ? "{\n  \"tracts\": [],\n" : "\n  ],\n";
      write_json_farm(farm, out);
      break;
  }
}

void OutputWriter::finish(std::string& out) {
  switch (format_) {
    case OutputFormat::Text:
      if (rows_ && count_ > 0) rows_->write(out);
      out += farm_text_;
      break;
    case OutputFormat::Csv:
      // With a farm in the shape, its row has already brought the heading.
      if (count_ == 0 && !shape_.farm) write_csv_heading(shape_, out);
      break;
    case OutputFormat::Json:
      if (shape_.farm)
        out += "\n}\n";
      else
        out += count_ == 0 ? "[]\n" : "\n]\n";
      break;
  }
  count_ = 0;
  farm_text_.clear();
}

}  // namespace acrewise::whatif
