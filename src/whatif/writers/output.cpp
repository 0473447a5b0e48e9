#include "whatif/writers/output.hpp"

namespace acrewise::whatif {

void write_output(OutputFormat format, std::span<const TractAnalysis> tracts,
                  const OutputShape& shape, std::string& out) {
  switch (format) {
    case OutputFormat::Text:
      write_text(tracts, shape, out);
      return;
    case OutputFormat::Csv:
      write_csv(tracts, shape, out);
      return;
    case OutputFormat::Json:
      write_json(tracts, out);
      return;
  }
}

}  // namespace acrewise::whatif
