#include "whatif/inputs/tract_file.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "whatif/analysis/changes.hpp"
#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/leases.hpp"
#include "whatif/analysis/name_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/utf8.hpp"
#include "whatif/inputs/tract_bytes.hpp"
#include "whatif/inputs/tract_document.hpp"
#include "whatif/inputs/tract_scan.hpp"
#include "whatif/inputs/tract_toml.hpp"

namespace acrewise::whatif::inputs {
namespace {

using dialogue::CropKind;

// The spellings that `kind` accepts in a crop. Fallow is left out on purpose of the list, so `kind
// = "fallow"` is an error, and kind_of_key returns Fallow for a spelling it does not find here.
// The order also settles ties between suggestions, as nearest keeps the first of equals.
constexpr std::array<std::pair<std::string_view, CropKind>, 8> crop_kinds{{
    {"sunflowers", CropKind::Sunflowers},
    {"flax", CropKind::Flax},
    {"soybeans", CropKind::Soybeans},
    {"wheat", CropKind::Wheat},
    {"oats", CropKind::Oats},
    {"barley", CropKind::Barley},
    {"corn", CropKind::Corn},
    {"other", CropKind::Other},
}};

// The lower bound is 0, taken or not; the upper one is taken. A percent below 1 is
// noticed: it reads like a fraction.
struct Bound {
  bool zero_allowed;
  double upper;
  bool percent = false;
};
constexpr Bound tract_acres{false, 1e6};
constexpr Bound some_acres{true, 1e6};
constexpr Bound crop_acres{false, 1e6};
constexpr Bound per_unit{true, 1e5};  // yields, prices, cash costs and payments
constexpr Bound machinery{true, 1e9};
constexpr Bound hours{true, 1e7};
constexpr Bound hourly{true, 1e4};  // wage, operator rate, fallow cost
constexpr Bound percent{true, 100, true};
constexpr Bound per_acre_rate{true, 1000};  // labor hours, deficiency rates

// Every table of a tract file and its keys, each taking a value unless said: what the
// reader reads, and what the scanner keeps of a file before it (tract_scan.hpp).
constexpr std::array<Key, 8> top_keys{{{"tract", Shape::Table},
                                       {"crops", Shape::Tables},
                                       {"machinery", Shape::Table},
                                       {"hired_labor", Shape::Table},
                                       {"assumptions", Shape::Table},
                                       {"lease", Shape::Table},
                                       {"landowner", Shape::Table},
                                       {"risk", Shape::Table}}};
constexpr std::array<Key, 7> tract_keys{"name",  "operator",     "landowner",    "location",
                                        "acres", "fallow_acres", "interest_rate"};
constexpr std::array<Key, 16> crop_keys{{"name",
                                         "acres",
                                         "yield",
                                         "price",
                                         "cash_costs",
                                         "kind",
                                         "unit",
                                         "program_yield",
                                         "diversion_acres",
                                         "payments",
                                         {"costs", Shape::Values},
                                         "share_of_gross",
                                         "flexible_trigger",
                                         "price_sd",
                                         "yield_sd",
                                         {"insurance", Shape::Table}}};
constexpr std::array<Key, 5> insurance_keys{"plan", "coverage", "aph_yield", "projected_price",
                                            "premium"};
constexpr std::array<Key, 1> machinery_keys{"added_cost"};
constexpr std::array<Key, 2> hired_labor_keys{"hours", "wage"};
constexpr std::array<Key, 5> assumption_keys{"operator_labor_rate",
                                             "fallow_cost_per_acre",
                                             "machinery_fixed_cost_pct",
                                             {"labor_hours_per_acre", Shape::Table},
                                             {"deficiency_rate", Shape::Table}};
constexpr std::array<Key, 9> labor_hour_keys{"sunflowers", "flax", "soybeans", "wheat", "oats",
                                             "barley",     "corn", "other",    "fallow"};
constexpr std::array<Key, 4> deficiency_keys{"wheat", "oats", "barley", "corn"};

constexpr std::array<Key, 10> lease_keys{{"asking_rent",
                                          {"flexible", Shape::Table},
                                          {"crop_share", Shape::Table},
                                          "agreed",
                                          "start_year",
                                          "years",
                                          {"payment_dates", Shape::Array},
                                          "settlement_date",
                                          "price_source",
                                          "yield_source"}};
constexpr std::array<Key, 8> flexible_keys{"base", "trigger",          "bonus",   "share", "min",
                                           "max",  "include_payments", "per_crop"};
constexpr std::array<Key, 4> crop_share_keys{
    {"owner_share", "owner_cost_share", "risk_discount", {"cost_shares", Shape::Values}}};
constexpr std::array<Key, 5> landowner_keys{"land_value", "return_rate", "property_tax",
                                            "other_costs", "share_of_gross"};
constexpr std::array<Key, 7> risk_keys{
    "price_sd",          "yield_sd", "correlation", "price_correlation",
    "yield_correlation", "draws",    "seed"};

constexpr std::array<KnownTable, 14> known_tables{{
    {"", top_keys},
    {"tract", tract_keys},
    {"crops", crop_keys},
    {"crops.insurance", insurance_keys},
    {"machinery", machinery_keys},
    {"hired_labor", hired_labor_keys},
    {"assumptions", assumption_keys},
    {"assumptions.labor_hours_per_acre", labor_hour_keys},
    {"assumptions.deficiency_rate", deficiency_keys},
    {"lease", lease_keys},
    {"lease.flexible", flexible_keys},
    {"lease.crop_share", crop_share_keys},
    {"landowner", landowner_keys},
    {"risk", risk_keys},
}};

// The terms in percent, as the terms' check names them.
constexpr std::array<std::string_view, 9> percent_terms{"lease.flexible.bonus",
                                                        "lease.flexible.share",
                                                        "lease.crop_share.owner_share",
                                                        "lease.crop_share.owner_cost_share",
                                                        "lease.crop_share.risk_discount",
                                                        "landowner.return_rate",
                                                        "landowner.share_of_gross",
                                                        "risk.price_sd",
                                                        "risk.yield_sd"};

// A table as a file writes its header: "[lease.flexible]", "[[crops]]".
std::string header_of(std::string_view path) {
  if (path == "crops") return "[[crops]]";
  std::string header = "[";
  return header.append(path).append("]");
}

// Where `key`, unknown in the table at `path`, belongs: "[landowner]", "[tract] or
// [[crops]]", "the table [lease.flexible]"; empty when no table knows it.
std::string belongs(std::string_view key, std::string_view path) {
  std::string tables;  // where it is a key
  std::string itself;  // where it names a table
  for (const KnownTable& table : known_tables) {
    if (table.path == path || std::none_of(table.keys.begin(), table.keys.end(),
                                           [&](const Key& known) { return known.name == key; }))
      continue;
    const std::string full =
        table.path.empty() ? std::string(key) : std::string(table.path) + "." + std::string(key);
    const bool is_table = std::any_of(known_tables.begin(), known_tables.end(),
                                      [&](const KnownTable& t) { return t.path == full; });
    std::string& list = is_table ? itself : tables;
    if (!list.empty()) list += " or ";
    list += header_of(is_table ? std::string_view(full) : table.path);
  }
  if (tables.empty()) return itself.empty() ? "" : "is the table " + itself;
  return "belongs in " + tables + (itself.empty() ? "" : ", or is the table " + itself);
}

// One table of the file being read: its keys checked against the known ones, each
// known key read into the tract, every fault an error.
class Reader {
 public:
  explicit Reader(std::vector<TractError>& errors) : errors_(errors) {}

