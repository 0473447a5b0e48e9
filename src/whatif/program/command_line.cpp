/*
 * Turns the arguments into Options and one of three outcomes: run, show a text (help or version),
 * or refuse with a message. Most options are first kept as typed in Texts while CLI11 runs a check
 * on each; take_values then reads those texts a second time into Options, relying on the checks
 * having passed. check_combination judges the filled Options together with which options were
 * typed, and check_outputs, last, asks the file system whether an output would land on an input or
 * on the other output. A later step runs only if the earlier ones raised no objection.
 */
#include "whatif/program/command_line.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <map>

#include "whatif/analysis/changes.hpp"
#include "whatif/analysis/leases.hpp"
#include "whatif/analysis/name_text.hpp"

namespace acrewise::whatif {
namespace {

constexpr const char* program_name = "acrewise-whatif";

// A CLI11 check that runs `parse` on the option's text.
// No description: the option's type name already says what it takes.
template <class Parse>
CLI::Validator checked_by(Parse parse) {
  // CLI11 takes an empty string as a pass and anything else as the error to report. `parse` is
  // captured by value because the validator lives on in the app after this call returns.
  return CLI::Validator(
      [parse](std::string& text) {
        std::string error;
        return parse(text, error) ? std::string() : error;
      },
      "");
}

// This and the checks like it throw the value away: only whether the text reads matters here, and
// take_values reads it again to keep it. Both must use the same reader, or a text could pass here
// and then be dropped there in silence.
bool valid_changes(const std::string& text, std::string& error) {
  std::vector<double> changes;
  return parse_changes(text, changes, error);
}

bool valid_number(const std::string& text, std::string& error) {
  double value = 0;
  return parse_decimal(text, value, error);
}

bool valid_cushion(const std::string& text, std::string& error) {
  double value = 0;
  return parse_cushion(text, value, error);
}

bool valid_flexible(const std::string& text, std::string& error) {
  FlexibleLease lease;
  return parse_flexible(text, lease, error);
}

bool valid_crop_share(const std::string& text, std::string& error) {
  CropShareLease lease;
  return parse_crop_share(text, lease, error);
}

// The landowner's terms given one per option, each read by the one reader.
struct LandownerOption {
  const char* name;
  LandownerTerm term;
  const char* type;
  const char* help;
};
// A term's place in this table is also its index in Texts::landowner, both where the option is
// declared and where it is read. A new entry needs the array's size raised and a case in
// landowner_field.
constexpr std::array<LandownerOption, 5> landowner_options{{
    {"--land-value", LandownerTerm::LandValue, "V",
     "The land's value per acre: the bid's returns on it, the owner's floor"},
    {"--return-rate", LandownerTerm::ReturnRate, "P",
     "The owner's return on the land's value, percent a year"},
    {"--property-tax", LandownerTerm::PropertyTax, "T",
     "The owner's property tax per acre, in the floor"},
    {"--owner-costs", LandownerTerm::OtherCosts, "C",
     "The owner's other costs per acre (insurance, upkeep), in the floor"},
    {"--share-of-gross", LandownerTerm::ShareOfGross, "P",
     "A rent of P percent of the revenue per acre, the rule of thumb"},
}};

// The field of `term` in `terms`, const or not.
template <class Terms>
auto& landowner_field(Terms& terms, LandownerTerm term) {
  // One mapping serves both uses: take_values writes through it, check_combination looks through a
  // const one. The last case breaks out to the final return, so each path returns a reference into
  // `terms`.
  switch (term) {
    case LandownerTerm::LandValue:
      return terms.land_value;
    case LandownerTerm::ReturnRate:
      return terms.return_rate;
    case LandownerTerm::PropertyTax:
      return terms.property_tax;
    case LandownerTerm::OtherCosts:
      return terms.other_costs;
    case LandownerTerm::ShareOfGross:
      break;
  }
  return terms.share_of_gross;
}

// The keys are the accepted spellings, matched exactly, so "CSV" is refused. take_values uses the
// result of find without testing it, which holds because valid_format looks in this same map.
const std::map<std::string, OutputFormat, std::less<>> formats{
    {"text", OutputFormat::Text}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}};

bool valid_risk(const std::string& text, std::string& error) {
  RiskTerms risk;
  return parse_risk(text, risk, error);
}

bool valid_format(const std::string& text, std::string& error) {
  if (formats.contains(text)) return true;
  error = "'" + text + "' is not text, csv or json";
  return false;
}

// An empty word would be the beginning of every crop's name, so it would select all crops rather
// than none.
bool valid_word(const std::string& text, std::string& error) {
  if (!text.empty()) return true;
  error = "the word is empty";
  return false;
}

// The ending alone decides. take_values later dereferences the same call's result, which this
// check makes sure is there.
bool valid_chart_path(const std::string& text, std::string& error) {
  if (chart_format_for(text)) return true;
  error = "'" + text + "' does not end in .svg, .png or .pdf";
  return false;
}

// The points of each lease's curve on the risk chart: one every half percent.
constexpr std::size_t risk_curve_points = 201;

bool valid_sheet_path(const std::string& text, std::string& error) {
  // An unknown ending gives an empty result, which compares unequal to Pdf, so one comparison
  // refuses both no format and a wrong one.
  if (chart_format_for(text) == ChartFormat::Pdf) return true;
  error = "'" + text + "' does not end in .pdf";
  return false;
}

// Pictures smaller than this cannot hold their labels; larger ones only cost memory.
constexpr int min_picture_side = 200;
constexpr int max_picture_side = 8000;

// "WIDTHxHEIGHT", each a whole number of pixels (points for a PDF).
bool parse_size(std::string_view text, ChartSize& size, std::string& error) {
  // Digits alone: a sign, a space or a point refuses the side. At most nine digits means at most
  // 999999999, which fits an int, so the result of from_chars needs no test.
  const auto side = [](std::string_view digits, int& value) {
    if (digits.empty() || digits.size() > 9) return false;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
    }
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return true;
  };
  // Splits at the first x: "1200x750" gives 1200 and 750, while "12x3x4" leaves "3x4" for the
  // height and is refused there.
  const std::size_t by = text.find_first_of("xX");
  if (by == std::string_view::npos || !side(text.substr(0, by), size.width) ||
      !side(text.substr(by + 1), size.height)) {
    error = "'" + std::string(text) + "' is not WIDTHxHEIGHT";
    return false;
  }
  // Both limits are allowed values: 200x8000 passes, 199x750 does not. By now `size` has been
  // written even if the text is refused, so a caller must not use it after a false.
  for (int value : {size.width, size.height}) {
    if (value < min_picture_side || value > max_picture_side) {
      error = "'" + std::string(text) + "': each side from " + std::to_string(min_picture_side) +
              " to " + std::to_string(max_picture_side);
      return false;
    }
  }
  return true;
}

