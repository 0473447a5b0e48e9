/*
 * Turns a tract into the text of a TOML tract file, together with the reasons why such a file
 * cannot hold it. One Writer gathers both: tract_text passes it through the tract, the crops and
 * the assumptions, and helpers add the terms. A refusal does not stop the writing, so one pass can
 * gather several reasons, and the text may lack keys when there are some. The order of calls
 * matters because TOML puts a key in the table whose header came last. Names, acres and terms are
 * put to shared checks, so that what is written can be read back.
 */
#include "whatif/inputs/tract_text.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/leases.hpp"
#include "whatif/analysis/number_text.hpp"

namespace acrewise::whatif::inputs {
namespace {

using dialogue::CropKind;

// A TOML basic string; the names it takes have no control characters.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // In a basic string a bare quote would end the value and a backslash would start an escape, so
    // both get a backslash in front: `5" pipe` becomes `"5\" pipe"`. Other bytes, UTF-8 among
    // them, pass unchanged.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A key as TOML takes it: bare where it can be, else quoted.
std::string key_text(std::string_view name) {
  // The empty name needs its own test, since all_of holds for an empty range and TOML has no empty
  // bare key. The ranges are spelled out because a bare key takes ASCII only: `seed_corn` stays
  // bare, `fuel oil` is quoted.
  const bool bare = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
  return bare ? std::string(name) : quoted(name);
}

// These two overloads let named_numbers take either kind of entry, whose names sit in differently
// named fields. The reference is into the entry and lasts no longer than it does.
const std::string& entry_name(const CropInput& input) {
  return input.name;
}
const std::string& entry_name(const CostShare& share) {
  return share.input;
}

// A crop name as the plan stores it, without the blanks that pad it; a name of blanks
// alone keeps one, which reads back to the same stored name.
std::string_view crop_text(const dialogue::CropName& name) {
  // A view into the crop's own name, valid while the plan lives. `Corn` padded with blanks has its
  // last other character at index 3 and gives the first 4 characters; blanks in front are kept.
  std::string_view text(name.data(), name.size());
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? text.substr(0, 1) : text.substr(0, last + 1);
}

// Builds the file from top to bottom, a whole line at a time. A key belongs to the section opened
// last, so callers open the section first and finish its keys before they open another.
class Writer {
 public:
  // The text must be a single line: after a line break the rest would be read as TOML.
  void comment(std::string_view text) {
    out_ += "# ";
    out_ += text;
    out_ += '\n';
  }
  void section(std::string_view header) {
    if (!out_.empty()) out_ += "\n";
    out_ += std::string(header) + "\n";
  }
  // For the plan's figures, which are floats; terms, which are doubles, go through term() so that
  // they keep their full precision.
  void number(std::string_view key, float value) {
    out_ += std::string(key) + " = " + shortest_decimal(value) + "\n";
  }
  // A name checked as the reader checks it.
  void name(std::string_view key, std::string_view text, std::string_view context,
            std::size_t longest = name_bytes) {
    // A name that fails leaves its key out and adds a reason made of key, context and fault, such
    // as "`name` in [tract] ...: a tract file cannot hold it".
    if (const auto fault = name_fault(text, longest)) {
      std::string reason = "`";
      reason += key;
      reason += "` ";
      reason += context;
      reasons_.push_back(reason + " " + *fault + ": a tract file cannot hold it");
      return;
    }
    out_ += std::string(key) + " = " + quoted(text) + "\n";
  }
  // Writes the value between quotes without escaping it, so it is only for fixed words such as a
  // crop kind's key or an insurance plan's name. Text that a user typed goes through name().
  void text(std::string_view key, std::string_view value) {
    out_ += std::string(key) + " = \"" + std::string(value) + "\"\n";
  }
  // A term as the terms hold it: the shortest decimal that reads back to the same double.
  void term(std::string_view key, const std::optional<double>& value) {
    // An empty term writes no line at all, which keeps "not given" apart from 0.
    if (value) out_ += std::string(key) + " = " + exact_text(*value) + "\n";
  }
  void whole(std::string_view key, std::uint64_t value) {
    out_ += std::string(key) + " = " + std::to_string(value) + "\n";
  }
  void whole_signed(std::string_view key, std::int64_t value) {
    out_ += std::string(key) + " = " + std::to_string(value) + "\n";
  }
  void flag(std::string_view key, bool value) {
    out_ += std::string(key) + " = " + (value ? "true" : "false") + "\n";
  }
  void texts(std::string_view key, const std::vector<std::string>& values) {
    std::string list;
    for (const std::string& value : values)
      list += (list.empty() ? "" : ", ") + quoted(value);
    out_ += std::string(key) + " = [" + list + "]\n";
  }
  // An inline table of named numbers, `digits` giving each number's text.
  template <class Named, class Digits>
  void named_numbers(std::string_view key, const std::vector<Named>& entries, Digits digits) {
    // Entries keep their order and share one line, as an inline table must: seed 70 and fuel 25
    // under `costs` give `costs = { seed = 70, fuel = 25 }`. The names are free text, hence
    // key_text.
    std::string table;
    for (const Named& entry : entries)
      table += (table.empty() ? "" : ", ") + key_text(entry_name(entry)) + " = " + digits(entry);
    out_ += std::string(key) + " = { " + table + " }\n";
  }
  void refuse(std::string reason) { reasons_.push_back(std::move(reason)); }

