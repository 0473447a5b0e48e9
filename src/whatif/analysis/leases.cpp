/*
 * Checks the terms of a lease, reads them from option texts, and turns them into rents for a
 * computed plan. term_problems is the one gate for validity: the parsers put what they read into
 * otherwise empty LeaseTerms and pass it through the same checks, and write their result only when
 * no problem is found. The rent functions lean on that gate, reading optional terms without asking
 * again and asserting what they assume. rents_of brings them together, fixing one revenue basis
 * first and then filling in the rent of each lease whose terms are given. Crops in the terms and
 * in the plan are paired by position throughout.
 */
#include "whatif/analysis/leases.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <span>
#include <utility>

#include "console/ascii.hpp"
#include "whatif/analysis/changes.hpp"
#include "whatif/analysis/lease_kinds.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/option_text.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::FarmPlan;
using dialogue::RentBidResult;

// A term's value in a message: whole numbers in plain digits ("2000000", not the
// shortest form's "2e+06"), others as they read back.
std::string value_text(double value) {
  // Below 1e15 a double holds whole numbers exactly and the cast to long long cannot overflow.
  // Infinity and NaN fail the first comparison and go on to exact_text.
  if (std::fabs(value) < 1e15 && value == std::trunc(value))
    return std::to_string(static_cast<long long>(value));
  return exact_text(value);
}

// Collects the problems of one table of the terms under its key prefix.
class Problems {
 public:
  // Keeps a reference to the caller's list, which must outlive this object. term_problems reads
  // that same list between the checks to see whether anything has been found so far.
  explicit Problems(std::vector<TermProblem>& list) : list_(list) {}

  void add(std::string key, std::string message) {
    list_.push_back({std::move(key), std::move(message)});
  }

  // A value from `low` to `high`; the message names the key's last part.
  void bounded(const std::string& key, std::string_view name, std::optional<double> value,
               double low, double high) {
    // An absent value is no problem here; whether a term has to be given is decided by the checks
    // of each table.
    if (!value) return;
    const std::string named = std::string(name) + " is ";
    // Asked before the bounds, because NaN compares false with both of them and would otherwise
    // pass as a value in range.
    if (!std::isfinite(*value)) {
      add(key, std::string(name) + " is not a finite number");
    } else if (*value < low) {
      add(key, named + value_text(*value) +
                   (low == 0 ? ": it must not be negative"
                             : ": it must be at least " + value_text(low)));
    } else if (*value > high) {
      add(key, named + value_text(*value) + ": it must be at most " + value_text(high));
    }
  }
  void percent(const std::string& key, std::string_view name, std::optional<double> value) {
    bounded(key, name, value, 0, 100);
  }
  void amount(const std::string& key, std::string_view name, std::optional<double> value) {
    bounded(key, name, value, 0, max_amount);
  }

 private:
  std::vector<TermProblem>& list_;
};

// A flexible lease has exactly one of two forms: base, trigger and bonus together, or share alone.
// The form is settled first, then the range of each value given, whichever form it belongs to, so
// one call can report several problems.
void flexible_problems(const FlexibleLease& lease, Problems& problems) {
  const std::string table = "lease.flexible";
  // One key of the bonus form is enough to choose it. A lease with only a base is then told that
  // trigger and bonus are missing, rather than that it has no form at all.
  const bool any_bonus_key = lease.base || lease.trigger || lease.bonus;
  if (lease.share && any_bonus_key) {
    problems.add(table, "both forms are given (share, and base, trigger and bonus): give one");
  } else if (!lease.share && !any_bonus_key) {
    problems.add(table, "neither form is given: base, trigger and bonus, or share");
  } else if (any_bonus_key) {
    // Worked crop by crop, the trigger may be every crop's own (crop_problems).
    const std::array<std::pair<std::string_view, bool>, 3> keys{
        {{"base", lease.base.has_value()},
         {"trigger", lease.trigger.has_value() || lease.per_crop},
         {"bonus", lease.bonus.has_value()}}};
    for (const auto& [name, given] : keys)
      if (!given)
        problems.add(table + "." + std::string(name),
                     std::string(name) +
                         " is missing: the base plus bonus form needs base, "
                         "trigger and bonus");
  }
  problems.amount(table + ".base", "base", lease.base);
  problems.amount(table + ".trigger", "trigger", lease.trigger);
  problems.percent(table + ".bonus", "bonus", lease.bonus);
  problems.percent(table + ".share", "share", lease.share);
  problems.amount(table + ".min", "min", lease.min);
  problems.amount(table + ".max", "max", lease.max);
  // Equal bounds are allowed and hold the rent at that amount. The rent code applies min and then
  // max, which gives a sensible answer only while min is not above max.
  if (lease.min && lease.max && *lease.min > *lease.max)
    problems.add(table + ".min",
                 "min " + value_text(*lease.min) + " is above max " + value_text(*lease.max));
  if (lease.per_crop && lease.share)
    problems.add(table + ".per_crop",
                 "per_crop works the bonus crop by crop: it needs the base plus bonus form, not "
                 "share");
}

// "seed, fertilizer and chemicals".
std::string listed(const std::vector<std::string_view>& names) {
  // The word before each name depends on its place: nothing before the first, " and " before the
  // last, a comma otherwise. One name stands alone and two are joined by " and " without a comma.
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i)
    list.append(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ").append(names[i]);
  return list;
}

// Each input given its own cost share must occur in the costs of at least one crop. Otherwise the
// share would change nothing in the rent, and a misspelt name would go unnoticed.
void cost_share_problems(const CropShareLease& lease, const std::vector<CropTerms>& crops,
                         Problems& problems) {
  // The distinct input names in the order first met, as the message lists them. They are views
  // into the crops' own strings, so they hold only while `crops` is unchanged.
  std::vector<std::string_view> held;
  for (const CropTerms& crop : crops)
    for (const CropInput& input : crop.inputs)
      if (std::find(held.begin(), held.end(), input.name) == held.end()) held.push_back(input.name);
  for (const CostShare& share : lease.cost_shares) {
    const std::string key = "lease.crop_share.cost_shares." + share.input;
    problems.percent(key, "cost_shares `" + share.input + "`", share.percent);
    // The percentage was checked just above, so a name with a bad percentage that no crop holds
    // gets both problems.
    if (std::find(held.begin(), held.end(), share.input) != held.end()) continue;
    problems.add(key, "cost_shares names `" + share.input + "`, which no crop's costs hold " +
                          (held.empty() ? std::string("(no crop gives its costs input by input)")
                                        : "(they hold " + listed(held) + ")"));
  }
}