bool valid_size(const std::string& text, std::string& error) {
  ChartSize size;
  return parse_size(text, size, error);
}

// A further kind of chart is one more entry here and in ChartKind.
const std::map<std::string, ChartKind, std::less<>> chart_kinds{
    {"bids", ChartKind::Bids}, {"rents", ChartKind::Rents}, {"risk", ChartKind::Risk}};

bool valid_chart_kind(const std::string& text, std::string& error) {
  if (chart_kinds.contains(text)) return true;
  std::string names;
  // Built from the map, so a new kind shows up in the message by itself. The names come in the
  // map's sorted order: "'pie' is not one of bids, rents, risk".
  for (const auto& [name, kind] : chart_kinds)
    names += (names.empty() ? "" : ", ") + name;
  error = "'" + text + "' is not one of " + names;
  return false;
}

const std::map<std::string, Paper, std::less<>> papers{{"letter", Paper::Letter},
                                                       {"a4", Paper::A4}};

bool valid_paper(const std::string& text, std::string& error) {
  if (papers.contains(text)) return true;
  error = "'" + text + "' is not letter or a4";
  return false;
}

// The options as typed, read into Options once they have all passed their checks.
struct Texts {
  // The texts with a default must be readable as they stand, because CLI11 checks what is typed
  // and not a default. The ones left empty mean "not given", which take_values keeps apart from a
  // given zero.
  std::string prices = "-30:30:10";
  std::string yields = "-30:30:10";
  std::string asking_rent;
  std::string cushion;
  std::string risk;
  std::string format = "text";
  std::string size = "1200x750";
  std::string paper = "letter";
  std::string chart_kind = "bids";
  bool compare = false;
  std::string flexible;
  std::string crop_share;
  // One text per entry of landowner_options, in the same order.
  std::array<std::string, landowner_options.size()> landowner;
};

