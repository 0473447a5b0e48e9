/*
 * Turns the command line into Options, or into a text that shows help, the version or a usage
 * error. The options are declared in groups, and many carry a check that parses the text straight
 * into Options, so values are stored while CLI11 parses and a bad one surfaces as a parse error.
 * Flags and texts needed later stay in Texts, and the declared option pointers tell later steps
 * what was actually given. After parsing, take_values derives the output's shape; then the
 * conversion, the combinations and the output files are checked in that order, and the first
 * refusal ends the run.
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
#include "whatif/program/output_target.hpp"
#include "whatif/program/tract_input.hpp"

namespace acrewise::whatif {
namespace {

constexpr const char* program_name = "acrewise-whatif";

// A CLI11 check that runs `read` on the option's text: each reader puts what it reads
// where the analysis takes it, so that an option's text is read once, here.
// No description: the option's type name already says what it takes.
template <class Read>
CLI::Validator checked_by(Read read) {
  // CLI11 takes an empty result as acceptance and anything else as the error message. The reader
  // is copied into the validator because it runs later, during the parse; whatever the reader
  // itself refers to must still exist then.
  return CLI::Validator(
      [read](std::string& text) {
        std::string error;
        return read(text, error) ? std::string() : error;
      },
      "");
}

// A reader of `parse` (text, value, error) that sets `target` to the value read.
template <class T, class Parse>
auto into(std::optional<T>& target, Parse parse) {
  // The target is set only after a successful parse, so a refused text leaves it as it was. A
  // target that holds a value therefore means that the option was given, which take_values and
  // check_combination rely on.
  return [&target, parse](const std::string& text, std::string& error) {
    T value{};
    if (!parse(text, value, error)) return false;
    target = value;
    return true;
  };
}

// The readers of the analysis's texts, as into() takes them.
auto changes_into(std::vector<double>& changes) {
  // The list is not optional, so it bypasses into(): parse_changes writes to the vector directly.
  return [&changes](const std::string& text, std::string& error) {
    return parse_changes(text, changes, error);
  };
}
// This and the three lambdas below give into() one callable of the shape (text, value, error),
// with the value's type spelled out, to copy into its reader.
constexpr auto parse_number = [](const std::string& text, double& value, std::string& error) {
  return parse_decimal(text, value, error);
};
constexpr auto parse_cushion_text = [](const std::string& text, double& value, std::string& error) {
  return parse_cushion(text, value, error);
};
constexpr auto parse_flexible_text = [](const std::string& text, FlexibleLease& lease,
                                        std::string& error) {
  return parse_flexible(text, lease, error);
};
constexpr auto parse_crop_share_text = [](const std::string& text, CropShareLease& lease,
                                          std::string& error) {
  return parse_crop_share(text, lease, error);
};
constexpr auto parse_risk_text = [](const std::string& text, RiskTerms& risk, std::string& error) {
  return parse_risk(text, risk, error);
};

// What --prices and --yields are without the option (the analysis's own default).
constexpr const char* default_changes = "-30:30:10";

// The landowner's terms given one per option, each read by the one reader.
struct LandownerOption {
  // The name serves twice: add_lease_options declares the option by it, and check_combination
  // quotes it in a refusal.
  const char* name;
  LandownerTerm term;
  const char* type;
  const char* help;
};
// The array's size is written out, so a further term needs a new count here as well as its entry,
// and a case in landowner_field. A count larger than the list would leave an entry with a null
// name.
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
  // There is no default case, so a compiler that warns about unhandled enumerators points out a
  // new term. Without a case of its own, such a term would share the field of share_of_gross. The
  // result is a reference into `terms`: add_lease_options writes through it, check_combination
  // only reads.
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

const std::map<std::string, OutputFormat, std::less<>> formats{
    {"text", OutputFormat::Text}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}};

bool read_format(const std::string& text, OutputFormat& format, std::string& error) {
  // The match is exact, case included: "csv" is found and "CSV" is refused, with `format` left
  // unchanged.
  const auto found = formats.find(text);
  if (found != formats.end()) {
    format = found->second;
    return true;
  }
  // The names are spelled out here, so a format added to the map has to be added to this message
  // too.
  error = "'" + text + "' is not text, csv or json";
  return false;
}

bool valid_word(const std::string& text, std::string& error) {
  // Crops are chosen by how their names begin, and every name begins with the empty word, so an
  // empty one would select all of them.
  if (!text.empty()) return true;
  error = "the word is empty";
  return false;
}

bool read_chart_path(const std::string& text, ChartFormat& format, std::string& error) {
  // Only the format is stored here, taken from the path's ending; the path itself goes to the
  // variable that the option is bound to.
  if (const std::optional<ChartFormat> given = chart_format_for(text)) {
    format = *given;
    return true;
  }
  error = "'" + text + "' does not end in .svg, .png or .pdf";
  return false;
}

bool valid_sheet_path(const std::string& text, std::string& error) {
  // An optional without a value never equals Pdf, so a path with no known ending is refused along
  // with .svg and .png.
  if (chart_format_for(text) == ChartFormat::Pdf) return true;
  error = "'" + text + "' does not end in .pdf";
  return false;
}

// Pictures smaller than this cannot hold their labels; larger ones only cost memory.
constexpr int min_picture_side = 200;
constexpr int max_picture_side = 8000;

// "WIDTHxHEIGHT", each a whole number of pixels (points for a PDF).
bool parse_size(std::string_view text, ChartSize& size, std::string& error) {
  // Reads one side, digits only, so a sign, a blank or a second "x" is refused. At most nine
  // digits are let through: 999999999 fits a 32-bit int, which is why the result of from_chars
  // needs no look.
  const auto side = [](std::string_view digits, int& value) {
    if (digits.empty() || digits.size() > 9) return false;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
    }
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return true;
  };
  // In "1200x750" the x is at 4, so the sides are "1200" and "750". "1200x" fails on its empty
  // second side, and "800x600x2" on the x within it.
  const std::size_t by = text.find_first_of("xX");
  // The test for a missing x has to come first, since the substrings mean nothing without a
  // position.
  if (by == std::string_view::npos || !side(text.substr(0, by), size.width) ||
      !side(text.substr(by + 1), size.height)) {
    error = "'" + std::string(text) + "' is not WIDTHxHEIGHT";
    return false;
  }
  // Both limits are allowed themselves: 200x8000 passes and 199x750 does not. `size` already holds
  // the numbers when this refuses, so it is of use only after a true result.
  for (int value : {size.width, size.height}) {
    if (value < min_picture_side || value > max_picture_side) {
      error = "'" + std::string(text) + "': each side from " + std::to_string(min_picture_side) +
              " to " + std::to_string(max_picture_side);
      return false;
    }
  }
  return true;
}

// A further kind of chart is one more entry here and in ChartKind.
const std::map<std::string, ChartKind, std::less<>> chart_kinds{
    {"bids", ChartKind::Bids}, {"rents", ChartKind::Rents}, {"risk", ChartKind::Risk}};

bool read_chart_kind(const std::string& text, ChartKind& kind, std::string& error) {
  if (const auto found = chart_kinds.find(text); found != chart_kinds.end()) {
    kind = found->second;
    return true;
  }
  // Built from the map, so a further kind appears in the message by itself. The map is sorted by
  // name, which gives "bids, rents, risk".
  std::string names;
  for (const auto& [name, kind] : chart_kinds)
    names += (names.empty() ? "" : ", ") + name;
  error = "'" + text + "' is not one of " + names;
  return false;
}

const std::map<std::string, Paper, std::less<>> papers{{"letter", Paper::Letter},
                                                       {"a4", Paper::A4}};

bool read_paper(const std::string& text, Paper& paper, std::string& error) {
  // As with the formats, the name must match exactly, so "A4" is refused.
  if (const auto found = papers.find(text); found != papers.end()) {
    paper = found->second;
    return true;
  }
  error = "'" + text + "' is not letter or a4";
  return false;
}

// The options kept as typed: the others are read into Options by their checks.
struct Texts {
  // The kind itself is read into Options by the option's check. This copy keeps the word for the
  // refusal in check_combination, and its default names the same kind as the help.
  std::string chart_kind = "bids";
  bool compare = false;
  // Gives the comparison layout on its own: take_values treats it as if --compare were given too.
  bool farm = false;
  std::string to_tract;
  std::string to_answers;
  // Empty stands for standard output, which is also what take_conversion makes of "-".
  std::string output;
};

// The conversions, each in place of the analysis.
struct ConversionOptions {
  // The options belong to the CLI::App, so these pointers hold only while it exists. They are kept
  // for count(), which tells an option given with an empty text from one not given.
  CLI::Option* to_tract = nullptr;
  CLI::Option* to_answers = nullptr;
  CLI::Option* output = nullptr;
};

void add_conversion_options(CLI::App& app, Texts& texts, ConversionOptions& declared) {
  // These three have no check of their own: take_conversion judges their texts once it knows which
  // of them were given.
  declared.to_tract =
      app.add_option("--to-tract", texts.to_tract,
                     "Instead: write the tract file of ANSWERS's last computation, every key")
          ->type_name("ANSWERS");
  declared.to_answers =
      app.add_option("--to-answers", texts.to_answers,
                     "Instead: write an answer file that acrewise reads to TRACT's plan")
          ->type_name("TRACT");
  declared.output =
      app.add_option("-o,--output", texts.output,
                     "Where --to-tract or --to-answers writes (- or none: standard output)")
          ->type_name("FILE");
}

// The options that ask a what-if question, as declared: --check takes none of them.
struct WhatIfOptions {
  // Each pointer is null until the function that declares its option has run, so the groups must
  // all be declared before check_combination calls count() on them.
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
  CLI::Option* farm = nullptr;
  CLI::Option* lease = nullptr;

  // The order decides which option a refusal names when several were given with --check. The chart
  // kind and the lease and landowner terms are not in this list; check_combination adds them.
  std::array<CLI::Option*, 13> all() const {
    return {prices, yields, crop,  asking_rent, cushion, compare, chart,
            size,   sheet,  paper, risk,        farm,    lease};
  }
  // The lease and landowner terms.
  std::vector<CLI::Option*> terms;
};

// The changes, the crops they apply to, the asking rent and the cushion.
void add_question_options(CLI::App& app, Options& options, WhatIfOptions& declared) {
  // No variable is bound to this option: its check alone stores the list. The text given to
  // default_str is only for the help and is not parsed, so it has to agree with the default that
  // the analysis uses.
  declared.prices =
      app.add_option("--prices", "Price changes, percent: A,B,... or FROM:TO:STEP, in (-100, 1000]")
          ->type_name("LIST")
          ->check(checked_by(changes_into(options.what_if.price_changes)))
          ->default_str(default_changes);
  declared.yields = app.add_option("--yields", "Yield changes in percent, as --prices")
                        ->type_name("LIST")
                        ->check(checked_by(changes_into(options.what_if.yield_changes)))
                        ->default_str(default_changes);
  // A vector option would otherwise go on taking words. With extra arguments off, "--crop corn
  // north.txt" takes "corn" and leaves north.txt as a FILE.
  declared.crop =
      app.add_option("--crop", options.what_if.crops,
                     "Change only the crops whose names begin with WORD (any case); repeatable")
          ->type_name("WORD")
          ->allow_extra_args(false)
          ->check(checked_by(valid_word));
  // Stored as an optional, whose presence take_values later turns into a part of the output's
  // shape.
  declared.asking_rent =
      app.add_option("--asking-rent",
                     "The rent asked, dollars per acre: the margin and the break-even changes")
          ->type_name("R")
          ->check(checked_by(into(options.what_if.leases.asking_rent, parse_number)));
  declared.cushion =
      app.add_option("--cushion", "The bid less P percent of the gross returns (P from 0 to 100)")
          ->type_name("P")
          ->check(checked_by(into(options.what_if.cushion_percent, parse_cushion_text)));
  // The whole comma-separated list is one argument, parsed into a RiskTerms in one go, so a fault
  // in any part leaves the option's target unset.
  declared.risk =
      app.add_option("--risk",
                     "Draw prices and yields at random: how likely each lease's rent is above\n"
                     "the bid. price_sd=P,yield_sd=Y[,correlation=R][,draws=N][,seed=S]")
          ->type_name("TERMS")
          ->check(checked_by(into(options.what_if.leases.risk, parse_risk_text)));
}

// The lease forms and the landowner's side, for answer files and over a tract file's.
void add_lease_options(CLI::App& app, LeaseTerms& terms, WhatIfOptions& declared) {
  // Each term's option is also collected in `terms`, so that check_combination can refuse it
  // beside --check without knowing it by name.
  declared.terms.push_back(
      app.add_option("--flexible",
                     "A flexible lease: base=B,trigger=T,bonus=P or share=P, then [,min=..]\n"
                     "[,max=..][,payments] (payments: the revenue counts the payments)")
          ->type_name("TERMS")
          ->check(checked_by(into(terms.flexible, parse_flexible_text))));
  declared.terms.push_back(
      app.add_option("--crop-share",
                     "A crop share: the owner's percent of the returns, of the cash costs\n"
                     "(default the same) and the discount for the owner's risk (default 0)")
          ->type_name("OWNER[,COST[,DISCOUNT]]")
          ->check(checked_by(into(terms.crop_share, parse_crop_share_text))));
  for (const LandownerOption& option : landowner_options) {
    // The parser keeps its own copy of the term, because it runs during the parse, long after this
    // loop has ended.
    const LandownerTerm term = option.term;
    const auto parse = [term](const std::string& text, double& value, std::string& error) {
      return parse_landowner_term(term, text, value, error);
    };
    // landowner_field gives a reference to the optional inside `terms`, so the check fills the
    // field in place. `terms` must therefore outlive the parse.
    declared.terms.push_back(app.add_option(option.name, option.help)
                                 ->type_name(option.type)
                                 ->check(checked_by(into(landowner_field(terms, term), parse))));
  }
}

// How the figures are laid out and written: a grid per file or a row each, the format.
void add_output_options(CLI::App& app, Texts& texts, Options& options, WhatIfOptions& declared) {
  declared.compare =
      app.add_flag("--compare", texts.compare, "One row per file instead of one grid per file");
  declared.farm = app.add_flag("--farm", texts.farm,
                               "The files as one farm: its totals after their rows (a --compare)");
  // The pointer is not kept, so --format may stand beside --check. Beside a conversion it is still
  // refused, since take_conversion goes through all the options of the app.
  app.add_option("--format", "text (the default), csv or json")
      ->type_name("FORMAT")
      ->check(checked_by([&options](const std::string& text, std::string& error) {
        return read_format(text, options.format, error);
      }));
}

// The chart and the sheet, and their sizes.
void add_picture_options(CLI::App& app, Texts& texts, Options& options, WhatIfOptions& declared) {
  // One option fills two fields: CLI11 stores the path in options.chart, and the check stores the
  // format that its ending stands for.
  declared.chart =
      app.add_option("--chart", options.chart,
                     "Draw the bid per acre against the price change, one line per yield change\n"
                     "(with --compare, a bar per file) into FILE: .svg, .png or .pdf")
          ->type_name("FILE")
          ->check(checked_by([&options](const std::string& text, std::string& error) {
            return read_chart_path(text, options.chart_format, error);
          }));
  declared.chart_kind =
      app.add_option("--chart-kind", texts.chart_kind,
                     "bids (the default); rents: the tenant's bid, each lease's rent and the\n"
                     "owner's floor per acre against the price change, at the base yield; or\n"
                     "risk: the distribution of the tenant's margin under each lease over the\n"
                     "draws of --risk")
          ->type_name("KIND")
          ->check(checked_by([&options](const std::string& text, std::string& error) {
            return read_chart_kind(text, options.chart_kind, error);
          }));
  // As with the changes, "1200x750" is only what the help shows; without the option, chart_size
  // keeps the value it has in Options.
  declared.size =
      app.add_option("--size", "The chart's size: pixels for PNG and SVG, points for PDF")
          ->type_name("WxH")
          ->check(checked_by([&options](const std::string& text, std::string& error) {
            return parse_size(text, options.chart_size, error);
          }))
          ->default_str("1200x750");
  // The same ending check serves the sheet and the lease summary, as both are written as PDF only.
  declared.sheet =
      app.add_option("--sheet", options.sheet,
                     "Print a page per file into FILE.pdf: the plan, the figures, the grid and\n"
                     "the chart, for the landowner and the lender")
          ->type_name("FILE.pdf")
          ->check(checked_by(valid_sheet_path));
  declared.lease =
      app.add_option("--lease", options.lease,
                     "Print into FILE.pdf the lease summary both parties sign, a page per file:\n"
                     "the lease agreed on, its rent at a few outcomes, lines to sign")
          ->type_name("FILE.pdf")
          ->check(checked_by(valid_sheet_path));
  // One paper serves both documents, so check_combination accepts it beside either of them.
  declared.paper = app.add_option("--paper", "The paper of the sheet and the lease: letter or a4")
                       ->type_name("PAPER")
                       ->check(checked_by([&options](const std::string& text, std::string& error) {
                         return read_paper(text, options.paper, error);
                       }))
                       ->default_str("letter");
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
      "A FILE whose name ends in .toml is a tract file: the tract, its names and its\n"
      "figures in TOML, described in acrewise-whatif(5). A tract file with errors is not\n"
      "analysed: each error goes to standard error as FILE:LINE:COLUMN: error: message;\n"
      "--check writes them as findings of kind error, and acres where the crops and the\n"
      "fallow take more acres than the tract has.\n"
      "\n"
      "--to-tract writes the tract file of an answer file's last computation, and\n"
      "--to-answers the answer file of a tract, or one line per reason why acrewise\n"
      "cannot be told it; -o FILE is written whole or not at all.\n"
      "\n"
      "Exit status: 0 when every file was used (with --check: and none has a finding),\n"
      "1 when some could not be (or has a finding), 2 for a usage error, 3 when the\n"
      "output, the chart or the sheet cannot be written. The manual page\n"
      "acrewise-whatif(1) describes the figures and the pictures.");
  app.get_formatter()->column_width(24);
  app.get_formatter()->label("REQUIRED", "");
}

// Returns Refused so that a caller can write the message and leave in one statement. "FILE is
// required" becomes "acrewise-whatif: FILE is required (try acrewise-whatif --help)" and a line
// end.
CommandLine refuse(const std::string& message, std::string& text) {
  text = std::string(program_name) + ": " + message + " (try " + program_name + " --help)\n";
  return CommandLine::Refused;
}

// What follows from the options read: the shape of the output and the risk chart's
// curves.
void take_values(const Texts& texts, Options& options) {
  // The curve points are asked for only when the risk chart will draw them; otherwise the setting
  // keeps its default.
  if (options.chart_kind == ChartKind::Risk) options.what_if.risk_curve_points = risk_chart_points;
  const LeaseTerms& terms = options.what_if.leases;
  // --farm alone is enough for the comparison layout, since its totals follow the files' rows.
  // check_combination reads this layout, so it has to be set before that runs.
  options.shape = {texts.compare || texts.farm ? Layout::Compare : Layout::Grids,
                   terms.asking_rent.has_value(), options.what_if.cushion_percent.has_value()};
  options.shape.farm = texts.farm;
  options.what_if.lease_summary = !options.lease.empty();
  // Every file has both sides of the rent when the command line gives their terms.
  options.shape.negotiation = has_negotiation_terms(terms);
  options.shape.risk = terms.risk.has_value();
}

// The conversion asked for into `options`; it stands alone: one input, at most -o
// beside it.
CommandLine take_conversion(const Texts& texts, const ConversionOptions& conversion,
                            const CLI::App& app, Options& options, std::string& text) {
  // Decided by count() and not by the text, so that an empty file name still counts as a
  // conversion asked for and gets its own message below.
  const bool to_tract = conversion.to_tract->count() > 0;
  if (to_tract || conversion.to_answers->count() > 0)
    options.conversion =
        ConversionRequest{to_tract, to_tract ? texts.to_tract : texts.to_answers, texts.output};
  // Without a conversion, -o has nothing to write: the analysis does not use it.
  if (conversion.output->count() > 0 && !options.conversion)
    return refuse("-o needs --to-tract or --to-answers", text);
  // The usual case, an analysis. FILE is checked here because CLI11 was not told to require it: a
  // conversion names its input in its own option.
  if (!options.conversion) {
    if (options.files.empty()) return refuse("FILE is required", text);
    return CommandLine::Run;
  }
  // With both given, the request above was filled from --to-tract alone, so this has to refuse
  // before the request is used.
  if (to_tract && conversion.to_answers->count() > 0)
    return refuse("--to-tract and --to-answers: one conversion at a time", text);
  const std::string name = to_tract ? "--to-tract" : "--to-answers";
  if (options.conversion->input.empty()) return refuse(name + ": the file name is empty", text);
  // The output would be a tract file again. Only the ending is looked at, not the contents.
  if (options.conversion->to_tract && options.conversion->input.ends_with(".toml"))
    return refuse(
        "--to-tract takes an answer file: '" + options.conversion->input + "' is a tract file",
        text);
  if (!options.files.empty())
    return refuse(name + " converts one file: '" + options.files.front() + "' has no place", text);
  // Going through the app's own list also covers options declared later, with no list to keep
  // here. "--to-tract a.txt --format csv" is refused by the name of --format, even though a
  // default would have given the same result.
  for (const CLI::Option* option : app.get_options()) {
    if (option->count() > 0 && option != conversion.to_tract && option != conversion.to_answers &&
        option != conversion.output)
      return refuse(
          name + " writes a file, no analysis: " + option->get_name() + " has no place beside it",
          text);
  }
  // Has to come before "-" is cleared below: an empty name as typed is an error, while an empty
  // output from then on means standard output.
  if (conversion.output->count() > 0 && options.conversion->output.empty())
    return refuse("-o: the file name is empty", text);
  if (options.conversion->output == "-") options.conversion->output.clear();
  return CommandLine::Run;
}

// The options that make sense only together, or only apart.
CommandLine check_combination(const Options& options, const Texts& texts,
                              const WhatIfOptions& declared, std::string& text) {
  // The check replays the files and looks at their lines; it asks no what-if question.
  const auto questions = declared.all();
  // Gathered from three places, the fixed list, the terms and the chart kind, so that one loop can
  // test them alike.
  std::vector<CLI::Option*> what_ifs(questions.begin(), questions.end());
  what_ifs.insert(what_ifs.end(), declared.terms.begin(), declared.terms.end());
  what_ifs.push_back(declared.chart_kind);
  for (CLI::Option* const what_if : what_ifs) {
    // count() sees only what was typed, so the defaults do no harm here, while "--check
    // --chart-kind bids" is refused although bids is the default.
    if (options.check && what_if->count() > 0)
      return refuse(
          "--check asks no what-if question: " + what_if->get_name() + " has no place beside it",
          text);
  }
  // A tract file may give the land value; an answer file never does.
  const LeaseTerms& terms = options.what_if.leases;
  // One tract file among the files is enough to let the owner's terms pass, even if answer files
  // stand beside it.
  const bool tract_file_given = std::any_of(
      options.files.begin(), options.files.end(),
      [&](const std::string& file) { return is_tract_file(file, options.stdin_tract); });
  if (!terms.land_value && !tract_file_given) {
    for (const LandownerOption& option : landowner_options) {
      // These three go into the owner's floor together with the land value. --share-of-gross is a
      // percentage of the revenue and needs no land value, so it may stand alone: "--return-rate 4
      // a.txt" is refused, "--share-of-gross 30 a.txt" is not.
      const bool needs_value = option.term == LandownerTerm::ReturnRate ||
                               option.term == LandownerTerm::PropertyTax ||
                               option.term == LandownerTerm::OtherCosts;
      // Tests whether the optional holds a value, not how large it is.
      if (needs_value && landowner_field(options.what_if.leases, option.term))
        return refuse(
            std::string(option.name) + " needs --land-value (or a tract file's land_value)", text);
    }
  }
  if (declared.size->count() > 0 && options.chart.empty())
    return refuse("--size needs --chart", text);
  if (declared.chart_kind->count() > 0 && options.chart.empty())
    return refuse("--chart-kind needs --chart", text);
  const bool compare = options.shape.layout == Layout::Compare;
  // Names the option that the user typed: --farm also leads to the comparison layout, and a
  // message about --compare would then puzzle its reader.
  if (options.chart_kind != ChartKind::Bids && compare)
    return refuse("--chart-kind " + texts.chart_kind + " draws one tract: not with " +
                      (texts.farm ? "--farm" : "--compare"),
                  text);
  if (declared.paper->count() > 0 && options.sheet.empty() && options.lease.empty())
    return refuse("--paper needs --sheet or --lease", text);
  // Without the comparison each file has a grid of its own, and one chart file cannot show
  // several. "--chart bids.svg a.txt b.txt" is refused, and accepted once --compare is added.
  if (!options.chart.empty() && !compare && options.files.size() > 1)
    return refuse("--chart: one file's chart, or with --compare the chart of several", text);
  return CommandLine::Run;
}

// No output over an input, nor two outputs in one file, whatever the names: checked
// before anything is written.
CommandLine check_outputs(const Options& options, std::string& text) {
  std::vector<NamedOutput> outputs;
  std::vector<NamedInput> inputs;
  // The word for the kind of file goes with each input into output_clash, beside its name.
  const auto kind = [&](const std::string& file) {
    return is_tract_file(file, options.stdin_tract) ? "tract file" : "answer file";
  };
  if (options.conversion) {
    const ConversionRequest& conversion = *options.conversion;
    // An empty output is standard output, which is no named file that could clash.
    if (!conversion.output.empty()) outputs.push_back({"-o", conversion.output});
    inputs.push_back({conversion.input, conversion.to_tract ? "answer file" : "tract file"});
  }
  if (!options.chart.empty()) outputs.push_back({"--chart", options.chart});
  if (!options.sheet.empty()) outputs.push_back({"--sheet", options.sheet});
  if (!options.lease.empty()) outputs.push_back({"--lease", options.lease});
  // With nothing to write to a named file no clash is possible, so the inputs need not be
  // gathered.
  if (outputs.empty()) return CommandLine::Run;
  for (const std::string& file : options.files)
    inputs.push_back({file, kind(file)});
  // output_clash gives the message itself when it finds a clash, and it is passed on as a usage
  // error.
  if (const auto clash = output_clash(outputs, inputs)) return refuse(*clash, text);
  return CommandLine::Run;
}

// The first argument before "--" that looks like an option and is none (nor the value
// of the option before it), or null: "-dash.txt" is a file to its user, so the usage
// error names it and says how to give such a file.
const char* unknown_option(const CLI::App& app, int argc, const char* const* argv) {
  // Set when the argument just seen is an option still waiting for its value. In "--cushion 10
  // -dash.txt" it makes the loop pass over 10, and -dash.txt is then looked up, not found and
  // returned.
  bool value_next = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return nullptr;
    if (value_next) {
      value_next = false;
      continue;
    }
    // A lone "-" is standard input, and a name without a leading dash is a file, so neither can be
    // an unknown option.
    if (arg.size() < 2 || arg[0] != '-') continue;
    // For "--size=800x600" the name looked up is "--size". Without "=" the position is npos, and
    // the substring is the whole argument.
    const std::size_t equals = arg.find('=');
    const CLI::Option* option = app.get_option_no_throw(std::string(arg.substr(0, equals)));
    if (option == nullptr) return argv[i];
    // A value given after "=" is already part of this argument, and a flag expects none; only in
    // the remaining case is the next argument skipped.
    value_next = equals == std::string_view::npos && option->get_items_expected_min() > 0;
  }
  return nullptr;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv, Options& options,
                               std::string& text) {
  // The app, the texts and the option pointers live only during this call. What the caller keeps
  // is in `options` and `text`, and the declared checks refer to `options` directly.
  CLI::App app("", program_name);
  // ACREWISE_VERSION must be a string literal, as it is joined to the " " before it at compile
  // time.
  app.set_version_flag("--version", std::string(program_name) + " " ACREWISE_VERSION);
  Texts texts;
  WhatIfOptions declared;
  app.add_flag("--check", options.check,
               "Instead: a line per answer that the dialogue took otherwise than meant");
  // Declaring an option does not read anything yet; its check runs inside app.parse, so the order
  // of these calls does not affect the values.
  add_question_options(app, options, declared);
  add_lease_options(app, options.what_if.leases, declared);
  add_output_options(app, texts, options, declared);
  add_picture_options(app, texts, options, declared);
  ConversionOptions conversion;
  add_conversion_options(app, texts, conversion);
  app.add_flag("--stdin-tract", options.stdin_tract,
               "FILE - (standard input) is a tract file rather than an answer file");
  // Required unless a conversion is asked for, which take_conversion sees to.
  app.add_option("FILE", options.files,
                 "Answer files, as piped into acrewise (- is standard input), and tract\n"
                 "files, whose names end in .toml")
      ->type_name("");
  describe(app);

  try {
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must stand before the general one, which would otherwise report them as errors.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    text = app.help();
    // Ends the help with a line end, whether or not CLI11 gave one.
    if (text.empty() || text.back() != '\n') text += '\n';
    return CommandLine::Shown;
  } catch (const CLI::CallForVersion& version) {
    text = std::string(version.what()) + "\n";
    return CommandLine::Shown;
  } catch (const CLI::ParseError& error) {
    // Looked for on any parse error, because a mistyped option can lead CLI11 to complain of
    // something else. CLI11's own message is used only when no unknown option is found.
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
  // Reached only after a parse without errors. It comes first because check_combination needs the
  // layout, and take_conversion next because check_outputs needs the conversion with "-" already
  // cleared.
  take_values(texts, options);
  if (take_conversion(texts, conversion, app, options, text) == CommandLine::Refused)
    return CommandLine::Refused;
  const CommandLine combined = check_combination(options, texts, declared, text);
  // The outputs are compared only for a combination that was accepted. With Run as the result,
  // these steps have left `text` untouched.
  return combined == CommandLine::Run ? check_outputs(options, text) : combined;
}

}  // namespace acrewise::whatif