// The lease agreed on: a lease's key whose terms are given; its years in range.
// Whether the terms give the lease agreed on is asked only of terms without a fault
// (`sound`): a lease's text needs its terms whole.
void agreement_problems(const LeaseTerms& terms, bool sound, Problems& problems) {
  const LeaseAgreement& a = terms.agreement;
  if (a.agreed) {
    // An unknown key and a known key without terms are different mistakes and get different
    // messages; the first lists the keys that may be used.
    if (const Lease* named = lease_by_key(*a.agreed)) {
      // terms_text gives none when the terms lack that lease, which serves here as the test for
      // its presence. `sound` stands first so that the text is not built from faulty terms.
      if (sound && !named->terms_text(terms))
        problems.add("lease.agreed", "agreed is `" + *a.agreed + "`, but the terms give no " +
                                         std::string(named->line.label) + " lease");
    } else {
      problems.add("lease.agreed",
                   "agreed is `" + *a.agreed + "`: it must be " + lease_keys_text());
    }
  }
  // Both ends of the range are allowed, and a year left out is accepted.
  const auto years = [&](std::string_view key, const std::optional<std::int64_t>& value,
                         std::int64_t low, std::int64_t high) {
    if (value && (*value < low || *value > high))
      problems.add("lease." + std::string(key), std::string(key) + " is " + std::to_string(*value) +
                                                    ": it must be from " + std::to_string(low) +
                                                    " to " + std::to_string(high));
  };
  years("start_year", a.start_year, 1900, 2200);
  years("years", a.years, 1, 99);
}

// Each crop's own terms; a crop's problem is keyed "crops.N.KEY", N counting from 1.
void crop_problems(const LeaseTerms& terms, Problems& problems) {
  // A single crop with its own share makes rents_of work the whole share-of-gross rent crop by
  // crop. Each other crop then needs a share too, its own or the landowner's.
  const bool own_shares = terms.any_crop_share_of_gross();
  // Leaves out a lease that has a share as well: flexible_problems already refuses that pairing,
  // and asking for triggers on top would only mislead.
  const bool per_crop = terms.flexible && terms.flexible->per_crop && !terms.flexible->share;
  for (std::size_t i = 0; i < terms.crops.size(); ++i) {
    const CropTerms& crop = terms.crops[i];
    const std::string key = "crops." + std::to_string(i + 1) + ".";
    problems.percent(key + "share_of_gross", "share_of_gross", crop.share_of_gross);
    problems.amount(key + "flexible_trigger", "flexible_trigger", crop.flexible_trigger);
    if (own_shares && !crop.share_of_gross && !terms.share_of_gross)
      problems.add(key + "share_of_gross",
                   "share_of_gross is missing: other crops give theirs, and there is no "
                   "[landowner] share_of_gross for the crops without one");
    if (per_crop && !crop.flexible_trigger && !terms.flexible->trigger)
      problems.add(key + "flexible_trigger",
                   "flexible_trigger is missing: the per-crop bonus needs each crop's trigger, "
                   "or [lease.flexible] trigger for the crops without one");
  }
  if (terms.crop_share) cost_share_problems(*terms.crop_share, terms.crops, problems);
}

// An owner_cost_share left out is valid: the cost calculations then use owner_share in its place.
void crop_share_problems(const CropShareLease& lease, Problems& problems) {
  problems.percent("lease.crop_share.owner_share", "owner_share", lease.owner_share);
  problems.percent("lease.crop_share.owner_cost_share", "owner_cost_share", lease.owner_cost_share);
  problems.percent("lease.crop_share.risk_discount", "risk_discount", lease.risk_discount);
}

void landowner_problems(const LeaseTerms& terms, Problems& problems) {
  problems.amount("landowner.land_value", "land_value", terms.land_value);
  // amount() accepts 0, so it is refused separately. A negative value is caught by amount() alone
  // and gets one message, not two.
  if (terms.land_value && *terms.land_value == 0)
    problems.add("landowner.land_value", "land_value is 0: it must be above 0");
  problems.percent("landowner.return_rate", "return_rate", terms.return_rate);
  problems.amount("landowner.property_tax", "property_tax", terms.property_tax);
  problems.amount("landowner.other_costs", "other_costs", terms.other_costs);
  // These terms serve only the owner's floor, which cannot be worked out without a land value.
  // share_of_gross is not among them, because it is a lease of its own and stands without one.
  if (!terms.land_value) {
    const std::array<std::pair<std::string_view, bool>, 3> keys{
        {{"return_rate", terms.return_rate.has_value()},
         {"property_tax", terms.property_tax.has_value()},
         {"other_costs", terms.other_costs.has_value()}}};
    for (const auto& [name, given] : keys)
      if (given)
        problems.add("landowner." + std::string(name),
                     std::string(name) + " is given without land_value");
  }
  problems.percent("landowner.share_of_gross", "share_of_gross", terms.share_of_gross);
}

// NaN and the infinities count as outside, whatever the bounds are.
bool within(double value, double low, double high) {
  return std::isfinite(value) && value >= low && value <= high;
}

// Checks each value alone first, then the correlations together, since values that are each in
// range can still contradict one another. How far they may go depends on the number of crops.
void risk_problems(const RiskTerms& risk, std::size_t crop_count, Problems& problems) {
  problems.bounded("risk.price_sd", "price_sd", risk.price_sd, 0, max_sd);
  problems.bounded("risk.yield_sd", "yield_sd", risk.yield_sd, 0, max_sd);
  problems.bounded("risk.correlation", "correlation", risk.correlation, -1, 1);
  problems.bounded("risk.price_correlation", "price_correlation", risk.price_correlation, -1, 1);
  problems.bounded("risk.yield_correlation", "yield_correlation", risk.yield_correlation, -1, 1);
  if (risk.draws < 1 || risk.draws > max_draws)
    problems.add("risk.draws", "draws is " + std::to_string(risk.draws) +
                                   ": it must be from 1 to " + std::to_string(max_draws));
  // The joint check squares the correlation and works with 1 minus that square, which is only
  // meaningful from -1 to 1. Values outside have been reported already, so it is skipped rather
  // than adding bounds worked out from nonsense.
  if (within(risk.correlation, -1, 1) && within(risk.price_correlation, -1, 1) &&
      within(risk.yield_correlation, -1, 1))
    for (TermProblem& problem : crop_correlation_problems(risk, crop_count))
      problems.add(std::move(problem.key), std::move(problem.message));
}