  void error(TextPosition at, std::string message) { errors_.push_back({at, std::move(message)}); }

  // Every key of `table` (at `path`) not in `known` is an error, saying where the key
  // belongs when another table knows it, else the nearest known one.
  void unknown_keys(const Node& table, std::span<const Key> known, std::string_view context,
                    std::string_view path) {
    for (const Entry& entry : table.entries) {
      if (std::any_of(known.begin(), known.end(),
                      [&](const Key& key) { return key.name == entry.key; }))
        continue;
      std::string message = "unknown key `" + shown(entry.key) + "` " + std::string(context);
      if (const std::string place = belongs(entry.key, path); !place.empty())
        message += ": it " + place;
      else if (const auto suggestion = nearest(entry.key, known))
        message += "; did you mean `" + std::string(*suggestion) + "`?";
      error(entry.key_at, std::move(message));
    }
  }

  // The table under `key`, if it is one; anything else there is an error.
  const Node* table(const Node& parent, std::string_view key, std::string_view what) {
    const Node* node = parent.get(key);
    if (node == nullptr) return nullptr;
    if (node->is(NodeType::Table)) return node;
    error(node->at,
          std::string(what) + " must be a table, not " + std::string(type_name(node->type)));
    return nullptr;
  }

  // A number under `key` within `bound`, stored as the nearest single into `out`;
  // `out` keeps its value when the key is absent or wrong. Says whether it was given.
  bool number(const Node& table, std::string_view key, std::string_view context, Bound bound,
              float& out) {
    const Node* node = table.get(key);
    if (node == nullptr) return false;
    // Made only for an error: most numbers have none.
    number_at(
        *node,
        [&] {
          std::string text = "`";
          text.append(key).append("` ").append(context);
          return text;
        },
        bound, out);
    return true;
  }

  // The number at `node`, checked as number() checks one, named in a message by what
  // `named` makes; whether it was good and stored.
  template <class Named>
  bool number_at(const Node& node, Named named, Bound bound, float& out) {
    double value = 0;
    float single = 0;
    if (node.is(NodeType::Integer)) {
      value = static_cast<double>(node.integer);
      single = static_cast<float>(node.integer);
    } else if (node.is(NodeType::Float)) {
      value = node.number;
      if (!std::isfinite(value)) {
        error(node.at, named() + " must be a finite number, not " + shown(node.written));
        return false;
      }
      single = nearest_single(node.written, value);
    } else {
      error(node.at, named() + " must be a number, not " + not_a_number(node));
      return false;
    }
    if (value < 0) {
      error(node.at, named() + " must not be negative: " + shown(node.written));
    } else if (!bound.zero_allowed && single == 0) {
      // Also what is too small for a single: 1e-50 would be stored as 0.
      error(node.at, named() + " must be greater than 0");
    } else if (value > bound.upper) {
      error(node.at, named() + " must be at most " +
                         shortest_decimal(static_cast<float>(bound.upper)) + ": " +
                         shown(node.written));
    } else {
      out = single + 0.0f;  // no negative zero
      if (bound.percent) fraction_like(node, named(), value);
      return true;
    }
    return false;
  }

  bool required_number(const Node& table, std::string_view key, std::string_view context,
                       std::string_view owner, Bound bound, float& out) {
    if (number(table, key, context, bound, out)) return true;
    error(table.at, std::string(owner) + " lacks the required key `" + std::string(key) + "`");
    return false;
  }

  // A term under `key`, read as the double the file writes, its bounds left to the
  // terms' one check; `at_key` names it there ("lease.flexible.min"), and its place is
  // kept for what that check says of it.
  void term(const Node& table, std::string_view key, std::string_view context,
            const std::string& at_key, std::optional<double>& out) {
    const Node* node = table.get(key);
    if (node == nullptr) return;
    if (node->is(NodeType::Integer)) {
      out = static_cast<double>(node->integer);
    } else if (node->is(NodeType::Float)) {
      out = node->number;
    } else {
      error(node->at, "`" + std::string(key) + "` " + std::string(context) +
                          " must be a number, not " + not_a_number(*node));
      return;
    }
    locate(at_key, node->at);
    if (std::find(percent_terms.begin(), percent_terms.end(), at_key) != percent_terms.end())
      fraction_like(*node, "`" + std::string(key) + "` " + std::string(context), *out);
  }

  // A percent from 0 to 1 exclusive, written as if it were a fraction ("return_rate =
  // 0.02" for 2 percent), is read as written and noticed.
  void fraction_like(const Node& node, const std::string& named, double value) {
    if (!(value > 0 && value < 1)) return;
    const std::string written(node.written);
    const std::string meant = exact_text(std::round(value * 100 * 1e9) / 1e9);
    notices_.push_back({node.at, TractNoticeKind::Percent,
                        named + " is " + written +
                            ", which reads like a fraction: it is taken as " + written +
                            " percent; for " + meant + " percent write " + meant});
  }