// The options that ask a what-if question, as declared: --check takes none of them.
struct WhatIfOptions {
  // The app owns the options; these pointers serve while it lives. They are kept for count(),
  // which tells an option that was typed from one that merely has its default.
  CLI::Option* prices = nullptr;
  CLI::Option* yields = nullptr;
  CLI::Option* crop = nullptr;
  CLI::Option* asking_rent = nullptr;
  CLI::Option* cushion = nullptr;
  CLI::Option* compare = nullptr;
  CLI::Option* chart = nullptr;
  CLI::Option* size = nullptr;
  CLI::Option* sheet = nullptr;
  CLI::Option* paper = nullptr;
  CLI::Option* risk = nullptr;
  CLI::Option* chart_kind = nullptr;

  // check_combination walks this list, and adds the terms and chart_kind itself. An option that
  // should be refused beside --check has to be in one of the two places, or it is accepted there
  // without a word.
  std::array<CLI::Option*, 11> all() const {
    return {prices, yields, crop, asking_rent, cushion, compare, chart, size, sheet, paper, risk};
  }
  // The lease and landowner terms.
  std::vector<CLI::Option*> terms;
};

// The changes, the crops they apply to, the asking rent and the cushion.
void add_question_options(CLI::App& app, Texts& texts, Options& options, WhatIfOptions& declared) {
  // CLI11 keeps a reference to the variable bound to each option and writes it while parsing, so
  // `texts` and `options` must outlive app.parse. capture_default_str puts the text's present
  // value in the help as the default.
  declared.prices =
      app.add_option("--prices", texts.prices,
                     "Price changes, percent: A,B,... or FROM:TO:STEP, in (-100, 1000]")
          ->type_name("LIST")
          ->check(checked_by(valid_changes))
          ->capture_default_str();
  declared.yields =
      app.add_option("--yields", texts.yields, "Yield changes in percent, as --prices")
          ->type_name("LIST")
          ->check(checked_by(valid_changes))
          ->capture_default_str();
  // Goes straight into Options, since a word needs no reading. Without allow_extra_args(false) an
  // option bound to a list takes every argument after it: in "--crop WHEAT plan.txt" the file
  // would become a second word.
  declared.crop =
      app.add_option("--crop", options.what_if.crops,
                     "Change only the crops whose names begin with WORD (any case); repeatable")
          ->type_name("WORD")
          ->allow_extra_args(false)
          ->check(checked_by(valid_word));
  declared.asking_rent =
      app.add_option("--asking-rent", texts.asking_rent,
                     "The rent asked, dollars per acre: the margin and the break-even changes")
          ->type_name("R")
          ->check(checked_by(valid_number));
  declared.cushion = app.add_option("--cushion", texts.cushion,
                                    "The bid less P percent of the gross returns (P from 0 to 100)")
                         ->type_name("P")
                         ->check(checked_by(valid_cushion));
  declared.risk =
      app.add_option("--risk", texts.risk,
                     "Draw prices and yields at random: how likely each lease's rent is above\n"
                     "the bid. price_sd=P,yield_sd=Y[,correlation=R][,draws=N][,seed=S]")
          ->type_name("TERMS")
          ->check(checked_by(valid_risk));
}