// The coverages a policy may have: 50 to 85 percent in steps of 5.
bool coverage_offered(double coverage) {
  // Comparing a double for equality is exact here, since these whole numbers have exact doubles:
  // 75 passes, while 82.5 and 74.999 do not.
  for (int percent = 50; percent <= 85; percent += 5)
    if (coverage == percent) return true;
  return false;
}

// `key` is a prefix that ends in a dot, such as "crops.2.insurance.", and the name of the term is
// added to it.
void insurance_problems(const InsuranceTerms& insurance, const std::string& key,
                        Problems& problems) {
  // A coverage that is not finite would fail the list of steps as well; asking first gives it a
  // message that names the real fault.
  if (!std::isfinite(insurance.coverage))
    problems.add(key + "coverage", "coverage is not a finite number");
  else if (!coverage_offered(insurance.coverage))
    problems.add(key + "coverage", "coverage is " + value_text(insurance.coverage) +
                                       ": it must be 50 to 85 in steps of 5");
  problems.amount(key + "aph_yield", "aph_yield", insurance.aph_yield);
  problems.amount(key + "projected_price", "projected_price", insurance.projected_price);
  problems.amount(key + "premium", "premium", insurance.premium);
}

// Each crop's own spreads and insurance, within the terms' bounds.
void crop_spread_problems(const std::vector<CropTerms>& crops, Problems& problems) {
  // These run whether or not the terms have a risk table, so a crop's own spread is held to its
  // bounds even when nothing else about risk is given.
  for (std::size_t i = 0; i < crops.size(); ++i) {
    const std::string key = "crops." + std::to_string(i + 1) + ".";
    problems.bounded(key + "price_sd", "price_sd", crops[i].price_sd, 0, max_sd);
    problems.bounded(key + "yield_sd", "yield_sd", crops[i].yield_sd, 0, max_sd);
    if (crops[i].insurance) insurance_problems(*crops[i].insurance, key + "insurance.", problems);
  }
}

// One table serves both directions, plan to name and name to plan, so the two lookups cannot
// disagree.
constexpr std::array<std::pair<InsurancePlan, std::string_view>, 3> plan_names{{
    {InsurancePlan::RevenueProtection, "RP"},
    {InsurancePlan::HarvestPriceExclusion, "RP-HPE"},
    {InsurancePlan::YieldProtection, "YP"},
}};

// A bound of a correlation for a message: to four decimals, rounded into the range so
// that the value shown is itself allowed.
std::string bound_text(double bound, bool lower) {
  // Rounds inwards. A lower bound of -1/3 scales to -3333.33 and goes up to -3333, shown as
  // -0.3333, which is allowed; rounding down would show -0.3334, which is refused. The 1e-6 keeps
  // a bound that is a hair past a whole step through rounding error from moving on to the next
  // step.
  const double scaled = bound * 10'000;
  const double rounded = lower ? std::ceil(scaled - 1e-6) : std::floor(scaled + 1e-6);
  return value_text(rounded / 10'000 + 0.0);
}

// Leaves the keys out: an option's reader has no use for the place in the terms, such as
// "crops.1.", where a parser put the value to have it checked.
std::string joined(const std::vector<TermProblem>& problems) {
  std::string text;
  for (const TermProblem& problem : problems) {
    if (!text.empty()) text += "; ";
    text += problem.message;
  }
  return text;
}

// The comma-separated items of `text`, each trimmed; an empty text is one empty item.
std::vector<std::string_view> items_of(std::string_view text) {
  // The items are views into `text`. A comma at the end yields a last empty item, and "a,,b" has
  // an empty one in the middle; read_keyed refuses both.
  std::vector<std::string_view> items;
  for (;;) {
    // Without a comma this is npos, and substr then takes all that is left as the last item.
    const std::size_t comma = text.find(',');
    items.push_back(trim(text.substr(0, comma)));
    if (comma == std::string_view::npos) return items;
    text.remove_prefix(comma + 1);
  }
}

// One KEY=VALUE item (or a bare KEY), with the known keys of its option.
struct KeyedItem {
  // Both members are views into the option's text and must not outlive it. A value that is absent
  // (a bare KEY) differs from one that is empty (KEY=), and the readers below depend on that.
  std::string_view key;
  std::optional<std::string_view> value;
};

bool read_keyed(std::string_view item, std::span<const std::string_view> known, KeyedItem& read,
                std::string& error) {
  if (item.empty()) {
    error = "an item is empty";
    return false;
  }
  // Splits at the first equals sign, so any later one stays in the value. Without one, substr(0,
  // npos) takes the whole item as the key.
  const std::size_t equals = item.find('=');
  read.key = trim(item.substr(0, equals));
  read.value = equals == std::string_view::npos
                   ? std::nullopt
                   : std::optional<std::string_view>(trim(item.substr(equals + 1)));
  // Refusing unknown keys here is what lets first_time and the parsers take for granted that the
  // key is one of their own.
  if (std::find(known.begin(), known.end(), read.key) == known.end()) {
    std::string list;
    for (std::size_t i = 0; i < known.size(); ++i)
      list += (i == 0 ? "" : i + 1 == known.size() ? " and " : ", ") + std::string(known[i]);
    error = "unknown key " + quoted(read.key) + " (the keys are " + list + ")";
    return false;
  }
  return true;
}

// A bare key is refused here with the form it should have; any fault in the digits is left to
// parse_decimal, whose message gets the key put in front.
bool read_number(const KeyedItem& item, double& value, std::string& error) {
  const std::string key(item.key);
  if (!item.value) {
    error = key + " has no value (" + key + "=NUMBER)";
    return false;
  }
  if (!parse_decimal(*item.value, value, error)) {
    error = key + ": " + error;
    return false;
  }
  return true;
}

// Decimal digits only, at most 2^64 - 1.
bool read_whole(const KeyedItem& item, std::uint64_t& value, std::string& error) {
  const std::string key(item.key);
  // The empty value needs its own test: the loop below would run zero times and accept it as 0.
  if (!item.value || item.value->empty()) {
    error = key + " has no value (" + key + "=NUMBER)";
    return false;
  }
  std::uint64_t whole = 0;
  for (const char c : *item.value) {
    if (!ascii::is_digit(c)) {
      error = key + ": " + quoted(*item.value) + " is not a whole number";
      return false;
    }
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, since unsigned arithmetic would wrap without a sign of it. With
    // 1844674407370955161 read so far, a next digit 5 just fits, while for 6 the limit is
    // 1844674407370955160 and the number is refused.
    if (whole > (UINT64_MAX - digit) / 10) {
      error = key + ": " + quoted(*item.value) + " is above 18446744073709551615";
      return false;
    }
    whole = whole * 10 + digit;
  }
  // Written only once all the digits are read, so a refused number leaves the caller's value as it
  // was.
  value = whole;
  return true;
}

// Marks `key` as read; false with the error when it already was.
template <std::size_t N>
bool first_time(std::string_view key, const std::array<std::string_view, N>& known,
                std::array<bool, N>& seen, std::string& error) {
  // REQUIRES: `key` is in `known`, as read_keyed has checked. For any other key find returns the
  // end, and the index would lie outside `seen`.
  const auto at =
      static_cast<std::size_t>(std::find(known.begin(), known.end(), key) - known.begin());
  if (seen[at]) {
    error = quoted(key) + " is given twice";
    return false;
  }
  seen[at] = true;
  return true;
}

// True means refused, with all the problems joined in `error`. Options and whole terms thus share
// one set of bounds, and a bound changed in term_problems changes for both.
bool refused_terms(const LeaseTerms& terms, std::string& error) {
  const std::vector<TermProblem> problems = term_problems(terms);
  if (problems.empty()) return false;
  error = joined(problems);
  return true;
}

}  // namespace

