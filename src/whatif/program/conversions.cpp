#include "whatif/program/conversions.hpp"

#include <filesystem>

#include "dialogue/replay.hpp"
#include "whatif/analysis/name_text.hpp"
#include "whatif/inputs/answer_file.hpp"
#include "whatif/inputs/answers_text.hpp"
#include "whatif/inputs/tract_file.hpp"
#include "whatif/inputs/tract_text.hpp"
#include "whatif/program/file_io.hpp"
#include "whatif/program/output_file.hpp"

namespace acrewise::whatif {
namespace {

constexpr int written = 0;
constexpr int refused = 1;
constexpr int not_written = 3;

void report(const std::string& file, const std::string& problem) {
  write_standard_error("acrewise-whatif: " + shown_name(file) + ": " + problem + "\n");
}

// Each reason as the line on standard error that names the file.
inputs::Conversion named(const std::string& file, inputs::Conversion conversion) {
  for (std::string& reason : conversion.reasons)
    reason = "acrewise-whatif: " + shown_name(file) + ": " + reason;
  return conversion;
}

// The tract of the answer file's last computation, named after the file ("farm.txt"
// gives "farm"); refused when the answers reach no computation.
inputs::Conversion tract_file_of(const std::string& file, const std::string& bytes) {
  dialogue::Replayer replayer;
  const dialogue::Replay& replay = replayer.run(bytes);
  if (!replay.computed)
    return named(file, {"", {"the answers never reach a computation of the rent bid"}});
  inputs::Tract tract;
  tract.name = file == "-" ? "standard input" : std::filesystem::path(file).stem().string();
  tract.plan = replay.plan;
  return named(file, inputs::tract_text(tract));
}

// The answer file of the tract; refused with the tract file's errors as the analysis
// reports them, or with why the dialogue cannot be told the tract.
inputs::Conversion answer_file_of(const std::string& file, const std::string& bytes) {
  const inputs::TractReading reading = inputs::read_tract(file, bytes);
  if (!reading.tract) {
    inputs::Conversion refusal;
    for (const inputs::TractError& error : reading.errors)
      refusal.reasons.push_back(inputs::error_line(file, error));
    return refusal;
  }
  inputs::Conversion answers = inputs::answers_text(*reading.tract);
  // The dialogue knows no lease, landowner or risk terms: an answer file would lose them.
  const LeaseTerms& terms = reading.tract->terms;
  if (terms.asking_rent || terms.risk || has_negotiation_terms(terms) || !terms.agreement.empty())
    answers.reasons.emplace_back(
        "the lease, landowner and risk terms: the dialogue knows none of them");
  return named(file, std::move(answers));
}

int write_out(const ConversionRequest& request, const std::string& text) {
  std::string error;
  if (request.output.empty()) {
    if (write_standard_output(text, error)) return written;
    write_standard_error("acrewise-whatif: cannot write the output: " + error + "\n");
    return not_written;
  }
  OutputFile out;
  if (out.open(request.output, error)) {
    out.write(text.data(), text.size());  // a failed write is commit's to report
    if (out.commit(error)) return written;
  }
  write_standard_error("acrewise-whatif: cannot write " + error + "\n");
  return not_written;
}

}  // namespace

int convert(const ConversionRequest& request) {
  std::string bytes;
  std::string error;
  if (!read_answer_file(request.input, bytes, error,
                        request.to_tract ? "an answer file" : "a tract file")) {
    report(request.input, "cannot read: " + error);
    return refused;
  }
  const inputs::Conversion conversion =
      request.to_tract ? tract_file_of(request.input, bytes) : answer_file_of(request.input, bytes);
  if (!conversion.reasons.empty()) {
    std::string lines;
    for (const std::string& reason : conversion.reasons)
      lines += reason + "\n";
    write_standard_error(lines);
    return refused;
  }
  return write_out(request, conversion.text);
}

}  // namespace acrewise::whatif