// The lease forms and the landowner's side, for answer files and over a tract file's.
void add_lease_options(CLI::App& app, Texts& texts, WhatIfOptions& declared) {
  // Each term goes into declared.terms as it is added, which is what brings it under the --check
  // rule.
  declared.terms.push_back(
      app.add_option("--flexible", texts.flexible,
                     "A flexible lease: base=B,trigger=T,bonus=P or share=P, then [,min=..]\n"
                     "[,max=..][,payments] (payments: the revenue counts the payments)")
          ->type_name("TERMS")
          ->check(checked_by(valid_flexible)));
  declared.terms.push_back(
      app.add_option("--crop-share", texts.crop_share,
                     "A crop share: the owner's percent of the returns, of the cash costs\n"
                     "(default the same) and the discount for the owner's risk (default 0)")
          ->type_name("OWNER[,COST[,DISCOUNT]]")
          ->check(checked_by(valid_crop_share)));
  // The loop binds each option to its own element of texts.landowner, which is a fixed array, so
  // the references CLI11 keeps stay good.
  for (std::size_t i = 0; i < landowner_options.size(); ++i) {
    const LandownerOption& option = landowner_options[i];
    // Copied out so that the check below can capture it by value; the check runs during parsing,
    // long after this loop has ended.
    const LandownerTerm term = option.term;
    declared.terms.push_back(
        app.add_option(option.name, texts.landowner[i], option.help)
            ->type_name(option.type)
            ->check(checked_by([term](const std::string& text, std::string& error) {
              double value = 0;
              return parse_landowner_term(term, text, value, error);
            })));
  }
}

// How the figures are laid out and written: a grid per file or a row each, the format.
void add_output_options(CLI::App& app, Texts& texts, WhatIfOptions& declared) {
  declared.compare =
      app.add_flag("--compare", texts.compare, "One row per file instead of one grid per file");
  // Not recorded in `declared`: --format may stand beside --check.
  app.add_option("--format", texts.format, "text (the default), csv or json")
      ->type_name("FORMAT")
      ->check(checked_by(valid_format));
}

// The chart and the sheet, and their sizes.
void add_picture_options(CLI::App& app, Texts& texts, Options& options, WhatIfOptions& declared) {
  // The path goes straight into Options, where an empty string means no chart; the later steps
  // test for that. The same holds for --sheet below.
  declared.chart =
      app.add_option("--chart", options.chart,
                     "Draw the bid per acre against the price change, one line per yield change\n"
                     "(with --compare, a bar per file) into FILE: .svg, .png or .pdf")
          ->type_name("FILE")
          ->check(checked_by(valid_chart_path));
  // Recorded apart from the options in all(), so check_combination has to add it by name.
  declared.chart_kind =
      app.add_option("--chart-kind", texts.chart_kind,
                     "bids (the default); rents: the tenant's bid, each lease's rent and the\n"
                     "owner's floor per acre against the price change, at the base yield; or\n"
                     "risk: the distribution of the tenant's margin under each lease over the\n"
                     "draws of --risk")
          ->type_name("KIND")
          ->check(checked_by(valid_chart_kind));
  declared.size = app.add_option("--size", texts.size,
                                 "The chart's size: pixels for PNG and SVG, points for PDF")
                      ->type_name("WxH")
                      ->check(checked_by(valid_size))
                      ->capture_default_str();
  declared.sheet =
      app.add_option("--sheet", options.sheet,
                     "Print a page per file into FILE.pdf: the plan, the figures, the grid and\n"
                     "the chart, for the landowner and the lender")
          ->type_name("FILE.pdf")
          ->check(checked_by(valid_sheet_path));
  declared.paper = app.add_option("--paper", texts.paper, "The sheet's paper: letter or a4")
                       ->type_name("PAPER")
                       ->check(checked_by(valid_paper))
                       ->capture_default_str();
}

