// acrewise-whatif: replays ACREWISE answer files and asks what-if questions of the
// plan and figures of each run's last computation.
#include <algorithm>
#include <csignal>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/replay.hpp"
#include "whatif/analysis/name_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/check/check.hpp"
#include "whatif/inputs/answer_file.hpp"
#include "whatif/paint/sheet_paint.hpp"
#include "whatif/program/command_line.hpp"
#include "whatif/program/file_io.hpp"
#include "whatif/program/picture_files.hpp"
#include "whatif/program/tract_input.hpp"
#include "whatif/writers/output.hpp"

namespace {

using namespace acrewise::whatif;

enum class Status : int {
  Success = 0,     // every file was used
  FileUnused = 1,  // some file could not be read, or reached no computation
  Usage = 2,
  OutputError = 3,
};

void report(const std::string& file, std::string_view problem) {
  write_standard_error("acrewise-whatif: " + shown_name(file) + ": " + std::string(problem) + "\n");
}

// An answer file is replayed, a tract file read.
std::string_view out_of_memory(bool tract) {
  return tract ? "not enough memory to read it: the file is left out"
               : "not enough memory to replay it: the file is left out";
}

// Reads `file` into `bytes`; one that cannot be read is reported, and the run then
// ends with FileUnused.
bool read_or_report(const std::string& file, std::string& bytes, Status& status,
                    std::string_view kind = "an answer file") {
  std::string error;
  if (read_answer_file(file, bytes, error, kind)) return true;
  report(file, "cannot read: " + error);
  status = Status::FileUnused;
  return false;
}

constexpr std::string_view never_computed = "the answers never reach a computation of the rent bid";

// Standard input is an answer file unless --stdin-tract says otherwise: where it holds
// a tract file's table, the line that refuses it says so.
std::string stdin_tract_hint(std::string_view file, std::string_view bytes) {
  if (file != "-" || bytes.find("[tract]") == std::string_view::npos) return {};
  return " (a tract file on standard input needs --stdin-tract)";
}

// Writes the whole output; one line on standard error when that fails.
Status show(std::string_view output) {
  std::string error;
  if (write_standard_output(output, error)) return Status::Success;
  write_standard_error("acrewise-whatif: cannot write the output: " + error + "\n");
  return Status::OutputError;
}

// The rest of the output written; one line on standard error when any of it failed.
Status finish(StandardOutput& output) {
  std::string error;
  if (output.flush(error)) return Status::Success;
  write_standard_error("acrewise-whatif: cannot write the output: " + error + "\n");
  return Status::OutputError;
}

// The findings of one file, written as they come.
class ShownFindings final : public FindingSink {
 public:
  ShownFindings(FindingsWriter& writer, StandardOutput& output, const std::string& file)
      : writer_(writer), output_(output), file_(file) {}

  void finding(const Finding& finding) override {
    writer_.finding(file_, finding, output_.text());
    output_.pass_on();
    ++count;
  }

  std::size_t count = 0;

 private:
  FindingsWriter& writer_;
  StandardOutput& output_;
  const std::string& file_;
};

// The findings counted, for the line that the text output ends with, and the few that
// the pictures word: only as many as answer_notes shows, and one more, are kept.
class CountedFindings final : public FindingSink {
 public:
  void finding(const Finding& finding) override {
    ++count;
    if (lines_ == 0 || finding.line != last_line_) ++lines_;
    last_line_ = finding.line;
    if (first_.size() <= shown_) first_.push_back(finding);
  }

  AnswerNotes notes() const {
    AnswerNotes notes = answer_notes(first_, shown_);
    notes.lines = lines_;
    return notes;
  }

  std::size_t count = 0;