  // What a value that should be a number is: its type, and where it is a number
  // written as text ("11500", "$11,500"), how to write it.
  static std::string not_a_number(const Node& node) {
    std::string text(type_name(node.type));
    if (!node.is(NodeType::String)) return text;
    const std::string_view value = node.text;
    if (const std::optional<PlainNumber> plain = plain_number(value))
      return text + ": write " + plain->number + ", " + plain->change("the quotes");
    double number = 0;
    std::string ignored;
    if (!value.empty() && parse_decimal(value, number, ignored))
      return text + ": write " + shown(value) + ", without the quotes";
    return text;
  }

  void notice(TextPosition at, TractNoticeKind kind, std::string message) {
    notices_.push_back({at, kind, std::move(message)});
  }
  std::vector<TractNotice> take_notices() { return std::move(notices_); }

  // Where a term or a table of terms stands: for the check's key, or failing that its
  // table's, or failing that the file's start.
  void locate(const std::string& key, TextPosition at) { term_places_.emplace_back(key, at); }
  TextPosition place_of(std::string key) const {
    for (;;) {
      for (const auto& [known, at] : term_places_)
        if (known == key) return at;
      const std::size_t dot = key.rfind('.');
      if (dot == std::string::npos) return {};
      key.erase(dot);
    }
  }
  // "[lease.flexible] min 300 is above max 200": the table, then what the check says;
  // "crop 2: ..." for a crop's own terms.
  void term_error(const TermProblem& problem) {
    const std::string_view key = problem.key;
    // Appended, not joined with +, which g++ 12 at -O3 warns of falsely (-Wrestrict).
    std::string message;
    if (key.starts_with("crops.")) {
      const std::size_t number_end = key.find('.', 6);
      message.append("crop ").append(key.substr(6, number_end - 6));
      // A key of a crop's own table names it: "crop 1, [crops.insurance]: ...".
      if (number_end != std::string_view::npos) {
        const std::string_view rest = key.substr(number_end + 1);
        if (const std::size_t dot = rest.rfind('.'); dot != std::string_view::npos)
          message.append(", [crops.").append(rest.substr(0, dot)).append("]");
      }
      message.append(": ");
    } else {
      // The key less its last part; a whole table's own key; a cost share's (its input's
      // name may hold a dot) its lease's.
      std::string_view table = key.substr(0, key.rfind('.'));
      if (key == "lease.flexible" || key == "lease.crop_share") table = key;
      if (key.starts_with("lease.crop_share.cost_shares.")) table = "lease.crop_share";
      message.append("[").append(table).append("] ");
    }
    message.append(problem.message);
    errors_.push_back({place_of(problem.key), std::move(message)});
  }

  // A name under `key`: a string of 1 to 80 bytes of UTF-8 without control characters.
  std::optional<std::string> name(const Node& table, std::string_view key, std::string_view context,
                                  std::size_t longest = name_bytes) {
    const Node* node = table.get(key);
    if (node == nullptr) return std::nullopt;
    std::string named = "`";
    named += key;
    named += "` ";
    named += context;
    if (!node->is(NodeType::String)) {
      error(node->at, named + " must be a string, not " + std::string(type_name(node->type)));
      return std::nullopt;
    }
    if (const auto fault = name_fault(node->text, longest)) {
      error(node->at, named + " " + *fault);
      return std::nullopt;
    }
    return node->text;
  }