// What --help shows after the options.
void describe(CLI::App& app) {
  app.footer(
      "Replays each answer file through the ACREWISE dialogue and shows the most cash rent\n"
      "the plan can bid at the last computation of that run, over a grid of price and\n"
      "yield changes, against an asking rent, and with a cushion. With --format text the\n"
      "count of findings follows on standard error when --check would report any.\n"
      "\n"
      "With a lease or landowner term (--flexible, --crop-share, --land-value,\n"
      "--return-rate, --property-tax, --owner-costs, --share-of-gross) each file's output\n"
      "adds both sides of the rent: the owner's floor (land value x return rate + tax +\n"
      "other costs) against the bid, each lease's rent with the tenant's margin, the\n"
      "break-even price and yield of each crop, and the rents over the grid; a tract\n"
      "file's own terms give way to these options.\n"
      "\n"
      "The chart and the sheet go first to a new file beside the one named, which takes\n"
      "its name only when complete; standard output still carries the --format output.\n"
      "\n"
      "--check writes instead one line per finding, FILE:LINE: KIND: message, KIND being\n"
      "refused (the line was refused), ignored (characters after what was taken, or lines\n"
      "never read), comma (a comma between digits read as two numbers), crop-kind (a crop\n"
      "name taken as another kind), control (a tab, escape or other control character),\n"
      "uncomputed (an answer after the last computation, missing from the figures).\n"
      "\n"
      "Exit status: 0 when every file was used (with --check: and none has a finding),\n"
      "1 when some could not be (or has a finding), 2 for a usage error, 3 when the\n"
      "output, the chart or the sheet cannot be written. The manual page\n"
      "acrewise-whatif(1) describes the figures and the pictures.");
  // Sets where the descriptions start in the help, and blanks the word CLI11 would print beside
  // the required FILE.
  app.get_formatter()->column_width(24);
  app.get_formatter()->label("REQUIRED", "");
}

// Writes the message and returns the outcome, so that a check can refuse in one return statement.
// For --size alone the user sees "acrewise-whatif: --size needs --chart (try acrewise-whatif
// --help)".
CommandLine refuse(const std::string& message, std::string& text) {
  text = std::string(program_name) + ": " + message + " (try " + program_name + " --help)\n";
  return CommandLine::Refused;
}