namespace {

// The field is a template argument, so each one gives a separate function of the same signature
// that a row of term_fields can name directly.
template <std::optional<double> LeaseTerms::*Field>
std::optional<double> term_field(const LeaseTerms& terms) {
  return terms.*Field;
}

// None both when there is no flexible lease and when the lease leaves this term out; a caller
// cannot tell the two apart.
template <std::optional<double> FlexibleLease::*Field>
std::optional<double> flexible_field(const LeaseTerms& terms) {
  return terms.flexible ? (*terms.flexible).*Field : std::nullopt;
}

}  // namespace

// The terms that are single values, each with its table, its key there, a name that is distinct
// across the whole list, whether it is a flag, and a function that reads it. constinit has the
// table ready before any code runs, so other static initialisers may use it.
constinit const std::array<TermField, 16> term_fields{{
    {"lease", "asking_rent", "asking_rent", false, term_field<&LeaseTerms::asking_rent>},
    {"lease.flexible", "base", "flexible_base", false, flexible_field<&FlexibleLease::base>},
    {"lease.flexible", "trigger", "flexible_trigger", false,
     flexible_field<&FlexibleLease::trigger>},
    {"lease.flexible", "bonus", "flexible_bonus", false, flexible_field<&FlexibleLease::bonus>},
    {"lease.flexible", "share", "flexible_share", false, flexible_field<&FlexibleLease::share>},
    {"lease.flexible", "min", "flexible_min", false, flexible_field<&FlexibleLease::min>},
    {"lease.flexible", "max", "flexible_max", false, flexible_field<&FlexibleLease::max>},
    {"lease.flexible", "include_payments", "flexible_include_payments", true,
     [](const LeaseTerms& t) {
       // A flag is read as 1 or 0 to fit the numeric readers. Without a flexible lease it is none,
       // not 0, so "off" and "no such lease" stay apart.
       return t.flexible ? std::optional<double>(t.flexible->include_payments ? 1 : 0)
                         : std::nullopt;
     }},
    {"lease.crop_share", "owner_share", "crop_share_owner_share", false,
     [](const LeaseTerms& t) {
       return t.crop_share ? std::optional(t.crop_share->owner_share) : std::nullopt;
     }},
    {"lease.crop_share", "owner_cost_share", "crop_share_owner_cost_share", false,
     [](const LeaseTerms& t) {
       // Already optional in the lease, so it is passed on as it is: none means that the terms do
       // not give it, not that the owner pays nothing.
       return t.crop_share ? t.crop_share->owner_cost_share : std::nullopt;
     }},
    {"lease.crop_share", "risk_discount", "crop_share_risk_discount", false,
     [](const LeaseTerms& t) {
       return t.crop_share ? std::optional(t.crop_share->risk_discount) : std::nullopt;
     }},
    {"landowner", "land_value", "land_value", false, term_field<&LeaseTerms::land_value>},
    {"landowner", "return_rate", "return_rate", false, term_field<&LeaseTerms::return_rate>},
    {"landowner", "property_tax", "property_tax", false, term_field<&LeaseTerms::property_tax>},
    {"landowner", "other_costs", "other_costs", false, term_field<&LeaseTerms::other_costs>},
    {"landowner", "share_of_gross", "share_of_gross", false,
     term_field<&LeaseTerms::share_of_gross>},
}};

// Collects all the problems instead of stopping at the first, in a fixed order. The agreement has
// to come last, because it asks for a lease's text only if everything before it found nothing.
std::vector<TermProblem> term_problems(const LeaseTerms& terms, std::size_t crop_count) {
  std::vector<TermProblem> list;
  Problems problems(list);
  problems.amount("lease.asking_rent", "asking_rent", terms.asking_rent);
  if (terms.flexible) flexible_problems(*terms.flexible, problems);
  if (terms.crop_share) crop_share_problems(*terms.crop_share, problems);
  landowner_problems(terms, problems);
  if (terms.risk) risk_problems(*terms.risk, crop_count, problems);
  crop_problems(terms, problems);
  crop_spread_problems(terms.crops, problems);
  // list.empty() is evaluated before the call, so it speaks of the earlier checks and not of what
  // this one adds.
  agreement_problems(terms, list.empty(), problems);
  return list;
}