 private:
  static constexpr std::size_t shown_ = 3;
  std::size_t lines_ = 0;
  std::size_t last_line_ = 0;
  std::vector<Finding> first_;
};

// --check: the findings of every file that could be read; a file that reaches no
// computation is reported as the analysis reports it, and its findings are shown too,
// since they often say why. Each file's findings are written as they are found.
int check_files(const Options& options) {
  Status status = Status::Success;
  acrewise::dialogue::Replayer replayer;
  std::string bytes;
  StandardOutput output;
  FindingsWriter writer(options.format);
  for (const std::string& file : options.files) {
    try {
      const bool tract = is_tract_file(file, options.stdin_tract);
      if (!read_or_report(file, bytes, status, tract ? "a tract file" : "an answer file")) continue;
      ShownFindings findings(writer, output, file);
      if (tract) {
        std::vector<Finding> found;
        tract_findings(inputs::read_tract(file, bytes), found);
        for (const Finding& finding : found)
          findings.finding(finding);
        if (findings.count > 0) status = Status::FileUnused;
        continue;
      }
      if (!check_answers(replayer, bytes, findings).computed) {
        report(file, std::string(never_computed) + stdin_tract_hint(file, bytes));
        status = Status::FileUnused;
      }
      if (findings.count > 0) status = Status::FileUnused;
    } catch (const std::bad_alloc&) {
      bytes = std::string();
      report(file, out_of_memory(is_tract_file(file, options.stdin_tract)));
      status = Status::FileUnused;
    }
  }
  writer.finish(output.text());
  const Status written = finish(output);
  return static_cast<int>(written == Status::Success ? status : written);
}

// A tract file as read, once: its reading, or why it could not be read.
struct TractSource {
  std::string failure;  // said at the file's turn; empty when read
  inputs::TractReading reading;
};

// A tract file read and parsed.
TractSource read_tract_source(const std::string& file, std::string& bytes) {
  TractSource source;
  std::string error;
  try {
    if (read_answer_file(file, bytes, error, "a tract file"))
      source.reading = inputs::read_tract(file, bytes);
    else
      source.failure = "cannot read: " + error;
  } catch (const std::bad_alloc&) {
    bytes = std::string();
    source = {std::string(out_of_memory(true)), {}};
  }
  return source;
}

// Whether the output's columns must be known before the first file is written: the
// CSV heading comes first, and the text compare table's columns are set with it.
bool columns_first(const Options& options) {
  return options.format == OutputFormat::Csv ||
         (options.format == OutputFormat::Text && options.shape.layout == Layout::Compare);
}

// The tract files among the FILEs, in their order, each read and parsed once, where the
// columns come first: a tract file's terms can ask for columns. They are held until
// their turn, about 3 KB each; elsewhere each tract file is read at its turn.
std::vector<TractSource> read_tract_files_first(const Options& options) {
  std::vector<TractSource> sources;
  if (!columns_first(options)) return sources;
  sources.reserve(static_cast<std::size_t>(std::count_if(
      options.files.begin(), options.files.end(),
      [&](const std::string& file) { return is_tract_file(file, options.stdin_tract); })));
  std::string bytes;
  for (const std::string& file : options.files)
    if (is_tract_file(file, options.stdin_tract)) sources.push_back(read_tract_source(file, bytes));
  return sources;
}

// Where each file's analysis goes as it is made: written at once, its findings
// counted, and kept only where the pictures, which show every file at once, need it.
class Views {
 public:
  Views(const Options& options, const OutputShape& shape)
      : writer_(options.format, shape, [this](std::string&) { output_.pass_on(); }),
        pictures_(!options.chart.empty() || !options.sheet.empty() || !options.lease.empty()),
        farm_(shape.farm ? std::optional<FarmTotals>(FarmTotals{}) : std::nullopt) {}

  // The text output counts the findings and the pictures tell of them; otherwise the
  // replay goes unwatched.
  bool watched(const Options& options) const {
    return options.format == OutputFormat::Text || pictures_;
  }

  void take(TractAnalysis&& analysis, std::size_t findings) {
    writer_.tract(analysis, output_.text());
    output_.pass_on();
    if (farm_) add_tract(*farm_, analysis);
    findings_ += findings;
    if (findings > 0) ++files_with_findings_;
    if (pictures_) analyses_.push_back(std::move(analysis));
  }

  // The rest of the output written, then the pictures; what failed, if anything.
  Status finish(const Options& options);

