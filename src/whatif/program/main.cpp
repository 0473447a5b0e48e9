// acrewise-whatif: replays ACREWISE answer files and asks what-if questions of the
// plan and figures of each run's last computation.
#include <csignal>
#include <string>
#include <vector>

#include "dialogue/replay.hpp"
#include "whatif/check/check.hpp"
#include "whatif/inputs/answer_file.hpp"
#include "whatif/paint/chart_paint.hpp"
#include "whatif/paint/sheet_paint.hpp"
#include "whatif/program/command_line.hpp"
#include "whatif/program/file_io.hpp"

namespace {

using namespace acrewise::whatif;

enum class Status : int {
  Success = 0,     // every file was used
  FileUnused = 1,  // some file could not be read, or reached no computation
  Usage = 2,
  OutputError = 3,
};

void report(const std::string& file, std::string_view problem) {
  write_standard_error("acrewise-whatif: " + file + ": " + std::string(problem) + "\n");
}

// Reads `file` into `bytes`; one that cannot be read is reported, and the run then
// ends with FileUnused.
bool read_or_report(const std::string& file, std::string& bytes, Status& status) {
  std::string error;
  if (read_answer_file(file, bytes, error)) return true;
  report(file, "cannot read: " + error);
  status = Status::FileUnused;
  return false;
}

constexpr std::string_view never_computed = "the answers never reach a computation of the rent bid";

// Writes the whole output; one line on standard error when that fails.
Status show(std::string_view output) {
  std::string error;
  if (write_standard_output(output, error)) return Status::Success;
  write_standard_error("acrewise-whatif: cannot write the output: " + error + "\n");
  return Status::OutputError;
}

// --check: the findings of every file that could be read; a file that reaches no
// computation is reported as the analysis reports it, and its findings are shown too,
// since they often say why.
int check_files(const Options& options) {
  Status status = Status::Success;
  acrewise::dialogue::Replayer replayer;
  std::string bytes;
  std::vector<FileFindings> files;
  files.reserve(options.files.size());
  for (const std::string& file : options.files) {
    if (!read_or_report(file, bytes, status)) continue;
    FileFindings checked{file, {}};
    if (!check_answers(replayer, bytes, checked.findings).computed) {
      report(file, never_computed);
      status = Status::FileUnused;
    }
    if (!checked.findings.empty()) status = Status::FileUnused;
    files.push_back(std::move(checked));
  }
  std::string output;
  write_findings(options.format, files, output);
  const Status written = show(output);
  return static_cast<int>(written == Status::Success ? status : written);
}

std::string count_text(std::size_t count, std::string_view one) {
  return std::to_string(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

int analyse_files(const Options& options) {
  Status status = Status::Success;
  acrewise::dialogue::Replayer replayer;
  std::string bytes;
  std::vector<TractAnalysis> tracts;
  tracts.reserve(options.files.size());
  std::vector<Finding> findings;
  std::size_t files_with_findings = 0;
  for (const std::string& file : options.files) {
    if (!read_or_report(file, bytes, status)) continue;
    const std::size_t before = findings.size();
    // The text output counts the findings and the pictures tell of them; otherwise the
    // replay goes unwatched.
    const bool watched =
        options.format == OutputFormat::Text || !options.chart.empty() || !options.sheet.empty();
    const acrewise::dialogue::Replay& replay =
        watched ? check_answers(replayer, bytes, findings) : replayer.run(bytes);
    if (!replay.computed) {
      // Its own line says that it deserves a look; the count is of the figures shown.
      findings.resize(before);
      report(file, never_computed);
      status = Status::FileUnused;
      continue;
    }
    if (findings.size() > before) ++files_with_findings;
    if (!chooses_any_crop(replay.plan, options.what_if.crops))
      report(file, "no crop name begins with a --crop word: the changes alter nothing");
    tracts.push_back(analyse_tract(file, replay.plan, replay.result, options.what_if));
    tracts.back().notes = answer_notes(std::span<const Finding>(findings).subspan(before));
  }

  std::string output;
  write_output(options.format, tracts, options.shape, output);
  if (show(output) == Status::OutputError) status = Status::OutputError;
  // No picture of nothing: the files that could not be used have been named.
  std::string error;
  if (!options.chart.empty() && !tracts.empty() &&
      !write_chart(options.chart, options.chart_format, options.chart_size, tracts,
                   options.shape.layout == Layout::Compare, error, options.chart_kind)) {
    write_standard_error("acrewise-whatif: cannot write " + error + "\n");
    status = Status::OutputError;
  }
  if (!options.sheet.empty() && !tracts.empty() &&
      !write_sheet(options.sheet, tracts, options.paper, sheet_date(), error,
                   options.shape.layout == Layout::Compare)) {
    write_standard_error("acrewise-whatif: cannot write " + error + "\n");
    status = Status::OutputError;
  }
  // After the tables, where a person at the terminal sees it last.
  if (options.format == OutputFormat::Text && !findings.empty())
    write_standard_error("acrewise-whatif: " + count_text(findings.size(), "finding") + " in " +
                         count_text(files_with_findings, "file") + " (see --check)\n");
  return static_cast<int>(status);
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe must become a failed write with a message and its exit status.
  std::signal(SIGPIPE, SIG_IGN);
  Options options;
  std::string text;
  switch (parse_command_line(argc, argv, options, text)) {
    case CommandLine::Run:
      break;
    case CommandLine::Shown:
      return static_cast<int>(show(text));
    case CommandLine::Refused:
      write_standard_error(text);
      return static_cast<int>(Status::Usage);
  }

  return options.check ? check_files(options) : analyse_files(options);
}