// Finds price and yield correlations between crops that no set of crops could have at once.
// Several variables cannot all move strongly against each other, and yields tied to prices take
// over part of the prices' correlation. For two crops with correlation 0.5 and price_correlation
// 0.8, the yields' may run from 0.25 * 0.8 - 0.75 = -0.55 to 0.25 * 0.8 + 0.75 = 0.95.
std::vector<TermProblem> crop_correlation_problems(const RiskTerms& risk, std::size_t crop_count) {
  std::vector<TermProblem> list;
  // A single crop has no other to be correlated with. A count of 0 is not let off: like 2, it gets
  // the bounds for a pair, and the message then names no number of crops.
  if (crop_count == 1) return list;
  // Keeps a value given right at a bound from being refused because of rounding in the bound's own
  // arithmetic.
  constexpr double tolerance = 1e-12;
  const std::string crops =
      crop_count > 2 ? " for " + std::to_string(crop_count) + " crops" : std::string();
  // The least equicorrelation of n variables: -1/(n - 1), -1 for two.
  const double least = crop_count > 2 ? -1 / static_cast<double>(crop_count - 1) : -1;
  const double p = risk.price_correlation;
  // For three crops the least is -1/2 and for five -1/4: the more crops there are, the less they
  // can all oppose each other.
  if (p < least - tolerance)
    list.push_back({"risk.price_correlation", "price_correlation is " + value_text(p) + ":" +
                                                  crops + " it must be at least " +
                                                  bound_text(least, true)});
  // Only the square counts, so correlations of -0.6 and 0.6 leave the yields the same range. Its
  // share of the yields' correlation comes from the prices; the rest, 1 - rho2, is free to lie
  // between `least` and 1.
  const double rho2 = risk.correlation * risk.correlation;
  const double low = rho2 * p + least * (1 - rho2);
  const double high = rho2 * p + (1 - rho2);
  const double y = risk.yield_correlation;
  if (y < low - tolerance || y > high + tolerance) {
    std::string message = "yield_correlation is " + value_text(y) + ":" + crops +
                          " with price_correlation " + value_text(p) + " and correlation " +
                          value_text(risk.correlation);
    // With a correlation of 1 or -1 nothing is left free, both bounds meet at price_correlation,
    // and a range would be an odd way to say so.
    message += rho2 == 1
                   ? " it must equal price_correlation"
                   : " it must be from " + bound_text(low, true) + " to " + bound_text(high, false);
    list.push_back({"risk.yield_correlation", std::move(message)});
  }
  return list;
}

bool LeaseTerms::any_crop_share_of_gross() const {
  return std::any_of(crops.begin(), crops.end(),
                     [](const CropTerms& crop) { return crop.share_of_gross.has_value(); });
}

// Falls back in two steps: the input's own share, then owner_cost_share, then owner_share. With
// owner_share 50, owner_cost_share 40 and seed at 60, the owner pays 60% of the seed and 40% of
// anything else. If an input is listed twice, the first entry counts.
double CropShareLease::owner_percent(std::string_view input) const {
  for (const CostShare& share : cost_shares)
    if (share.input == input) return share.percent;
  return owner_cost_share.value_or(owner_share);
}

std::string_view insurance_plan_name(InsurancePlan plan) {
  for (const auto& [known, name] : plan_names)
    if (known == plan) return name;
  return "";
}

// The match is exact, capitals included: "RP-HPE" is found, "rp-hpe" is not.
std::optional<InsurancePlan> insurance_plan_named(std::string_view name) {
  for (const auto& [plan, known] : plan_names)
    if (known == name) return plan;
  return std::nullopt;
}

bool has_insurance(const LeaseTerms& terms) {
  return std::any_of(terms.crops.begin(), terms.crops.end(),
                     [](const CropTerms& crop) { return crop.insurance.has_value(); });
}

// An asking rent, risk terms, an agreement or a crop's insurance do not count, nor does a crop's
// trigger on its own.
bool has_negotiation_terms(const LeaseTerms& terms) {
  return terms.flexible || terms.crop_share || terms.land_value || terms.return_rate ||
         terms.property_tax || terms.other_costs || terms.share_of_gross ||
         terms.any_crop_share_of_gross();
}

// `over` wins term by term, but a lease is one term: its flexible lease replaces the other whole.
// If `file` has a max of 320 and `over` gives only base, trigger and bonus, the result has no max.
LeaseTerms overridden(LeaseTerms file, const LeaseTerms& over) {
  const auto take = [](auto& into, const auto& from) {
    // A term absent from `over` leaves the other's value in place, so overriding can change or add
    // these terms but cannot remove one.
    if (from) into = from;
  };
  take(file.asking_rent, over.asking_rent);
  take(file.flexible, over.flexible);
  take(file.crop_share, over.crop_share);
  take(file.land_value, over.land_value);
  take(file.return_rate, over.return_rate);
  take(file.property_tax, over.property_tax);
  take(file.other_costs, over.other_costs);
  take(file.share_of_gross, over.share_of_gross);
  take(file.risk, over.risk);
  // The crops' own terms and the agreement come with a tract's terms as a whole (the
  // page gives a loaded tract's terms as its own); the options give neither.
  if (!over.crops.empty()) file.crops = over.crops;
  if (!over.agreement.empty()) file.agreement = over.agreement;
  return file;
}

// REQUIRES: exactly one form, and that one whole, as flexible_problems ensures. The assertion
// catches terms that did not go through the check; after it, the share alone tells the form.
FlexibleForm flexible_form(const FlexibleLease& lease) {
  assert(lease.share.has_value() !=
         (lease.base && (lease.trigger || lease.per_crop) && lease.bonus));
  return lease.share ? FlexibleForm::Share : FlexibleForm::BasePlusBonus;
}

double revenue_per_acre(const RentBidResult& result, float acres, bool include_payments) {
  // A plan without acres has a revenue of 0 per acre, which keeps infinity and NaN out of the
  // rents worked from it.
  if (acres == 0) return 0;
  return (include_payments ? result.gross_returns : result.crop_sales_return) /
         static_cast<double>(acres);
}

// In dollars over the whole crop, not per acre; callers divide by the crop's acres or the tract's
// as they need.
double crop_revenue(const FarmPlan& plan, std::size_t crop, bool include_payments) {
  const dialogue::CropReturns returns = dialogue::crop_returns(plan, crop);
  return include_payments ? returns.gross() : returns.sales;
}

namespace {

// The bounds of a flexible lease over the rent its form gives.
FlexibleRent bounded(const FlexibleLease& lease, FlexibleRent flexible) {
  // A rent exactly at a bound keeps the word for what set it, since the bound changed nothing.
  // With a max of 320, a rent of 340 becomes 320 and is put down to Max, while 320 itself stays
  // with Bonus or Base.
  if (lease.min && flexible.rent < *lease.min) flexible = {*lease.min, FlexibleBinds::Min};
  if (lease.max && flexible.rent > *lease.max) flexible = {*lease.max, FlexibleBinds::Max};
  return flexible;
}

}  // namespace