// The texts into `options`: they have passed their checks, so they read without fail.
void take_values(const Texts& texts, Options& options) {
  // The readers want somewhere to put an error; after the checks nothing is expected in it.
  std::string unused;
  parse_changes(texts.prices, options.what_if.price_changes, unused);
  parse_changes(texts.yields, options.what_if.yield_changes, unused);
  // A scratch value shared by the readers below. It is copied into Options only after a reader
  // succeeds on a text that was given, so what was not asked stays unset and a rent of 0 still
  // counts as a rent.
  double value = 0;
  if (!texts.asking_rent.empty() && parse_decimal(texts.asking_rent, value, unused))
    options.what_if.asking_rent = value;
  if (!texts.cushion.empty() && parse_cushion(texts.cushion, value, unused))
    options.what_if.cushion_percent = value;
  RiskTerms risk;
  if (!texts.risk.empty() && parse_risk(texts.risk, risk, unused))
    options.what_if.leases.risk = risk;
  // The key is either the default or one that passed valid_format, so find cannot come back with
  // end(). The paper and the chart kind below rest on the same rule.
  options.format = formats.find(texts.format)->second;
  parse_size(texts.size, options.chart_size, unused);
  // Skipped without a chart: an empty path has no ending to give a format, and dereferencing the
  // empty result would be undefined.
  if (!options.chart.empty()) options.chart_format = *chart_format_for(options.chart);
  options.paper = papers.find(texts.paper)->second;
  options.chart_kind = chart_kinds.find(texts.chart_kind)->second;
  // 201 points make 200 steps of half a percent from 0 to 100, both ends counted. For the other
  // kinds of chart the field keeps its default.
  if (options.chart_kind == ChartKind::Risk) options.what_if.risk_curve_points = risk_curve_points;
  if (!texts.flexible.empty()) {
    FlexibleLease lease;
    if (parse_flexible(texts.flexible, lease, unused)) options.what_if.leases.flexible = lease;
  }
  if (!texts.crop_share.empty()) {
    CropShareLease lease;
    if (parse_crop_share(texts.crop_share, lease, unused))
      options.what_if.leases.crop_share = lease;
  }
  // A term that was not typed is passed over, which leaves its field unset and lets a tract file's
  // own term stand.
  for (std::size_t i = 0; i < landowner_options.size(); ++i) {
    if (texts.landowner[i].empty()) continue;
    const LandownerTerm term = landowner_options[i].term;
    if (parse_landowner_term(term, texts.landowner[i], value, unused))
      landowner_field(options.what_if.leases, term) = value;
  }
  // Comes after the fields above because it asks which of them are set. Moved earlier, it would
  // report no asking rent and no cushion whatever was typed.
  options.shape = {texts.compare ? Layout::Compare : Layout::Grids,
                   options.what_if.asking_rent.has_value(),
                   options.what_if.cushion_percent.has_value()};
  // Every file has both sides of the rent when the command line gives their terms.
  options.shape.negotiation = has_negotiation_terms(options.what_if.leases);
  options.shape.risk = options.what_if.leases.risk.has_value();
}

// The options that make sense only together, or only apart.
CommandLine check_combination(const Options& options, const Texts& texts,
                              const WhatIfOptions& declared, std::string& text) {
  // The check replays the files and looks at their lines; it asks no what-if question.
  const auto questions = declared.all();
  // all() returns a new array at each call, so begin and end must both come from the one copy held
  // in `questions`.
  std::vector<CLI::Option*> what_ifs(questions.begin(), questions.end());
  what_ifs.insert(what_ifs.end(), declared.terms.begin(), declared.terms.end());
  what_ifs.push_back(declared.chart_kind);
  // Without --check the loop refuses nothing. With it, the first option typed, in the order of
  // this list, is the one named; options that hold only their default have a count of 0.
  for (CLI::Option* const what_if : what_ifs) {
    if (options.check && what_if->count() > 0)
      return refuse(
          "--check asks no what-if question: " + what_if->get_name() + " has no place beside it",
          text);
  }
  // A tract file may give the land value; an answer file never does.
  const LeaseTerms& terms = options.what_if.leases;
  // One tract file among several is enough. The ending is compared as written, so "farm.TOML" does
  // not count.
  const bool tract_file_given =
      std::any_of(options.files.begin(), options.files.end(),
                  [](const std::string& file) { return file.ends_with(".toml"); });
  // "--return-rate 5 plan.txt" is refused, but passes with "--land-value 3000" added or with
  // "farm.toml" as the file. --share-of-gross is a percent of the revenue and needs no land value,
  // so it is left out of needs_value.
  if (!terms.land_value && !tract_file_given) {
    for (const LandownerOption& option : landowner_options) {
      const bool needs_value = option.term == LandownerTerm::ReturnRate ||
                               option.term == LandownerTerm::PropertyTax ||
                               option.term == LandownerTerm::OtherCosts;
      if (needs_value && landowner_field(options.what_if.leases, option.term))
        return refuse(
            std::string(option.name) + " needs --land-value (or a tract file's land_value)", text);
    }
  }
  // Asks whether the option was typed and not what it holds, since the size has a default even
  // when no chart is wanted. --chart-kind and --paper are tested in the same way for the same
  // reason.
  if (declared.size->count() > 0 && options.chart.empty())
    return refuse("--size needs --chart", text);
  if (declared.chart_kind->count() > 0 && options.chart.empty())
    return refuse("--chart-kind needs --chart", text);
  // Tests the value, not the count: "--chart-kind bids --compare" is allowed, because bids can be
  // drawn for several files.
  if (options.chart_kind != ChartKind::Bids && texts.compare)
    return refuse("--chart-kind " + texts.chart_kind + " draws one tract: not with --compare",
                  text);
  if (declared.paper->count() > 0 && options.sheet.empty())
    return refuse("--paper needs --sheet", text);
  // A chart holds one tract's grid, so two files would compete for one picture. The sheet has no
  // such limit, as it gives each file its own page.
  if (!options.chart.empty() && !texts.compare && options.files.size() > 1)
    return refuse("--chart: one file's chart, or with --compare the chart of several", text);
  // Catches the same spelling twice, without touching the disk. Two spellings of one file, such as
  // "a.pdf" and "./a.pdf", are left to check_outputs.
  if (!options.chart.empty() && options.chart == options.sheet)
    return refuse("--chart and --sheet both name '" + shown_name(options.chart) + "'", text);
  return CommandLine::Run;
}