 private:
  std::vector<TractError>& errors_;
  std::vector<TractNotice> notices_;
  // Filled while the tables are read and searched by place_of afterwards. A short list, so a
  // linear search is enough.
  std::vector<std::pair<std::string, TextPosition>> term_places_;
};

// Meant for keys from the two fixed lists, not for text from the file, because an unknown spelling
// is not reported but taken as Fallow.
CropKind kind_of_key(std::string_view key) {
  for (const auto& [spelling, kind] : crop_kinds)
    if (spelling == key) return kind;
  return CropKind::Fallow;  // the one key of labor_hours_per_acre that is no crop's
}

void read_tract_table(Reader& reader, const Node& file, Tract& tract) {
  const Node* table = reader.table(file, "tract", "`tract`");
  if (table == nullptr) {
    if (file.get("tract") == nullptr)
      reader.error(file.at, "the required table [tract] is missing");
    return;
  }
  constexpr std::string_view context = "in [tract]";
  reader.unknown_keys(*table, tract_keys, context, "tract");
  if (auto name = reader.name(*table, "name", context)) {
    tract.name = std::move(*name);
  } else if (table->get("name") == nullptr) {
    reader.error(table->at, "[tract] lacks the required key `name`");
  }
  tract.operator_name = reader.name(*table, "operator", context);
  tract.landowner = reader.name(*table, "landowner", context);
  tract.location = reader.name(*table, "location", context);
  dialogue::FarmPlan& plan = tract.plan;
  if (reader.required_number(*table, "acres", context, "[tract]", tract_acres, plan.total_acres))
    tract.acres_at = table->get("acres")->at;
  reader.number(*table, "fallow_acres", context, some_acres, plan.fallow_acres);
  // Percent as written: 0.5 is half a percent.
  reader.number(*table, "interest_rate", context, percent, plan.interest_rate);
}

// [crops.insurance] of a crop: the policy's plan as its name, the numbers as the file
// writes them; their bounds are the terms' one check's. None where a key it needs is
// missing or of the wrong type, which is said.
std::optional<InsuranceTerms> read_insurance(Reader& reader, const Node& table, std::size_t number,
                                             const std::string& key) {
  const std::string context = "in [crops.insurance] of crop " + std::to_string(number);
  reader.unknown_keys(table, insurance_keys, context, "crops.insurance");
  reader.locate(key, table.at);
  bool complete = true;
  for (const std::string_view required : {"plan", "coverage"}) {
    if (table.get(required) != nullptr) continue;
    std::string message = "[crops.insurance] of crop " + std::to_string(number);
    message.append(" lacks the required key `").append(required).append("`");
    reader.error(table.at, std::move(message));
    complete = false;
  }
  InsuranceTerms insurance;
  if (const Node* node = table.get("plan")) {
    const bool text = node->is(NodeType::String);
    const std::optional<InsurancePlan> plan =
        text ? insurance_plan_named(node->text) : std::nullopt;
    if (!text) {
      reader.error(node->at, "`plan` " + context + " must be a string, not " +
                                 std::string(type_name(node->type)));
    } else if (!plan) {
      reader.error(node->at, "`plan` " + context + " is `" + shown(node->text) +
                                 "`, not a plan (RP, RP-HPE or YP)");
    } else {
      insurance.plan = *plan;
    }
    complete = complete && plan.has_value();
  }
  std::optional<double> coverage;
  std::optional<double> premium;
  reader.term(table, "coverage", context, key + ".coverage", coverage);
  reader.term(table, "aph_yield", context, key + ".aph_yield", insurance.aph_yield);
  reader.term(table, "projected_price", context, key + ".projected_price",
              insurance.projected_price);
  reader.term(table, "premium", context, key + ".premium", premium);
  // A number of the wrong type has been said.
  for (const std::string_view number_key : {"coverage", "aph_yield", "projected_price", "premium"})
    if (const Node* node = table.get(number_key))
      complete = complete && (node->is(NodeType::Integer) || node->is(NodeType::Float));
  if (!complete) return std::nullopt;
  insurance.coverage = *coverage;
  insurance.premium = premium.value_or(0);
  return insurance;
}

// A table of named numbers (`costs`, `cost_shares`): each name a good name, each value
// handed to `take` with its name and its node; false where the table is empty.
template <class Take>
bool read_named_numbers(Reader& reader, const Node& table, const std::string& named, Take take) {
  for (const Entry& entry : table.entries) {
    if (const auto fault = name_fault(entry.key)) {
      reader.error(entry.key_at, "a name in " + named + " " + *fault);
      continue;
    }
    take(entry.key, entry.value);
  }
  return !table.entries.empty();
}

// A crop's cash costs input by input (`costs`, dollars per acre of the crop): each as
// the nearest single, as a cash cost is; the crop's cash costs are their sum.
void read_costs(Reader& reader, const Node& table, std::size_t number, float& cash_costs,
                CropTerms& terms) {
  const std::string owner = "`costs` in crop " + std::to_string(number);
  double sum = 0;
  const bool any =
      read_named_numbers(reader, table, owner, [&](const std::string& name, const Node& node) {
        float cost = 0;
        // Appended, not joined with +, which g++ 12 at -O3 warns of falsely (-Wrestrict).
        const auto named = [&] {
          std::string text = "`";
          text.append(shown(name)).append("` in ").append(owner);
          return text;
        };
        if (!reader.number_at(node, named, per_unit, cost)) return;
        terms.inputs.push_back({name, cost});
        sum += cost;  // exact: a few singles of like size
      });
  if (!any) {
    reader.error(table.at, owner + " names no input: give at least one, or `cash_costs`");
  } else if (sum > per_unit.upper) {
    reader.error(table.at, owner + " add up to " + shortest_decimal(static_cast<float>(sum)) +
                               ", more than " +
                               shortest_decimal(static_cast<float>(per_unit.upper)));
  } else {
    cash_costs = static_cast<float>(sum);
  }
}

// A crop's own terms, and its cash costs: one figure (`cash_costs`) or input by input
// (`costs`, whose sum they then are).
CropTerms read_crop_terms(Reader& reader, const Node& table, std::size_t number,
                          float& cash_costs) {
  const std::string context = "in crop " + std::to_string(number);
  const std::string owner = "crop " + std::to_string(number);
  const std::string at = "crops." + std::to_string(number);
  CropTerms terms;
  const Node* costs = table.get("costs");
  if (costs == nullptr) {
    reader.required_number(table, "cash_costs", context, owner, per_unit, cash_costs);
  } else if (table.get("cash_costs") != nullptr) {
    reader.error(costs->at, owner +
                                " gives both `cash_costs` and `costs`: give one (the "
                                "cash costs are the sum of the costs)");
  } else if (const Node* inputs = reader.table(table, "costs", "`costs` " + context)) {
    read_costs(reader, *inputs, number, cash_costs, terms);
  }
  reader.locate(at, table.at);
  reader.term(table, "share_of_gross", context, at + ".share_of_gross", terms.share_of_gross);
  reader.term(table, "flexible_trigger", context, at + ".flexible_trigger", terms.flexible_trigger);
  // The crop's own spreads for the risk's draws.
  reader.term(table, "price_sd", context, at + ".price_sd", terms.price_sd);
  reader.term(table, "yield_sd", context, at + ".yield_sd", terms.yield_sd);
  if (const Node* insurance = reader.table(table, "insurance", "`insurance` " + context))
    terms.insurance = read_insurance(reader, *insurance, number, at + ".insurance");
  return terms;
}

void read_crop(Reader& reader, const Node& table, std::size_t number, Tract& tract) {
  const std::string context = "in crop " + std::to_string(number);
  const std::string owner = "crop " + std::to_string(number);
  reader.unknown_keys(table, crop_keys, context, "crops");
  const std::optional<std::string> name = reader.name(table, "name", context);
  if (!name && table.get("name") == nullptr)
    reader.error(table.at, owner + " lacks the required key `name`");
  float acres = 0, yield = 0, price = 0, cash_costs = 0;
  reader.required_number(table, "acres", context, owner, crop_acres, acres);
  reader.required_number(table, "yield", context, owner, per_unit, yield);
  reader.required_number(table, "price", context, owner, per_unit, price);
  CropTerms terms = read_crop_terms(reader, table, number, cash_costs);

  dialogue::CropName stored;
  stored.fill(' ');
  if (name) std::copy(name->begin(), name->end(), stored.begin());
  dialogue::FarmPlan& plan = tract.plan;
  if (static_cast<std::size_t>(plan.crop_count) == dialogue::max_crops) return;  // reported
  plan.add_crop(acres, yield, price, cash_costs, stored);
  terms.name = name.value_or("");
  tract.terms.crops.push_back(std::move(terms));
  dialogue::Crop& crop = plan.crops[static_cast<std::size_t>(plan.crop_count - 1)];

  if (const Node* node = table.get("kind")) {
    if (!node->is(NodeType::String)) {
      reader.error(node->at, "`kind` " + context + " must be a string, not " +
                                 std::string(type_name(node->type)));
    } else {
      const std::string& text = node->text;
      const auto found = std::find_if(crop_kinds.begin(), crop_kinds.end(),
                                      [&](const auto& k) { return k.first == text; });
      if (found != crop_kinds.end()) {
        crop.kind = found->second;
      } else {
        std::array<std::string_view, crop_kinds.size()> spellings;
        std::transform(crop_kinds.begin(), crop_kinds.end(), spellings.begin(),
                       [](const auto& k) { return k.first; });
        std::string message = "`kind` " + context + " is `" + shown(text) + "`, not a crop kind";
        if (const auto suggestion = nearest(text, spellings)) {
          message += "; did you mean `" + std::string(*suggestion) + "`?";
        } else {
          message += " (sunflowers, flax, soybeans, wheat, oats, barley, corn or other)";
        }
        reader.error(node->at, std::move(message));
      }
    }
  }
  std::string unit(usual_unit(crop.kind));
  if (auto given = reader.name(table, "unit", context)) unit = std::move(*given);
  tract.units.push_back(std::move(unit));
  reader.number(table, "program_yield", context, per_unit, crop.ascs_yield);
  reader.number(table, "diversion_acres", context, some_acres, crop.diversion_acres);
  reader.number(table, "payments", context, per_unit, crop.payments);
}

void read_crops(Reader& reader, const Node& file, Tract& tract) {
  const Node* node = file.get("crops");
  if (node == nullptr) return;
  if (!node->is(NodeType::Array)) {
    reader.error(node->at, "`crops` must be an array of tables ([[crops]]), not " +
                               std::string(type_name(node->type)));
    return;
  }
  std::size_t number = 0;
  for (const Node& crop : node->items) {
    ++number;
    if (!crop.is(NodeType::Table)) {
      reader.error(crop.at, "crop " + std::to_string(number) + " must be a table, not " +
                                std::string(type_name(crop.type)));
      continue;
    }
    // The scan refuses a 21st crop before any is read.
    assert(number <= dialogue::max_crops);
    read_crop(reader, crop, number, tract);
  }
}

void read_machinery(Reader& reader, const Node& file, Tract& tract) {
  if (const Node* table = reader.table(file, "machinery", "`machinery`")) {
    reader.unknown_keys(*table, machinery_keys, "in [machinery]", "machinery");
    reader.number(*table, "added_cost", "in [machinery]", machinery, tract.plan.machinery_cost);
  }
}

void read_hired_labor(Reader& reader, const Node& file, Tract& tract) {
  if (const Node* table = reader.table(file, "hired_labor", "`hired_labor`")) {
    reader.unknown_keys(*table, hired_labor_keys, "in [hired_labor]", "hired_labor");
    reader.number(*table, "hours", "in [hired_labor]", hours, tract.plan.hired_labor_hours);
    reader.number(*table, "wage", "in [hired_labor]", hourly, tract.plan.hired_labor_wage);
  }
}

void read_assumptions(Reader& reader, const Node& file, Tract& tract) {
  const Node* table = reader.table(file, "assumptions", "`assumptions`");
  if (table == nullptr) return;
  constexpr std::string_view context = "in [assumptions]";
  dialogue::FarmPlan& plan = tract.plan;
  reader.unknown_keys(*table, assumption_keys, context, "assumptions");
  reader.number(*table, "operator_labor_rate", context, hourly, plan.operator_labor_rate);
  reader.number(*table, "fallow_cost_per_acre", context, hourly, plan.fallow_cost_per_acre);
  reader.number(*table, "machinery_fixed_cost_pct", context, percent,
                plan.machinery_fixed_cost_pct);
  if (const Node* hours_table =
          reader.table(*table, "labor_hours_per_acre", "`labor_hours_per_acre` in [assumptions]")) {
    constexpr std::string_view inner = "in [assumptions.labor_hours_per_acre]";
    reader.unknown_keys(*hours_table, labor_hour_keys, inner, "assumptions.labor_hours_per_acre");
    for (std::string_view key : labor_hour_keys)
      reader.number(*hours_table, key, inner, per_acre_rate,
                    plan.labor_hours_per_acre[kind_of_key(key)]);
  }
  if (const Node* rates =
          reader.table(*table, "deficiency_rate", "`deficiency_rate` in [assumptions]")) {
    constexpr std::string_view inner = "in [assumptions.deficiency_rate]";
    reader.unknown_keys(*rates, deficiency_keys, inner, "assumptions.deficiency_rate");
    for (std::string_view key : deficiency_keys)
      reader.number(*rates, key, inner, per_acre_rate, plan.deficiency_rate[kind_of_key(key)]);
  }
}

void read_flexible(Reader& reader, const Node& table, LeaseTerms& terms) {
  constexpr std::string_view context = "in [lease.flexible]";
  reader.unknown_keys(table, flexible_keys, context, "lease.flexible");
  reader.locate("lease.flexible", table.at);
  FlexibleLease lease;
  reader.term(table, "base", context, "lease.flexible.base", lease.base);
  reader.term(table, "trigger", context, "lease.flexible.trigger", lease.trigger);
  reader.term(table, "bonus", context, "lease.flexible.bonus", lease.bonus);
  reader.term(table, "share", context, "lease.flexible.share", lease.share);
  reader.term(table, "min", context, "lease.flexible.min", lease.min);
  reader.term(table, "max", context, "lease.flexible.max", lease.max);
  for (const auto& [key, flag] : {std::pair{"include_payments", &lease.include_payments},
                                  std::pair{"per_crop", &lease.per_crop}}) {
    const Node* node = table.get(key);
    if (node == nullptr) continue;
    if (node->is(NodeType::Boolean)) {
      *flag = node->boolean;
    } else {
      reader.error(node->at, "`" + std::string(key) + "` " + std::string(context) +
                                 " must be true or false, not " +
                                 std::string(type_name(node->type)));
    }
  }
  terms.flexible = lease;
}

// The owner's percent of each input named, their bounds and names left to the terms'
// one check.
void read_cost_shares(Reader& reader, const Node& table, CropShareLease& lease) {
  const std::string owner = "`cost_shares` in [lease.crop_share]";
  const bool any =
      read_named_numbers(reader, table, owner, [&](const std::string& name, const Node& node) {
        std::optional<double> percent;
        const std::string key = "lease.crop_share.cost_shares." + name;
        if (node.is(NodeType::Integer)) {
          percent = static_cast<double>(node.integer);
        } else if (node.is(NodeType::Float)) {
          percent = node.number;
        } else {
          reader.error(node.at, "`" + shown(name) + "` in " + owner + " must be a number, not " +
                                    std::string(type_name(node.type)));
          return;
        }
        reader.locate(key, node.at);
        lease.cost_shares.push_back({name, *percent});
      });
  if (!any) reader.error(table.at, owner + " names no input: name one, or leave it out");
}

void read_crop_share(Reader& reader, const Node& table, LeaseTerms& terms) {
  constexpr std::string_view context = "in [lease.crop_share]";
  reader.unknown_keys(table, crop_share_keys, context, "lease.crop_share");
  reader.locate("lease.crop_share", table.at);
  std::optional<double> owner_share;
  std::optional<double> risk_discount;
  CropShareLease lease;
  reader.term(table, "owner_share", context, "lease.crop_share.owner_share", owner_share);
  reader.term(table, "owner_cost_share", context, "lease.crop_share.owner_cost_share",
              lease.owner_cost_share);
  reader.term(table, "risk_discount", context, "lease.crop_share.risk_discount", risk_discount);
  if (table.get("owner_share") == nullptr)
    reader.error(table.at, "[lease.crop_share] lacks the required key `owner_share`");
  lease.owner_share = owner_share.value_or(0);
  lease.risk_discount = risk_discount.value_or(0);
  if (const Node* shares =
          reader.table(table, "cost_shares", "`cost_shares` " + std::string(context)))
    read_cost_shares(reader, *shares, lease);
  terms.crop_share = lease;
}

// What the parties agree on beside the figures: texts and whole years as written, their
// meaning left to the terms' one check.
void read_agreement(Reader& reader, const Node& table, LeaseAgreement& agreement) {
  constexpr std::string_view context = "in [lease]";
  constexpr std::size_t longest = agreement_text_bytes;
  const auto text = [&](std::string_view key, std::optional<std::string>& out) {
    const Node* node = table.get(key);
    if (node == nullptr) return;
    out = reader.name(table, key, context, longest);
    reader.locate("lease." + std::string(key), node->at);
  };
  text("agreed", agreement.agreed);
  text("settlement_date", agreement.settlement_date);
  text("price_source", agreement.price_source);
  text("yield_source", agreement.yield_source);
  for (const auto& [key, out] :
       {std::pair{"start_year", &agreement.start_year}, std::pair{"years", &agreement.years}}) {
    const Node* node = table.get(key);
    if (node == nullptr) continue;
    if (node->is(NodeType::Integer)) {
      *out = node->integer;
      reader.locate("lease." + std::string(key), node->at);
    } else {
      reader.error(node->at, "`" + std::string(key) + "` " + std::string(context) +
                                 " must be a whole number, not " +
                                 std::string(type_name(node->type)));
    }
  }
  const Node* dates = table.get("payment_dates");
  if (dates == nullptr) return;
  if (!dates->is(NodeType::Array)) {
    reader.error(dates->at, "`payment_dates` in [lease] must be an array of strings, not " +
                                std::string(type_name(dates->type)));
    return;
  }
  for (const Node& date : dates->items) {
    if (!date.is(NodeType::String)) {
      reader.error(date.at, "a date in `payment_dates` in [lease] must be a string, not " +
                                std::string(type_name(date.type)));
      continue;
    }
    if (const auto fault = name_fault(date.text, longest)) {
      reader.error(date.at, "a date in `payment_dates` in [lease] " + *fault);
      continue;
    }
    agreement.payment_dates.push_back(date.text);
  }
}

void read_lease(Reader& reader, const Node& file, Tract& tract) {
  const Node* table = reader.table(file, "lease", "`lease`");
  if (table == nullptr) return;
  reader.unknown_keys(*table, lease_keys, "in [lease]", "lease");
  reader.locate("lease", table->at);
  reader.term(*table, "asking_rent", "in [lease]", "lease.asking_rent", tract.terms.asking_rent);
  read_agreement(reader, *table, tract.terms.agreement);
  if (const Node* flexible = reader.table(*table, "flexible", "`flexible` in [lease]"))
    read_flexible(reader, *flexible, tract.terms);
  if (const Node* share = reader.table(*table, "crop_share", "`crop_share` in [lease]"))
    read_crop_share(reader, *share, tract.terms);
}

void read_landowner(Reader& reader, const Node& file, Tract& tract) {
  const Node* table = reader.table(file, "landowner", "`landowner`");
  if (table == nullptr) return;
  constexpr std::string_view context = "in [landowner]";
  reader.unknown_keys(*table, landowner_keys, context, "landowner");
  reader.locate("landowner", table->at);
  LeaseTerms& terms = tract.terms;
  reader.term(*table, "land_value", context, "landowner.land_value", terms.land_value);
  reader.term(*table, "return_rate", context, "landowner.return_rate", terms.return_rate);
  reader.term(*table, "property_tax", context, "landowner.property_tax", terms.property_tax);
  reader.term(*table, "other_costs", context, "landowner.other_costs", terms.other_costs);
  reader.term(*table, "share_of_gross", context, "landowner.share_of_gross", terms.share_of_gross);
}

// [risk]: the numbers as the file writes them, draws and seed as whole TOML integers;
// their bounds are the terms' one check's, after every table.
void read_risk(Reader& reader, const Node& file, Tract& tract) {
  const Node* table = reader.table(file, "risk", "`risk`");
  if (table == nullptr) return;
  constexpr std::string_view context = "in [risk]";
  reader.unknown_keys(*table, risk_keys, context, "risk");
  reader.locate("risk", table->at);
  std::optional<double> price_sd;
  std::optional<double> yield_sd;
  std::optional<double> correlation;
  std::optional<double> price_correlation;
  std::optional<double> yield_correlation;
  reader.term(*table, "price_sd", context, "risk.price_sd", price_sd);
  reader.term(*table, "yield_sd", context, "risk.yield_sd", yield_sd);
  reader.term(*table, "correlation", context, "risk.correlation", correlation);
  reader.term(*table, "price_correlation", context, "risk.price_correlation", price_correlation);
  reader.term(*table, "yield_correlation", context, "risk.yield_correlation", yield_correlation);
  bool complete = true;
  for (const std::string_view key : {"price_sd", "yield_sd"}) {
    if (table->get(key) != nullptr) continue;
    std::string message = "[risk] lacks the required key `";
    message += key;
    message += '`';
    reader.error(table->at, std::move(message));
    complete = false;
  }
  RiskTerms risk;
  const auto whole = [&](std::string_view key, std::uint64_t& out) {
    const Node* node = table->get(key);
    if (node == nullptr) return;
    // Appended, not joined with +, which g++ 12 at -O3 warns of falsely (-Wrestrict).
    std::string message = "`";
    message.append(key).append("` ").append(context);
    if (!node->is(NodeType::Integer)) {
      message.append(" must be a whole number, not ").append(type_name(node->type));
      reader.error(node->at, std::move(message));
      complete = false;
    } else if (node->integer < 0) {
      reader.error(node->at, std::move(message.append(" must not be negative")));
      complete = false;
    } else {
      out = static_cast<std::uint64_t>(node->integer);
      std::string at_key = "risk.";
      reader.locate(at_key.append(key), node->at);
    }
  };
  whole("draws", risk.draws);
  whole("seed", risk.seed);
  // A number of the wrong type has been said; its table is then not checked as terms.
  const auto wrong = [&](std::string_view key, const std::optional<double>& value) {
    return table->get(key) != nullptr && !value;
  };
  if (!complete || wrong("correlation", correlation) ||
      wrong("price_correlation", price_correlation) ||
      wrong("yield_correlation", yield_correlation) || !price_sd || !yield_sd)
    return;
  risk.price_sd = *price_sd;
  risk.yield_sd = *yield_sd;
  risk.correlation = correlation.value_or(0);
  risk.price_correlation = price_correlation.value_or(1);
  risk.yield_correlation = yield_correlation.value_or(1);
  tract.terms.risk = risk;
}

// A crop's own trigger is for a bonus worked crop by crop: anywhere else it would be
// silently unused. A check of the file alone: the options may replace its lease.
void check_crop_triggers(Reader& reader, const Tract& tract) {
  const std::optional<FlexibleLease>& flexible = tract.terms.flexible;
  if (flexible && flexible->per_crop) return;
  for (std::size_t i = 0; i < tract.terms.crops.size(); ++i)
    if (tract.terms.crops[i].flexible_trigger)
      reader.term_error({"crops." + std::to_string(i + 1) + ".flexible_trigger",
                         "flexible_trigger is used only by a flexible lease worked crop by crop "
                         "([lease.flexible] per_crop = true)"});
}

// The terms as a whole, through the one check that the command line's use too.
void check_terms(Reader& reader, const Node&, Tract& tract) {
  check_crop_triggers(reader, tract);
  const auto crops = static_cast<std::size_t>(tract.plan.crop_count);
  for (const TermProblem& problem : term_problems(tract.terms, crops))
    reader.term_error(problem);
}

// What the file says that it may not mean, once the crops and the assumptions are
// read: a crop whose name names a kind taken as other crops for want of `kind`, and
// labor hours other than the default of a kind that no crop has.
void note_doubtful(Reader& reader, const Node& file, Tract& tract) {
  const dialogue::FarmPlan& plan = tract.plan;
  const auto count = static_cast<std::size_t>(plan.crop_count);
  // The crops' tables in the plan's order, and the kinds their names name.
  std::vector<const Node*> tables;
  if (const Node* node = file.get("crops"); node != nullptr && node->is(NodeType::Array))
    for (const Node& element : node->items)
      if (element.is(NodeType::Table) && tables.size() < count) tables.push_back(&element);
  if (tables.size() != count) return;  // said as errors
  std::vector<std::optional<CropKind>> named(count);
  for (std::size_t i = 0; i < count; ++i) {
    const dialogue::Crop& crop = plan.crops[i];
    const Node& table = *tables[i];
    if (table.get("kind") != nullptr || crop.kind != CropKind::Other) continue;
    named[i] = named_kind(trimmed_crop_name(crop));
    if (!named[i]) continue;
    const std::string kind(crop_kind_key(*named[i]));
    reader.notice(table.get("name")->at, TractNoticeKind::CropKind,
                  "`name` in crop " + std::to_string(i + 1) + " is \"" +
                      shown(trimmed_crop_name(crop)) +
                      "\": without `kind` it is taken as other crops, not " + kind +
                      " (a name's first two letters give its kind); write kind = \"" + kind +
                      "\", or kind = \"other\" to keep it");
  }

  const Node* assumptions = file.get("assumptions");
  const Node* hours = assumptions != nullptr && assumptions->is(NodeType::Table)
                          ? assumptions->get("labor_hours_per_acre")
                          : nullptr;
  if (hours == nullptr || !hours->is(NodeType::Table)) return;
  const auto crops = std::span(plan.crops).first(count);
  const auto has_kind = [&](CropKind kind) {
    return std::any_of(crops.begin(), crops.end(), [&](const dialogue::Crop& crop) {
      // A kind whose hours are 0 takes those of other crops.
      return crop.kind == kind ||
             (kind == CropKind::Other && plan.labor_hours_per_acre[crop.kind] == 0);
    });
  };
  dialogue::FarmPlan defaults;
  defaults.set_defaults();
  for (const Entry& entry : hours->entries) {
    if (std::none_of(labor_hour_keys.begin(), labor_hour_keys.end(),
                     [&](const Key& known) { return known.name == entry.key; }))
      continue;  // said as an error
    const CropKind kind = kind_of_key(entry.key);
    // A file that writes every default, as --to-tract does, means nothing by them.
    if (plan.labor_hours_per_acre[kind] == defaults.labor_hours_per_acre[kind]) continue;
    std::string message = "`" + entry.key + "` in [assumptions.labor_hours_per_acre] is not used: ";
    if (kind == CropKind::Fallow) {
      if (plan.fallow_acres > 0) continue;
      message += "the tract has no fallow acres";
    } else {
      if (has_kind(kind)) continue;
      message += "no crop is of kind " + std::string(crop_kind_key(kind));
      for (std::size_t i = 0; i < count; ++i)
        if (named[i] == kind)
          message += "; " + shown(trimmed_crop_name(plan.crops[i])) +
                     " is taken as other crops: write kind = \"" + entry.key + "\" in crop " +
                     std::to_string(i + 1);
    }
    reader.notice(entry.key_at, TractNoticeKind::UnusedHours, std::move(message));
  }
}

// The top-level tables, in the order they are read; the terms' check and what the
// file may not mean after them all.
using TableReader = void (*)(Reader&, const Node&, Tract&);
constexpr std::array<TableReader, 10> table_readers{
    read_tract_table, read_crops,     read_machinery, read_hired_labor, read_assumptions,
    read_lease,       read_landowner, read_risk,      check_terms,      note_doubtful};

}  // namespace

std::span<const KnownTable> tract_format() {
  return known_tables;
}

TractReading read_tract(std::string_view file_name, std::string_view bytes) {
  TractReading reading;
  Scan scan = scan_tract(bytes, known_tables);
  if (!scan.refusals.empty()) {
    reading.errors = std::move(scan.refusals);
    return reading;
  }
  std::optional<Node> parsed = std::move(scan.document);
  if (!parsed) {
    ParsedTract toml = parse_tract(file_name, bytes, scan);
    if (toml.error) {
      // What people often write wrong, said plainly at the same place.
      TractError& error = *toml.error;
      if (std::optional<std::string> plain = plain_syntax_error(bytes, error.at, error.message))
        error.message = std::move(*plain);
      reading.errors.push_back(std::move(error));
      return reading;
    }
    parsed = std::move(toml.document);
  }
  Tract tract;
  tract.plan.set_defaults();
  tract.plan.begin_crop_list();
  Reader reader(reading.errors);
  const Node& file = *parsed;
  reader.unknown_keys(file, top_keys, "at the top level", "");
  for (const TableReader read : table_readers)
    read(reader, file, tract);
  // More acres in crops and fallow than in the tract; said only of a file otherwise
  // read, whose acres are all known.
  if (reading.errors.empty())
    if (std::optional<std::string> fault = acres_fault(tract.plan))
      reading.errors.push_back({tract.acres_at, *fault + ": raise `acres` in [tract] to at least " +
                                                    shortest_decimal(tract.plan.fallow_acres +
                                                                     tract.plan.planted_acres) +
                                                    ", or lower the crops' or the fallow acres"});
  tract.notices = reader.take_notices();
  std::stable_sort(tract.notices.begin(), tract.notices.end(),
                   [](const TractNotice& a, const TractNotice& b) {
                     return std::pair(a.at.line, a.at.column) < std::pair(b.at.line, b.at.column);
                   });

  std::stable_sort(reading.errors.begin(), reading.errors.end(),
                   [](const TractError& a, const TractError& b) {
                     return std::pair(a.at.line, a.at.column) < std::pair(b.at.line, b.at.column);
                   });
  // A file of many faults is told by its first, and how many more there are.
  if (reading.errors.size() > max_error_lines) {
    const std::size_t more = reading.errors.size() - max_error_lines;
    reading.errors.resize(max_error_lines + 1);
    reading.errors.back().message = "and " + std::to_string(more) + " more errors";
  }
  if (reading.errors.empty()) reading.tract = std::move(tract);
  return reading;
}

std::string error_line(std::string_view file_name, const TractError& error) {
  return shown_name(file_name) + ":" + std::to_string(error.at.line) + ":" +
         std::to_string(error.at.column) + ": error: " + error.message;
}

std::optional<std::string> acres_fault(const dialogue::FarmPlan& plan) {
  // The dialogue's own sum and test (float + float).
  const float sum = plan.fallow_acres + plan.planted_acres;
  if (!(plan.total_acres < sum)) return std::nullopt;
  return "the crops' acres (" + shortest_decimal(plan.planted_acres) + ") and the fallow acres (" +
         shortest_decimal(plan.fallow_acres) + ") add up to " + shortest_decimal(sum) +
         ", more than the tract's " + shortest_decimal(plan.total_acres);
}

std::optional<std::string> name_fault(std::string_view text, std::size_t longest) {
  if (text.empty()) return "must not be empty";
  if (text.size() > longest)
    return "is " + std::to_string(text.size()) + " bytes long, more than " +
           std::to_string(longest);
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Utf8Character> character = utf8_character(text.substr(i));
    if (!character) return "is not valid UTF-8";
    const char32_t code = character->code;
    if (code < 0x20 || (code >= 0x7f && code <= 0x9f)) {
      constexpr char hex[] = "0123456789ABCDEF";
      std::string u = "U+00";
      u += hex[(code >> 4) & 0xf];
      u += hex[code & 0xf];
      return "holds a control character (" + u + ") at byte " + std::to_string(i + 1);
    }
    i += character->length;
  }
  return std::nullopt;
}

void name_analysis(const Tract& tract, TractAnalysis& analysis) {
  analysis.name = tract.name;
  analysis.operator_name = tract.operator_name;
  analysis.landowner = tract.landowner;
  analysis.location = tract.location;
  analysis.from_tract_file = true;
}

}  // namespace acrewise::whatif::inputs