// `revenue` is per acre of the tract, on the basis the lease asks for. With base 200, trigger 800
// and bonus 35, a revenue of 900 gives 200 + 0.35 * 100 = 235; at 1200 the form gives 340, which a
// max of 320 then cuts.
FlexibleRent flexible_rent(const FlexibleLease& lease, double revenue) {
  assert(!lease.per_crop);
  FlexibleRent flexible;
  switch (flexible_form(lease)) {
    case FlexibleForm::BasePlusBonus: {
      // Held at 0 so that a revenue below the trigger leaves the base whole instead of eating into
      // it. A revenue equal to the trigger counts as Base.
      const double excess = std::max(0.0, revenue - *lease.trigger);
      flexible = {*lease.base + *lease.bonus / 100 * excess,
                  revenue > *lease.trigger ? FlexibleBinds::Bonus : FlexibleBinds::Base};
      break;
    }
    case FlexibleForm::Share:
      flexible = {*lease.share / 100 * revenue, FlexibleBinds::Share};
      break;
  }
  return bounded(lease, flexible);
}

// Each crop earns its bonus on its own acres, so a poor crop does not cancel a good one. Take 60
// and 40 acres at revenues of 900 and 700, trigger 800 and bonus 35: the first adds 0.6 * 0.35 *
// 100 = 21 and the second nothing. Worked on the average of 820, the bonus would be 7.
FlexibleRent per_crop_flexible_rent(const LeaseTerms& terms, const FarmPlan& plan) {
  const FlexibleLease& lease = *terms.flexible;
  assert(lease.per_crop && terms.crops.size() == static_cast<std::size_t>(plan.crop_count));
  const auto acres = static_cast<double>(plan.total_acres);
  double bonus = 0;
  bool above = false;
  for (std::size_t i = 0; i < terms.crops.size(); ++i) {
    const double crop_acres = plan.crops[i].acres;
    // A crop without acres has no revenue per acre to compare and would divide by zero. If the
    // tract has no acres, each crop is skipped and the rent is the base within its bounds.
    if (acres == 0 || crop_acres == 0) continue;
    const double revenue = crop_revenue(plan, i, lease.include_payments) / crop_acres;
    // The crop's own trigger goes before the lease's. Checked terms have at least one of them, so
    // the last 0 is not reached for those.
    const double trigger = terms.crops[i].flexible_trigger.value_or(lease.trigger.value_or(0));
    // Stays set once one crop passes its trigger: a single crop's excess is enough for the rent to
    // count as Bonus.
    above = above || revenue > trigger;
    bonus += crop_acres / acres * (*lease.bonus / 100) * std::max(0.0, revenue - trigger);
  }
  // The bounds apply to the rent of the whole tract after the crops are added up, not to each
  // crop's part.
  return bounded(lease, {*lease.base + bonus, above ? FlexibleBinds::Bonus : FlexibleBinds::Base});
}

// The owner's part of the cash costs in dollars over the tract. input_shares of the lease summary
// follows the same cases line by line, so a change to the rules here has to be made there too.
double owner_cash_costs(const CropShareLease& lease, const std::vector<CropTerms>& crops,
                        const FarmPlan& plan, const RentBidResult& result) {
  const double cost_share = lease.owner_cost_share.value_or(lease.owner_share);
  // Without shares for single inputs, or without the crops' own terms, one percentage covers the
  // cash costs as a whole and the crops need not be walked.
  if (lease.cost_shares.empty() || crops.empty()) return cost_share / 100 * result.cash_costs;
  assert(crops.size() == static_cast<std::size_t>(plan.crop_count));
  double owner = 0;
  for (std::size_t i = 0; i < crops.size(); ++i) {
    const dialogue::Crop& crop = plan.crops[i];
    // A crop that gives its costs as one figure has no inputs to look up, so the general cost
    // share applies to it even when the lease names inputs.
    if (crops[i].inputs.empty()) {
      owner += cost_share / 100 * static_cast<double>(crop.cash_cost_per_acre * crop.acres);
      continue;
    }
    // Summed per acre first and multiplied by the acres once. Seed at 120 with 50% and fertilizer
    // at 150 with 40% make 60 + 60 = 120 an acre for the owner.
    double per_acre = 0;
    for (const CropInput& input : crops[i].inputs)
      per_acre += lease.owner_percent(input.name) / 100 * input.cost;
    owner += per_acre * static_cast<double>(crop.acres);
  }
  return owner;
}

// What the owner takes less what the owner pays, reduced for risk and spread over the tract. With
// gross returns of 90000, costs of 50000, shares of 50% and 40%, a discount of 10% and 100 acres:
// 45000 - 20000 = 25000, less 10% is 22500, or 225 an acre.
double crop_share_rent(const CropShareLease& lease, const std::vector<CropTerms>& crops,
                       const FarmPlan& plan, const RentBidResult& result) {
  const float acres = plan.total_acres;
  if (acres == 0) return 0;
  double owner_net =
      lease.owner_share / 100 * result.gross_returns - owner_cash_costs(lease, crops, plan, result);
  // The owner's share of the indemnities is in that of the gross returns, which hold
  // the premiums too: the owner pays owner_cost_share of those instead.
  if (result.insurance_premium != 0) {
    // The gross returns have already charged the owner owner_share of the premium, so only the
    // difference is put right. For a premium of 1000 with shares of 50% and 40%, 500 was taken and
    // 100 comes back, leaving the 400 owed. A share set for a single input plays no part here.
    const double cost_share = lease.owner_cost_share.value_or(lease.owner_share);
    owner_net += (lease.owner_share - cost_share) / 100 * result.insurance_premium;
  }
  return owner_net * (1 - lease.risk_discount / 100) / static_cast<double>(acres);
}

namespace {

// The share-of-gross rent with some crop's own share: each crop's revenue at its share.
double crop_by_crop_share_of_gross(const LeaseTerms& terms, const FarmPlan& plan,
                                   bool include_payments) {
  if (plan.total_acres == 0) return 0;
  double rent = 0;
  for (std::size_t i = 0; i < terms.crops.size(); ++i) {
    // The crop's own share goes before the landowner's. crop_problems sees to it that one of them
    // is there once any crop gives its own.
    const double share = terms.crops[i].share_of_gross.value_or(terms.share_of_gross.value_or(0));
    rent += share / 100 * crop_revenue(plan, i, include_payments);
  }
  // Divided by the acres of the whole tract, not of the crops, so the result compares directly
  // with the other rents per acre.
  return rent / static_cast<double>(plan.total_acres);
}

}  // namespace

// The return wanted on the land plus the costs of holding it, per acre. Without a land value or a
// rate there is no floor at all, even if a tax is given; tax and other costs left out count as 0.
std::optional<double> owner_floor(const LeaseTerms& terms) {
  if (!terms.land_value || !terms.return_rate) return std::nullopt;
  return *terms.land_value * *terms.return_rate / 100 + terms.property_tax.value_or(0) +
         terms.other_costs.value_or(0);
}