// A file as the system knows it: its device and inode where it exists, else the path
// it would have, resolved through the links of its directories.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string resolved;

  // A file that exists is never equal to one that does not. Two that exist are compared by device
  // and inode, so hard links and symbolic links to one file count as the same; two that do not are
  // compared by their resolved paths.
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.exists == b.exists &&
           (a.exists ? a.device == b.device && a.inode == b.inode : a.resolved == b.resolved);
  }
};

FileIdentity identity_of(const std::string& path) {
  FileIdentity identity;
  struct stat status {};
  // For "-" the open standard input itself is asked, so with "< plan.txt" the identity is that of
  // plan.txt. stat follows symbolic links, so a link has the identity of its target.
  if (path == "-" ? ::fstat(STDIN_FILENO, &status) == 0 : ::stat(path.c_str(), &status) == 0) {
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    return identity;
  }
  std::error_code error;
  // weakly_canonical resolves the part of the path that exists and appends the rest: with "out" a
  // link to "pictures", a new "out/a.svg" and "pictures/a.svg" resolve alike. If that fails, the
  // path as typed has to do.
  const std::filesystem::path resolved =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  identity.resolved = error ? path : resolved.string();
  return identity;
}

// No output over an input, nor two outputs in one file, whatever the names: checked
// before anything is written.
CommandLine check_outputs(const Options& options, std::string& text) {
  // Refers to the path inside `options` rather than copying it, so an Output must not outlive
  // them.
  struct Output {
    const char* option;
    const std::string& path;
  };
  std::vector<Output> outputs;
  if (!options.chart.empty()) outputs.push_back({"--chart", options.chart});
  if (!options.sheet.empty()) outputs.push_back({"--sheet", options.sheet});
  if (outputs.empty()) return CommandLine::Run;
  std::vector<FileIdentity> identities;
  // Taken once, in the order of `outputs`; the code below relies on the two lists sharing their
  // indexes.
  for (const Output& output : outputs)
    identities.push_back(identity_of(output.path));
  const auto quoted = [](const std::string& path) { return "'" + shown_name(path) + "'"; };
  // There are at most two outputs, the chart and the sheet, so this one comparison covers every
  // pair.
  if (identities.size() == 2 && identities[0] == identities[1])
    return refuse(std::string(outputs[0].option) + " " + quoted(outputs[0].path) + " and " +
                      outputs[1].option + " " + quoted(outputs[1].path) +
                      " are the same file: nothing was written",
                  text);
  for (const std::string& file : options.files) {
    const FileIdentity input = identity_of(file);
    if (!input.exists) continue;  // it cannot be read, and is reported so
    // An output that does not exist yet cannot match here, since this input does exist.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      if (identities[i] == input)
        return refuse(std::string(outputs[i].option) + " " + quoted(outputs[i].path) +
                          " is the answer file " +
                          (file == "-" ? "of standard input" : quoted(file)) +
                          ": nothing was written",
                      text);
    }
  }
  return CommandLine::Run;
}