  // Moves the text and the reasons out, so it has to be the last call on a writer.
  Conversion done() { return {std::move(out_), std::move(reasons_)}; }

 private:
  std::string out_;
  std::vector<std::string> reasons_;
};

// The order of the lines in the labor hours table. A kind that is not listed here would not be
// written, so a new kind needs an entry.
constexpr CropKind labor_hours_order[] = {CropKind::Sunflowers, CropKind::Flax,  CropKind::Soybeans,
                                          CropKind::Wheat,      CropKind::Oats,  CropKind::Barley,
                                          CropKind::Corn,       CropKind::Other, CropKind::Fallow};
constexpr CropKind deficiency_order[] = {CropKind::Wheat, CropKind::Oats, CropKind::Barley,
                                         CropKind::Corn};

// What the parties agree on beside the figures, where the terms say it.
void write_agreement(const LeaseAgreement& a, Writer& w) {
  // Also reached for a lease that has only a rent or a flexible or crop share form; without this
  // the comment below would stand over nothing.
  if (a.empty()) return;
  w.comment("The lease agreed on, its first year and years, when the rent is paid, and how a");
  w.comment("flexible rent is settled.");
  const auto text = [&](std::string_view key, const std::optional<std::string>& value) {
    if (value) w.name(key, *value, "in [lease]", agreement_text_bytes);
  };
  text("agreed", a.agreed);
  if (a.start_year) w.whole_signed("start_year", *a.start_year);
  if (a.years) w.whole_signed("years", *a.years);
  for (const std::string& date : a.payment_dates)
    if (const auto fault = name_fault(date, agreement_text_bytes))
      w.refuse("a date in `payment_dates` in [lease] " + *fault + ": a tract file cannot hold it");
  if (!a.payment_dates.empty()) w.texts("payment_dates", a.payment_dates);
  text("settlement_date", a.settlement_date);
  text("price_source", a.price_source);
  text("yield_source", a.yield_source);
}

// A crop's own terms: its cash costs input by input in place of the one figure, its
// share of gross and its trigger.
void write_crop_terms(const CropTerms& terms, float cash_costs, std::size_t number, Writer& w) {
  // Added as doubles and narrowed once for the comparison, because the plan holds its cash costs
  // as a float. A single input of 70.1 differs as a double from the float 70.1, yet matches it
  // once narrowed.
  double sum = 0;
  for (const CropInput& input : terms.inputs)
    sum += input.cost;
  if (!terms.inputs.empty() && static_cast<float>(sum) != cash_costs) {
    w.refuse("crop " + std::to_string(number) + "'s costs by input add up to " +
             shortest_decimal(static_cast<float>(sum)) + ", not its cash costs of " +
             shortest_decimal(cash_costs) + ": a tract file cannot hold both");
    // Leaves out the crop's costs, its share and its trigger; the reason already rules the file
    // out.
    return;
  }
  // One of the two keys, not both: the reader reports an error for a crop that gives both and for
  // one that gives neither.
  if (terms.inputs.empty()) {
    w.number("cash_costs", cash_costs);
  } else {
    w.named_numbers("costs", terms.inputs, [](const CropInput& input) {
      return shortest_decimal(static_cast<float>(input.cost));
    });
  }
  w.term("share_of_gross", terms.share_of_gross);
  w.term("flexible_trigger", terms.flexible_trigger);
}

// The lease, the landowner's side and the risk, the tables that their terms give; a
// term the reader would refuse is a reason instead.
void write_terms(const LeaseTerms& terms, Writer& w) {
  for (const TermProblem& problem : term_problems(terms))
    w.refuse("`" + problem.key + "`: " + problem.message + ": a tract file cannot hold it");
  // TOML's whole numbers are signed, of 64 bits.
  if (terms.risk && terms.risk->seed > static_cast<std::uint64_t>(INT64_MAX))
    w.refuse("`risk.seed`: seed " + std::to_string(terms.risk->seed) +
             " is above 9223372036854775807: a tract file cannot hold it");
  // A flexible lease or a crop share alone opens [lease] too, perhaps with no key in it, so that
  // their subtables follow their parent.
  if (terms.asking_rent || terms.flexible || terms.crop_share || !terms.agreement.empty()) {
    w.section("[lease]");
    w.comment("The fixed cash rent asked, in dollars per acre.");
    w.term("asking_rent", terms.asking_rent);
    write_agreement(terms.agreement, w);
  }
  if (const auto& f = terms.flexible) {
    w.section("[lease.flexible]");
    w.comment("A flexible lease: base, trigger and bonus, or share; in dollars per acre and");
    w.comment("percent of the revenue, with its least and most rent.");
    w.term("base", f->base);
    w.term("trigger", f->trigger);
    w.term("bonus", f->bonus);
    w.term("share", f->share);
    w.term("min", f->min);
    w.term("max", f->max);
    w.flag("include_payments", f->include_payments);
    // Written only when it is set, while include_payments is written either way.
    if (f->per_crop) w.flag("per_crop", true);
  }
  if (const auto& c = terms.crop_share) {
    w.section("[lease.crop_share]");
    w.comment("A crop share: the owner's percent of the crop and of the costs, and the");
    w.comment("percent taken off its cash equivalent for the owner's risk.");
    w.term("owner_share", c->owner_share);
    w.term("owner_cost_share", c->owner_cost_share);
    w.term("risk_discount", c->risk_discount);
    if (!c->cost_shares.empty())
      w.named_numbers("cost_shares", c->cost_shares,
                      [](const CostShare& share) { return exact_text(share.percent); });
  }
  if (terms.land_value || terms.return_rate || terms.property_tax || terms.other_costs ||
      terms.share_of_gross) {
    w.section("[landowner]");
    w.comment("The land's value and the owner's costs in dollars per acre, the return the");
    w.comment("owner asks and a rent as a share of the gross returns in percent.");
    w.term("land_value", terms.land_value);
    w.term("return_rate", terms.return_rate);
    w.term("property_tax", terms.property_tax);
    w.term("other_costs", terms.other_costs);
    w.term("share_of_gross", terms.share_of_gross);
  }
  if (const auto& r = terms.risk) {
    w.section("[risk]");
    w.comment("The draws of the risk: the prices' and yields' standard deviations in percent,");
    w.comment("their correlation, how many draws and the seed that makes them.");
    w.term("price_sd", r->price_sd);
    w.term("yield_sd", r->yield_sd);
    w.term("correlation", r->correlation);
    w.whole("draws", r->draws);
    // TOML integers end at 9223372036854775807, which is why a seed above that was refused at the
    // top of this function.
    w.whole("seed", r->seed);
    // Between the crops, where they do not move as one.
    if (r->price_correlation != 1 || r->yield_correlation != 1) {
      // One correlation other than 1 brings out both: with prices at 1 and yields at 0.5 the file
      // states 1 and 0.5.
      w.comment("The correlations between the crops' prices and between their yields.");
      w.term("price_correlation", r->price_correlation);
      w.term("yield_correlation", r->yield_correlation);
    }
  }
}

// A crop's own risk and insurance, last in its [[crops]] table: its spreads, then its
// insurance's table.
void write_crop_risk(const CropTerms& own, Writer& w) {
  // The spreads must come before the insurance header, or they would be read as keys of the
  // insurance.
  w.term("price_sd", own.price_sd);
  w.term("yield_sd", own.yield_sd);
  if (const auto& p = own.insurance) {
    // In TOML this header belongs to the latest [[crops]] entry, so it has to be written before
    // the next crop begins.
    w.section("[crops.insurance]");
    w.comment("The crop's insurance: RP, RP-HPE or YP, the coverage in percent, the APH");
    w.comment("yield and projected price set before the season, the premium per acre.");
    w.text("plan", insurance_plan_name(p->plan));
    w.term("coverage", p->coverage);
    w.term("aph_yield", p->aph_yield);
    w.term("projected_price", p->projected_price);
    w.term("premium", p->premium);
  }
}

}  // namespace

// Leaves the tract as it is and returns the text with its reasons; a caller has to look at the
// reasons before using the text.
Conversion tract_text(const Tract& tract) {
  const dialogue::FarmPlan& plan = tract.plan;
  Writer w;
  w.comment("The tract: its names, its cropland acres, the summerfallow and setaside acres,");
  w.comment("and the interest rate on operating capital in percent (0.5 is half a percent).");
  w.section("[tract]");
  w.name("name", tract.name, "in [tract]");
  if (tract.operator_name) w.name("operator", *tract.operator_name, "in [tract]");
  if (tract.landowner) w.name("landowner", *tract.landowner, "in [tract]");
  if (tract.location) w.name("location", *tract.location, "in [tract]");
  // What the reader refuses, the writer does not write.
  if (plan.total_acres == 0)
    w.refuse("the plan has no cropland acres (0 total acres): a tract file needs acres above 0");
  if (const std::optional<std::string> fault = acres_fault(plan))
    w.refuse(*fault +
             ", which a tract file cannot hold: answer question 1 with more acres, or "
             "question 2 or 3 with fewer");
  w.number("acres", plan.total_acres);
  w.number("fallow_acres", plan.fallow_acres);
  w.number("interest_rate", plan.interest_rate);

  // Only the first crop_count entries of the plan are in use, and the count must lie within the
  // plan's array.
  const auto count = static_cast<std::size_t>(plan.crop_count);
  for (std::size_t i = 0; i < count; ++i) {
    const dialogue::Crop& crop = plan.crops[i];
    w.section("[[crops]]");
    if (i == 0) {
      w.comment("One table per crop, in order: acres planted, yield in units per acre, price");
      w.comment("in dollars per unit, cash costs in dollars per acre; the farm program's yield");
      w.comment("and paid diversion acres; other payments in dollars per planted acre.");
    }
    const std::string context = "in crop " + std::to_string(i + 1);
    w.name("name", crop_text(crop.name), context);
    w.text("kind", crop_kind_key(crop.kind));
    w.name("unit",
           i < tract.units.size() ? std::string_view(tract.units[i]) : usual_unit(crop.kind),
           context);
    w.number("acres", crop.acres);
    w.number("yield", crop.yield_per_acre);
    w.number("price", crop.sale_price);
    // The units and the terms may cover fewer crops than the plan: a crop beyond them gets its
    // kind's usual unit and the plain cash cost.
    if (i < tract.terms.crops.size())
      write_crop_terms(tract.terms.crops[i], crop.cash_cost_per_acre, i + 1, w);
    else
      w.number("cash_costs", crop.cash_cost_per_acre);
    w.number("program_yield", crop.ascs_yield);
    w.number("diversion_acres", crop.diversion_acres);
    w.number("payments", crop.payments);
    // Has to stay the last step for a crop, since it can open a subtable that would take in any
    // key written after it.
    if (i < tract.terms.crops.size()) write_crop_risk(tract.terms.crops[i], w);
  }

  w.section("[machinery]");
  w.comment("The purchase cost of the added machinery.");
  w.number("added_cost", plan.machinery_cost);
  w.section("[hired_labor]");
  w.comment("Hours of added hired labor and the wage per hour.");
  w.number("hours", plan.hired_labor_hours);
  w.number("wage", plan.hired_labor_wage);

  w.section("[assumptions]");
  w.comment("Dollars per hour of the operator's labor and management, dollars per acre of");
  w.comment("summerfallow and setaside, machinery fixed cost in percent of its cost a year.");
  w.number("operator_labor_rate", plan.operator_labor_rate);
  w.number("fallow_cost_per_acre", plan.fallow_cost_per_acre);
  w.number("machinery_fixed_cost_pct", plan.machinery_fixed_cost_pct);
  w.section("[assumptions.labor_hours_per_acre]");
  w.comment("Hours per acre of each kind of crop and of summerfallow.");
  for (const CropKind kind : labor_hours_order)
    w.number(crop_kind_key(kind), plan.labor_hours_per_acre[kind]);
  w.section("[assumptions.deficiency_rate]");
  w.comment("Dollars per bushel of the farm program's yield.");
  for (const CropKind kind : deficiency_order)
    w.number(crop_kind_key(kind), plan.deficiency_rate[kind]);
  write_terms(tract.terms, w);
  return w.done();
}

}  // namespace acrewise::whatif::inputs