// A rent whose terms are missing stays none, which tells it apart from a rent of 0. Takes checked
// terms, and a `result` computed from this same `plan`, since the rents draw on both.
Rents rents_of(const LeaseTerms& terms, const FarmPlan& plan, const RentBidResult& result) {
  Rents rents;
  // Decided once for the revenue, the flexible lease and the share of gross, so that they can be
  // compared. The crop share does not use it and works from the gross returns in any case.
  const bool payments = revenue_basis(terms) == RevenueBasis::CropSalesWithPayments;
  // Set before the leases, because the flexible rent and the plain share of gross below are worked
  // from it.
  rents.revenue_per_acre = revenue_per_acre(result, plan.total_acres, payments);
  rents.fixed = terms.asking_rent;
  if (terms.flexible)
    rents.flexible = terms.flexible->per_crop
                         ? per_crop_flexible_rent(terms, plan)
                         : flexible_rent(*terms.flexible, rents.revenue_per_acre);
  // One crop's own share is enough to leave the simple formula, which could not tell the crops'
  // revenues apart.
  if (terms.any_crop_share_of_gross())
    rents.share_of_gross = crop_by_crop_share_of_gross(terms, plan, payments);
  else if (terms.share_of_gross)
    rents.share_of_gross = *terms.share_of_gross / 100 * rents.revenue_per_acre;
  if (terms.crop_share)
    rents.crop_share = crop_share_rent(*terms.crop_share, terms.crops, plan, result);
  return rents;
}

std::string_view revenue_basis_key(RevenueBasis basis) {
  // No default case, so a compiler can warn when a basis is added without its key; the empty text
  // after the switch answers a value outside the list.
  switch (basis) {
    case RevenueBasis::CropSales:
      return "crop_sales";
    case RevenueBasis::CropSalesWithPayments:
      return "crop_sales_with_payments";
  }
  return "";
}

std::string_view revenue_basis_words(RevenueBasis basis) {
  switch (basis) {
    case RevenueBasis::CropSales:
      return "crop sales";
    case RevenueBasis::CropSalesWithPayments:
      return "crop sales with payments";
  }
  return "";
}

RevenueBasis revenue_basis(const LeaseTerms& terms) {
  // The choice belongs to the flexible lease, so without one the payments are left out, even for a
  // share of gross that stands alone.
  return terms.flexible && terms.flexible->include_payments ? RevenueBasis::CropSalesWithPayments
                                                            : RevenueBasis::CropSales;
}

std::string_view flexible_binds_name(FlexibleBinds binds) {
  // Names the term that set the rent, by the same words as the lease's keys where a bound or a
  // form decided it.
  switch (binds) {
    case FlexibleBinds::Base:
      return "base";
    case FlexibleBinds::Bonus:
      return "bonus";
    case FlexibleBinds::Share:
      return "share";
    case FlexibleBinds::Min:
      return "min";
    case FlexibleBinds::Max:
      return "max";
  }
  return "";
}

// Reads a text such as "base=200,trigger=800,bonus=35,max=320,payments", in any order of keys.
// `lease` changes only on success; on failure it keeps its old value and `error` says why.
bool parse_flexible(std::string_view text, FlexibleLease& lease, std::string& error) {
  static constexpr std::array<std::string_view, 7> known{"base", "trigger", "bonus",   "share",
                                                         "min",  "max",     "payments"};
  std::array<bool, known.size()> seen{};
  FlexibleLease read;
  for (const std::string_view item : items_of(text)) {
    KeyedItem keyed;
    // The order matters: read_keyed has to accept the key before first_time looks up its place.
    if (!read_keyed(item, known, keyed, error) || !first_time(keyed.key, known, seen, error))
      return false;
    if (keyed.key == "payments") {
      // A flag is set by being named, so "payments=no" is refused rather than taken as a yes.
      if (keyed.value) {
        error = "payments takes no value";
        return false;
      }
      read.include_payments = true;
      continue;
    }
    double value = 0;
    if (!read_number(keyed, value, error)) return false;
    // The last branch takes whatever is left, which is "max" with the present keys. A numeric key
    // added to `known` needs a branch here, or its value would land in max.
    std::optional<double>& field = keyed.key == "base"      ? read.base
                                   : keyed.key == "trigger" ? read.trigger
                                   : keyed.key == "bonus"   ? read.bonus
                                   : keyed.key == "share"   ? read.share
                                   : keyed.key == "min"     ? read.min
                                                            : read.max;
    field = value;
  }
  // Completeness is not tested in the loop: a missing trigger, or two forms at once, shows up only
  // now, when the lease is checked as a whole.
  LeaseTerms terms;
  terms.flexible = read;
  if (refused_terms(terms, error)) return false;
  lease = read;
  return true;
}

bool parse_crop_share(std::string_view text, CropShareLease& lease, std::string& error) {
  // In the order of the numbers in the text, since the name for a message is picked by the item's
  // position.
  static constexpr std::array<std::string_view, 3> names{"owner share", "owner cost share",
                                                         "risk discount"};
  const std::vector<std::string_view> items = items_of(text);
  // Has to come before the loop, which indexes arrays of three by the item's place.
  if (items.size() > names.size()) {
    error = "more than three numbers (OWNER[,COST[,DISCOUNT]])";
    return false;
  }
  std::array<double, 3> values{};
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!parse_decimal(items[i], values[i], error)) {
      error = std::string(names[i]) + ": " + error;
      return false;
    }
  }
  CropShareLease read;
  read.owner_share = values[0];
  // A number not given is left unset, not set to 0. "50" alone means that the owner also bears 50%
  // of the costs, while "50,0" means that the owner bears none.
  if (items.size() > 1) read.owner_cost_share = values[1];
  if (items.size() > 2) read.risk_discount = values[2];
  LeaseTerms terms;
  terms.crop_share = read;
  if (refused_terms(terms, error)) return false;
  lease = read;
  return true;
}