// The first argument before "--" that looks like an option and is none (nor the value
// of the option before it), or null: "-dash.txt" is a file to its user, so the usage
// error names it and says how to give such a file.
const char* unknown_option(const CLI::App& app, int argc, const char* const* argv) {
  // Set when the option just seen takes its value from the next argument. That argument is then
  // skipped whatever it looks like: in "--cushion -5" the "-5" is a value, not an unknown option.
  bool value_next = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return nullptr;
    if (value_next) {
      value_next = false;
      continue;
    }
    // A lone "-" is standard input and a word without a dash is a file, so neither can be an
    // unknown option.
    if (arg.size() < 2 || arg[0] != '-') continue;
    // "--size=300x300" is looked up as "--size". Without an equals sign the position is npos, and
    // substr then takes the whole argument.
    const std::size_t equals = arg.find('=');
    const CLI::Option* option = app.get_option_no_throw(std::string(arg.substr(0, equals)));
    if (option == nullptr) return argv[i];
    // A value joined by an equals sign is already used up, and a flag expects none; in both cases
    // the next argument is looked at in its own right.
    value_next = equals == std::string_view::npos && option->get_items_expected_min() > 0;
  }
  return nullptr;
}

}  // namespace

// On Run `options` is ready for use; on Shown or Refused `text` holds what to print, ending in a
// newline. After a refusal `options` may be partly filled and should not be used.
CommandLine parse_command_line(int argc, const char* const* argv, Options& options,
                               std::string& text) {
  CLI::App app("", program_name);
  app.set_version_flag("--version", std::string(program_name) + " " ACREWISE_VERSION);
  Texts texts;
  WhatIfOptions declared;
  app.add_flag("--check", options.check,
               "Instead: a line per answer that the dialogue took otherwise than meant");
  add_question_options(app, texts, options, declared);
  add_lease_options(app, texts, declared);
  add_output_options(app, texts, declared);
  add_picture_options(app, texts, options, declared);
  // Declared without dashes, so CLI11 takes it by position. Being required, a command line with no
  // file ends in a parse error and is refused.
  app.add_option("FILE", options.files, "Answer files, as piped into acrewise; - is standard input")
      ->type_name("")
      ->required();
  describe(app);

  // CLI11 reports help and version by throwing, and both of those types derive from ParseError.
  // They must be caught before it, or asking for help would be refused as an error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    text = app.help();
    if (text.empty() || text.back() != '\n') text += '\n';
    return CommandLine::Shown;
  } catch (const CLI::CallForVersion& version) {
    text = std::string(version.what()) + "\n";
    return CommandLine::Shown;
  } catch (const CLI::ParseError& error) {
    // Tried first whatever the parse error was, as CLI11's own message would not say how to give a
    // file named "-dash.txt". When there is no such argument, CLI11's message is used.
    if (const char* unknown = unknown_option(app, argc, argv)) {
      const std::string name = shown_name(unknown);
      text = std::string(program_name) + ": unknown option '" + name +
             "' (a file whose name begins with - goes after --: " + program_name + " -- " + name +
             ")\n";
      return CommandLine::Refused;
    }
    text = std::string(program_name) + ": " + error.what() + " (try " + program_name + " --help)\n";
    return CommandLine::Refused;
  }
  // Needs a parse that succeeded, and must come before the two checks, which read the filled
  // `options`.
  take_values(texts, options);
  const CommandLine combined = check_combination(options, texts, declared, text);
  // The file system is asked only once the combination is accepted, so a plain usage error is
  // reported first.
  return combined == CommandLine::Run ? check_outputs(options, text) : combined;
}

}  // namespace acrewise::whatif