 private:
  // --lease: a page for each file whose terms give a lease; each other file said.
  Status write_lease_summary(const Options& options);

  OutputWriter writer_;
  StandardOutput output_;
  bool pictures_;
  std::vector<TractAnalysis> analyses_;
  // The farm's running totals, with --farm.
  std::optional<FarmTotals> farm_;
  std::size_t findings_ = 0;
  std::size_t files_with_findings_ = 0;
};

// --crop words that choose no crop of the plan: said, and the plan analysed still.
void report_unchanged(const std::string& file, const acrewise::dialogue::FarmPlan& plan,
                      const std::vector<std::string>& crops) {
  if (!crops.empty() && !chooses_any_crop(plan, crops))
    report(file, "no crop name begins with a --crop word: the changes alter nothing");
}

// A tract file's analysis into `views`, its acres finding counted; false, with every
// error on standard error, when the file has errors or the options' terms ask for what
// it lacks.
bool analyse_tract_file(const std::string& file, const inputs::TractReading& reading,
                        const Options& options, Views& views) {
  if (!reading.tract) {
    report_tract_errors(file, reading.errors);
    return false;
  }
  const inputs::Tract& tract = *reading.tract;
  std::vector<Finding> found;
  tract_findings(reading, found);
  const std::vector<TermProblem> problems = override_problems(
      options.what_if, tract.terms, static_cast<std::size_t>(tract.plan.crop_count));
  for (const TermProblem& problem : problems)
    report(file, problem.message + " (the options' terms over the file's)");
  if (!problems.empty()) return false;
  report_unchanged(file, tract.plan, options.what_if.crops);
  acrewise::dialogue::RentBidResult result;
  acrewise::dialogue::compute_rent_bid(tract.plan, result);
  TractAnalysis analysis = analyse_tract(file, tract.plan, result, options.what_if, tract.terms);
  inputs::name_analysis(tract, analysis);
  views.take(std::move(analysis), found.size());
  return true;
}

// The shape of the output: a tract file's own terms (an asking rent, a lease, the
// landowner's) ask for their columns as the options do.
OutputShape output_shape(const Options& options, const std::vector<TractSource>& tracts) {
  OutputShape shape = options.shape;
  for (const TractSource& source : tracts) {
    if (!source.reading.tract) continue;
    const LeaseTerms terms = terms_for(options.what_if, source.reading.tract->terms);
    shape.asking_rent = shape.asking_rent || terms.asking_rent.has_value();
    shape.negotiation = shape.negotiation || has_negotiation_terms(terms);
  }
  return shape;
}

// An answer file's analysis into `views`, its findings counted where they are told;
// false, said on standard error, when its answers reach no computation.
bool analyse_answer_file(const std::string& file, const std::string& bytes, const Options& options,
                         acrewise::dialogue::Replayer& replayer, Views& views) {
  CountedFindings counted;
  const acrewise::dialogue::Replay& replay =
      views.watched(options) ? check_answers(replayer, bytes, counted) : replayer.run(bytes);
  if (!replay.computed) {
    // Its own line says that it deserves a look; the count is of the figures shown.
    report(file, std::string(never_computed) + stdin_tract_hint(file, bytes));
    return false;
  }
  // An answer file has no terms of its own: the options' must stand alone (a tract
  // file beside it may give its land value, and the command line then takes them).
  const std::vector<TermProblem> problems = override_problems(options.what_if, {});
  for (const TermProblem& problem : problems)
    report(file, problem.message + " (an answer file gives no land_value: use --land-value)");
  if (!problems.empty()) return false;
  // The risk's correlations were checked as for two crops; more crops may refuse them.
  if (const std::optional<RiskTerms>& risk = options.what_if.leases.risk) {
    const std::vector<TermProblem> crops =
        crop_correlation_problems(*risk, static_cast<std::size_t>(replay.plan.crop_count));
    for (const TermProblem& problem : crops)
      report(file, problem.message);
    if (!crops.empty()) return false;
  }
  report_unchanged(file, replay.plan, options.what_if.crops);
  TractAnalysis analysis = analyse_tract(file, replay.plan, replay.result, options.what_if);
  analysis.notes = counted.notes();
  views.take(std::move(analysis), counted.count);
  return true;
}

Status Views::write_lease_summary(const Options& options) {
  Status status = Status::Success;
  std::size_t pages = 0;
  for (const TractAnalysis& tract : analyses_) {
    if (tract.lease_summary) {
      ++pages;
      continue;
    }
    report(tract.file,
           "no lease to summarise: its terms give no fixed rent (an asking rent), flexible "
           "lease, share of gross or crop share");
    status = Status::FileUnused;
  }
  if (pages == 0) return status;  // no page of nothing
  std::string error;
  if (!write_lease(options.lease, analyses_, options.paper, sheet_date(), error)) {
    write_standard_error("acrewise-whatif: cannot write " + error + "\n");
    return Status::OutputError;
  }
  return status;
}

Status Views::finish(const Options& options) {
  if (farm_) writer_.farm(*farm_, output_.text());
  writer_.finish(output_.text());
  Status status = ::finish(output_);
  // No picture of nothing: the files that could not be used have been named.
  if (!analyses_.empty()) {
    std::string error;
    const bool compare = options.shape.layout == Layout::Compare;
    const FarmTotals* farm = farm_ ? &*farm_ : nullptr;
    // The risk chart needs the draws, which only risk terms give.
    if (options.chart_kind == ChartKind::Risk && !analyses_.front().risk) {
      report(analyses_.front().file, "no risk terms (--risk or a [risk] table): no risk chart");
      status = Status::FileUnused;
    } else if (!options.chart.empty() &&
               !write_chart(options.chart, options.chart_format, options.chart_size, analyses_,
                            compare, error, options.chart_kind, farm)) {
      write_standard_error("acrewise-whatif: cannot write " + error + "\n");
      status = Status::OutputError;
    }
    if (!options.sheet.empty() &&
        !write_sheet(options.sheet, analyses_, options.paper, sheet_date(), error, compare, farm)) {
      write_standard_error("acrewise-whatif: cannot write " + error + "\n");
      status = Status::OutputError;
    }
    if (!options.lease.empty()) {
      const Status leased = write_lease_summary(options);
      if (leased != Status::Success && status != Status::OutputError) status = leased;
    }
  }
  // After the tables, where a person at the terminal sees it last.
  if (options.format == OutputFormat::Text && findings_ > 0)
    write_standard_error("acrewise-whatif: " + count_text(findings_, "finding") + " in " +
                         count_text(files_with_findings_, "file") + " (see --check)\n");
  return status;
}

// Each file's analysis is written as it is done.
int analyse_files(const Options& options) {
  Status status = Status::Success;
  acrewise::dialogue::Replayer replayer;
  std::string bytes;
  const bool read_first = columns_first(options);
  std::vector<TractSource> tract_sources = read_tract_files_first(options);
  std::size_t next_tract = 0;
  Views views(options, output_shape(options, tract_sources));
  for (const std::string& file : options.files) {
    try {
      if (is_tract_file(file, options.stdin_tract)) {
        const TractSource source =
            read_first ? std::move(tract_sources[next_tract++]) : read_tract_source(file, bytes);
        if (!source.failure.empty()) report(file, source.failure);
        if (!source.failure.empty() || !analyse_tract_file(file, source.reading, options, views))
          status = Status::FileUnused;
      } else if (read_or_report(file, bytes, status) &&
                 !analyse_answer_file(file, bytes, options, replayer, views)) {
        status = Status::FileUnused;
      }
    } catch (const std::bad_alloc&) {
      bytes = std::string();
      report(file, out_of_memory(is_tract_file(file, options.stdin_tract)));
      status = Status::FileUnused;
    }
  }
  const Status finished = views.finish(options);
  return static_cast<int>(finished == Status::Success ? status : finished);
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe, or a file at the size limit (ulimit -f), must become a failed write
  // with a message and its exit status.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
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

  if (options.conversion) return convert(*options.conversion);
  return options.check ? check_files(options) : analyse_files(options);
}