// Reads one landowner's number given as an option by itself, and checks it apart from the options
// given beside it.
bool parse_landowner_term(LandownerTerm term, std::string_view text, double& value,
                          std::string& error) {
  double read = 0;
  if (!parse_decimal(text, read, error)) return false;
  // A land value beside the others, so that only this term's own bounds are checked.
  LeaseTerms terms;
  // Any positive amount would do: without one, a return rate or a tax read alone would be refused
  // for lacking a land value. When the land value itself is read, it replaces this one and is
  // checked.
  terms.land_value = 1;
  switch (term) {
    case LandownerTerm::LandValue:
      terms.land_value = read;
      break;
    case LandownerTerm::ReturnRate:
      terms.return_rate = read;
      break;
    case LandownerTerm::PropertyTax:
      terms.property_tax = read;
      break;
    case LandownerTerm::OtherCosts:
      terms.other_costs = read;
      break;
    case LandownerTerm::ShareOfGross:
      terms.share_of_gross = read;
      break;
  }
  if (refused_terms(terms, error)) return false;
  value = read;
  return true;
}

// Reads KEY=NUMBER items in any order. The two spreads must be given; the others keep the defaults
// of RiskTerms when left out. `risk` is untouched on failure.
bool parse_risk(std::string_view text, RiskTerms& risk, std::string& error) {
  static constexpr std::array<std::string_view, 7> known{
      "price_sd",          "yield_sd", "correlation", "price_correlation",
      "yield_correlation", "draws",    "seed"};
  std::array<bool, known.size()> seen{};
  RiskTerms read;
  for (const std::string_view item : items_of(text)) {
    KeyedItem keyed;
    if (!read_keyed(item, known, keyed, error) || !first_time(keyed.key, known, seen, error))
      return false;
    const std::string_view key = keyed.key;
    // draws and seed are read as whole numbers, since a seed near 2^64 would lose digits in a
    // double. The last branch stands for "correlation", so a key added to `known` needs a branch
    // before it.
    const bool read_ok =
        key == "draws"               ? read_whole(keyed, read.draws, error)
        : key == "seed"              ? read_whole(keyed, read.seed, error)
        : key == "price_sd"          ? read_number(keyed, read.price_sd, error)
        : key == "yield_sd"          ? read_number(keyed, read.yield_sd, error)
        : key == "price_correlation" ? read_number(keyed, read.price_correlation, error)
        : key == "yield_correlation" ? read_number(keyed, read.yield_correlation, error)
                                     : read_number(keyed, read.correlation, error);
    if (!read_ok) return false;
  }
  // Relies on the required keys standing first in `known`; moving them would make other keys
  // required.
  for (std::size_t i = 0; i < 2; ++i) {
    if (!seen[i]) {
      error = std::string(known[i]) + " is missing";
      return false;
    }
  }
  // The combination of correlations is checked here too, for the default number of crops, as no
  // plan is at hand to count them.
  LeaseTerms terms;
  terms.risk = read;
  if (refused_terms(terms, error)) return false;
  risk = read;
  return true;
}

// Reads the policy and, if given, the word for the crop it belongs to. That word is only stored:
// matching it to a crop needs the plan, which is not known here.
bool parse_insurance(std::string_view text, InsuranceOption& insurance, std::string& error) {
  static constexpr std::array<std::string_view, 6> known{"plan",      "coverage",        "premium",
                                                         "aph_yield", "projected_price", "crop"};
  std::array<bool, known.size()> seen{};
  InsuranceOption read;
  for (const std::string_view item : items_of(text)) {
    KeyedItem keyed;
    if (!read_keyed(item, known, keyed, error) || !first_time(keyed.key, known, seen, error))
      return false;
    const std::string_view key = keyed.key;
    // These take words, so they are dealt with before the numeric reading below, which would
    // refuse them.
    if (key == "plan" || key == "crop") {
      if (!keyed.value || keyed.value->empty()) {
        error = std::string(key) + " has no value (" + std::string(key) +
                (key == "plan" ? "=RP, RP-HPE or YP)" : "=WORD)");
        return false;
      }
      if (key == "crop") {
        read.crop = std::string(*keyed.value);
        continue;
      }
      const std::optional<InsurancePlan> plan = insurance_plan_named(*keyed.value);
      if (!plan) {
        error = "plan: " + quoted(*keyed.value) + " is not RP, RP-HPE or YP";
        return false;
      }
      read.terms.plan = *plan;
      continue;
    }
    double value = 0;
    if (!read_number(keyed, value, error)) return false;
    // At most one of these matches, since plan and crop have already gone on to the next item.
    if (key == "coverage") read.terms.coverage = value;
    if (key == "premium") read.terms.premium = value;
    if (key == "aph_yield") read.terms.aph_yield = value;
    if (key == "projected_price") read.terms.projected_price = value;
  }
  // Plan and coverage have to be given and therefore stand first in `known`.
  for (std::size_t i = 0; i < 2; ++i) {
    if (!seen[i]) {
      error = std::string(known[i]) + " is missing";
      return false;
    }
  }
  // Wrapped as the only crop of otherwise empty terms, which is how a policy reaches the checks of
  // coverage and amounts.
  LeaseTerms terms;
  terms.crops.push_back(CropTerms{.insurance = read.terms});
  if (refused_terms(terms, error)) return false;
  insurance = std::move(read);
  return true;
}

// Reads one crop's own price and yield spreads. The crop's word is required, and so is at least
// one spread, as an option without any would change nothing.
bool parse_crop_spread(std::string_view text, CropSpreadOption& spread, std::string& error) {
  static constexpr std::array<std::string_view, 3> known{"crop", "price_sd", "yield_sd"};
  std::array<bool, known.size()> seen{};
  CropSpreadOption read;
  for (const std::string_view item : items_of(text)) {
    KeyedItem keyed;
    if (!read_keyed(item, known, keyed, error) || !first_time(keyed.key, known, seen, error))
      return false;
    if (keyed.key == "crop") {
      if (!keyed.value || keyed.value->empty()) {
        error = "crop has no value (crop=WORD)";
        return false;
      }
      read.crop = std::string(*keyed.value);
      continue;
    }
    double value = 0;
    if (!read_number(keyed, value, error)) return false;
    (keyed.key == "price_sd" ? read.price_sd : read.yield_sd) = value;
  }
  if (!seen[0]) {
    error = "crop is missing";
    return false;
  }
  // Asked of the values, not of `seen`, because either one will do and neither is required by
  // itself.
  if (!read.price_sd && !read.yield_sd) {
    error = "price_sd or yield_sd is missing";
    return false;
  }
  // Checks the bounds only; whether the plan has a crop of that name cannot be told from the text.
  LeaseTerms terms;
  terms.crops.push_back(CropTerms{.price_sd = read.price_sd, .yield_sd = read.yield_sd});
  if (refused_terms(terms, error)) return false;
  spread = std::move(read);
  return true;
}

}  // namespace acrewise::whatif
