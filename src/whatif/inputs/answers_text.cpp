#include "whatif/inputs/answers_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "answers/ask_values.hpp"
#include "answers/limits.hpp"
#include "answers/reply_line.hpp"
#include "dialogue/answer_limits.hpp"
#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/number_text.hpp"

namespace acrewise::whatif::inputs {
namespace {

namespace limits = dialogue::answer_limits;
using dialogue::CropKind;

// What the dialogue's reader makes of `text`: it sums digit by digit in single
// precision, so the nearest decimal does not always give the value back.
std::optional<float> read_back(std::string_view text) {
  // The reply line has a fixed width, so a longer text would be copied past its end. An empty text
  // is no number.
  if (text.empty() || text.size() > static_cast<std::size_t>(answers::reply_columns))
    return std::nullopt;
  answers::ReplyLine line;
  // Blanks fill the rest of the line, as after a short typed answer, so the parser finds a
  // separator behind the last digit.
  line.fill(' ');
  std::copy(text.begin(), text.end(), line.begin());
  int column = 1;
  const answers::ParsedNumber parsed = answers::parse_number(line, column);
  // Columns count from 1: after "2.41" the parser must stand at column 5. Anywhere else it stopped
  // early or ran on, and its value is not that of the whole text.
  if (column != static_cast<int>(text.size()) + 1) return std::nullopt;
  return parsed.value;
}

// Compares the bits, not the values: 0 and -0 differ here though `==` calls them equal, and a NaN
// matches itself.
bool same(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// `digits` with a point before its last `decimals` digits.
std::string with_point(std::uint64_t digits, int decimals) {
  const std::string all = std::to_string(digits);
  if (decimals == 0) return all;
  const auto places = static_cast<std::size_t>(decimals);
  // Zeros before the digits where there are no more of them than places.
  std::string text(all.size() <= places ? places + 1 - all.size() : 0, '0');
  text += all;
  const std::size_t point = text.size() - places;
  return text.substr(0, point) + '.' + text.substr(point);
}

// A text that the dialogue reads as exactly `value`: the shortest decimal when it does,
// else the decimals nearest to the value with more and more places.
std::optional<std::string> typed(float value) {
  // No text is sought for a negative value; the caller turns the empty result into a refusal.
  if (value < 0) return std::nullopt;
  const std::string shortest = shortest_decimal(value);
  if (const auto back = read_back(shortest); back && same(*back, value)) return shortest;
  // With each added place the candidates lie ten times closer together, so a value that the parser
  // misses at two places may be met at three or more. 2.41 is tried as 241 hundredths, then as
  // 2410 thousandths, each with up to 60 neighbours on both sides.
  for (int decimals = 0; decimals <= 12; ++decimals) {
    const double scaled = std::round(static_cast<double>(value) * std::pow(10.0, decimals));
    // Keeps the conversion to 64 bits in range, and more places would only make the number larger.
    if (scaled > 1e17) break;
    // Outward from the nearest: the first that reads back has the fewest digits there.
    for (int away = 0; away <= 60; ++away) {
      // The lower neighbour goes first. At distance 0 both steps are the same text, read twice
      // without harm.
      for (const double step : {static_cast<double>(-away), static_cast<double>(away)}) {
        // Near zero the lower neighbours would be negative, which the unsigned conversion cannot
        // hold.
        if (scaled + step < 0) continue;
        const std::string text = with_point(static_cast<std::uint64_t>(scaled + step), decimals);
        if (const auto back = read_back(text); back && same(*back, value)) return text;
      }
    }
  }
  return std::nullopt;
}

// The answer file under construction and the reasons against it. Methods add to either in any
// order; `done` decides which of the two is handed out.
class Lines {
 public:
  void line(std::string_view text) { out_ += std::string(text) + "\n"; }
  void refuse(std::string reason) { reasons_.push_back(std::move(reason)); }

  // The text of each value within the limits of its question; a refusal otherwise.
  template <std::size_t Count>
  std::optional<std::string> values(const std::array<float, Count>& numbers,
                                    const limits::Range<Count>& range,
                                    const std::array<std::string_view, Count>& names,
                                    std::string_view context) {
    std::string text;
    bool said = true;
    for (std::size_t k = 0; k < Count; ++k) {
      std::string named = "`";
      named += names[k];
      named += "` ";
      named += context;
      // The limits come before the search for a text, so a value out of range gets this reason
      // alone and not a second one about its decimals.
      if (!answers::within_limits(range.lower[k], numbers[k], range.upper[k])) {
        refuse(named + " is " + shortest_decimal(numbers[k]) + ", outside the dialogue's limits " +
               shortest_decimal(range.lower[k]) + " to " + shortest_decimal(range.upper[k]));
        said = false;
        // Goes on to the next number instead of returning: a line with two bad values yields two
        // reasons.
        continue;
      }
      const auto number = typed(numbers[k]);
      if (!number) {
        refuse(named + " is " + shortest_decimal(numbers[k]) +
               ", which no decimal typed to the dialogue gives exactly");
        said = false;
        continue;
      }
      if (!text.empty()) text += ' ';
      text += *number;
    }
    // A line short of a number would shift the later ones to the wrong question, so one refusal
    // withholds the whole line.
    if (!said) return std::nullopt;
    return text;
  }

  template <std::size_t Count>
  void answer(const std::array<float, Count>& numbers, const limits::Range<Count>& range,
              const std::array<std::string_view, Count>& names, std::string_view context) {
    if (const auto text = values(numbers, range, names, context)) line(*text);
  }

  // Ends the collection: both members are moved out, so the object is not to be used afterwards.
  // With any reason the text is empty, because lines may have been left out of it.
  Conversion done() {
    if (!reasons_.empty()) out_.clear();
    // A crop standing in at its position is said twice, and so are its numbers' faults.
    std::vector<std::string> once;
    // Keeps the first occurrence of each reason and thereby the order of the questions. Comparing
    // is done before the move, while `reason` still holds its text.
    for (std::string& reason : reasons_)
      if (std::find(once.begin(), once.end(), reason) == once.end())
        once.push_back(std::move(reason));
    reasons_ = std::move(once);
    return {std::move(out_), std::move(reasons_)};
  }

 private:
  std::string out_;
  std::vector<std::string> reasons_;
};

bool in_wheat_program(CropKind kind) {
  return kind == CropKind::Wheat;
}
bool in_feed_grain_program(CropKind kind) {
  return kind == CropKind::Oats || kind == CropKind::Barley || kind == CropKind::Corn;
}

// A crop of a kind that question 4 does not ask (or wheat, of which it asks no
// diversion acres) whose position still holds farm program answers: the dialogue keeps
// those of the crop that stood there before. The answer file enters a corn crop there
// first, answers question 4 for it, and enters the crop itself by changing question 3.
bool keeps_earlier_answers(const dialogue::Crop& crop) {
  // These kinds are asked for both yield and diversion acres, so whatever they hold can be typed
  // directly. The test must come first, or every corn crop with a program yield would count as a
  // leftover.
  if (in_feed_grain_program(crop.kind)) return false;
  if (in_wheat_program(crop.kind)) return crop.diversion_acres != 0;
  return crop.ascs_yield != 0 || crop.diversion_acres != 0;
}
constexpr std::string_view stand_in_name = "CORN";

// The crop's line, `stand_in` in place of its name when given; none where it cannot be
// said (the reasons are given).
std::optional<std::string> crop_line(Lines& out, const dialogue::Crop& crop, std::size_t number,
                                     std::optional<std::string_view> stand_in = std::nullopt) {
  const std::string context = "in crop " + std::to_string(number);
  const auto numbers =
      out.values<4>({crop.acres, crop.yield_per_acre, crop.sale_price, crop.cash_cost_per_acre},
                    limits::crop_line, {"acres", "yield", "price", "cash_costs"}, context);
  if (stand_in) {
    if (!numbers) return std::nullopt;
    return *numbers + " " + std::string(*stand_in);
  }

  const std::string_view whole = crop.whole_name();
  const std::size_t typed_length = limits::crop_name_typed;
  // `substr` throws when its start lies beyond the end, so `whole_name` must give at least
  // `typed_length` bytes, padding included.
  const std::string_view rest = whole.substr(typed_length);
  std::string_view name = whole.substr(0, typed_length);
  // Drops the padding. For a name of blanks only, the search gives `npos`, which plus 1 wraps to 0
  // and leaves the name empty.
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  bool name_said = true;
  // Padding beyond the typed length is harmless; anything else there would be lost. "HARD RED
  // SPRING WHEAT" has its last T as byte 21 and is refused.
  if (rest.find_first_not_of(' ') != std::string_view::npos) {
    const std::string_view text = whole.substr(0, whole.find_last_not_of(' ') + 1);
    out.refuse("`name` " + context + " is " + std::to_string(text.size()) +
               " bytes long: the dialogue takes " + std::to_string(typed_length));
    name_said = false;
  } else if (!name.empty() && answers::is_separator(name[0])) {
    out.refuse("`name` " + context + " begins with a blank or a comma, which the dialogue skips");
    name_said = false;
  } else if (std::any_of(name.begin(), name.end(), [](char c) {
               // The cast keeps bytes from 0x80 up, negative where `char` is signed, from passing
               // as control characters.
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
             })) {
    out.refuse("`name` " + context + " holds a control character, which an answer line cannot");
    name_said = false;
  }
  // The kind cannot be typed; it follows from the name. This refusal and the next leave the
  // returned line intact, since `done` discards the text anyway.
  if (crop.kind != dialogue::crop_kind_from_name(crop.name))
    out.refuse("`kind` " + context + " is " + std::string(crop_kind_key(crop.kind)) +
               ", but the dialogue gives the name the kind " +
               std::string(crop_kind_key(dialogue::crop_kind_from_name(crop.name))));
  if (crop.payments != 0)
    out.refuse("`payments` " + context + " is " + shortest_decimal(crop.payments) +
               ": the dialogue knows no other payments");
  if (!numbers || !name_said) return std::nullopt;
  std::string text = *numbers;
  // A crop without a name is said by its four numbers alone, with no blank after them.
  if (!name.empty()) {
    text += ' ';
    text += name;
  }
  return text;
}

// No text means that `crop_line` has already given its reasons. Numbers that each fit the line may
// still be too long together with a name, so the length is checked on the joined line.
void line_of_crop(Lines& out, const std::optional<std::string>& text, std::size_t number) {
  if (!text) return;
  if (text->size() > static_cast<std::size_t>(answers::reply_columns)) {
    out.refuse("crop " + std::to_string(number) + " needs a line of " +
               std::to_string(text->size()) + " characters: the dialogue reads 80");
    return;
  }
  out.line(*text);
}

void farm_program(Lines& out, const dialogue::Crop& crop, std::size_t number) {
  const std::string context = "in crop " + std::to_string(number);
  // The leftover test precedes the wheat test on purpose: wheat with diversion acres was entered
  // as corn, so it must answer with two numbers, not one.
  if (keeps_earlier_answers(crop) || in_feed_grain_program(crop.kind)) {
    out.answer<2>({crop.ascs_yield, crop.diversion_acres}, limits::feed_grain_program,
                  {"program_yield", "diversion_acres"}, context);
  } else if (in_wheat_program(crop.kind)) {
    out.answer<1>({crop.ascs_yield}, limits::wheat_program, {"program_yield"}, context);
  }
}

// Question 6 keeps a typed number from 1 up as it is and takes one below 1 as a
// fraction, so a rate below 1 percent, or above the limit of 25, is typed as a fraction.
void interest_rate(Lines& out, float rate) {
  // Zero goes through unchanged, for as a fraction it is still zero. Negative rates, rates from
  // 100 up and a NaN match neither branch and reach the refusal.
  const std::string named = "`interest_rate` in [tract]";
  if (rate == 0 || (rate >= 1 && rate <= limits::interest_rate.upper[0])) {
    out.answer<1>({rate}, limits::interest_rate, {"interest_rate"}, "in [tract]");
    return;
  }
  if (rate > 0 && rate < 100) {
    // Division and the later multiplication each round, so the quotient may miss the rate by one
    // step; its two neighbours are tried as well. A rate of 50 goes in as 0.5, while for 30 none
    // of the three candidates passes.
    const float fraction = rate / 100.0f;
    for (const float candidate :
         {fraction, std::nextafter(fraction, 0.0f), std::nextafter(fraction, 1.0f)}) {
      const auto text = typed(candidate);
      if (text && candidate < 1 && same(limits::stored_interest_rate(candidate), rate)) {
        out.line(*text);
        return;
      }
    }
  }
  out.refuse(named + " is " + shortest_decimal(rate) +
             ", which the dialogue cannot store: it takes 1 to 25 as typed and a fraction below "
             "1 times 100");
}

template <std::size_t Count>
void kind_values(Lines& out, const dialogue::KindTable& values, const dialogue::KindTable& defaults,
                 const std::array<CropKind, Count>& kinds, const limits::Range<2>& range,
                 std::string_view question, std::string_view table) {
  bool asked = false;
  for (std::size_t k = 0; k < Count; ++k) {
    // The question is opened only at the first kind that differs, and closed with STOP only if it
    // was opened. A table equal to the defaults therefore adds no line.
    if (same(values[kinds[k]], defaults[kinds[k]])) continue;
    if (!asked) out.line(question);
    asked = true;
    // A kind is named by its place in the question's list, counted from 1, so the order of `kinds`
    // must be that of the question.
    out.answer<2>({static_cast<float>(k + 1), values[kinds[k]]}, range,
                  {"number", crop_kind_key(kinds[k])}, table);
  }
  if (asked) out.line("STOP");
}

}  // namespace

Conversion answers_text(const Tract& tract) {
  const dialogue::FarmPlan& plan = tract.plan;
  dialogue::FarmPlan defaults;
  defaults.set_defaults();
  Lines out;
  out.line("N");  // no description
  out.answer<1>({plan.total_acres}, limits::total_acres, {"acres"}, "in [tract]");
  out.answer<1>({plan.fallow_acres}, limits::fallow_acres, {"fallow_acres"}, "in [tract]");
  const auto count = static_cast<std::size_t>(plan.crop_count);
  const auto crops = std::span(plan.crops).first(count);
  const bool stand_ins = std::any_of(crops.begin(), crops.end(), keeps_earlier_answers);
  const bool acres_over = plan.total_acres < plan.fallow_acres + plan.planted_acres;
  std::vector<std::optional<std::string>> lines;
  for (std::size_t i = 0; i < count; ++i)
    lines.push_back(crop_line(out, crops[i], i + 1));
  for (std::size_t i = 0; i < count; ++i) {
    if (keeps_earlier_answers(crops[i])) {
      line_of_crop(out, crop_line(out, crops[i], i + 1, stand_in_name), i + 1);
    } else {
      line_of_crop(out, lines[i], i + 1);
    }
  }
  out.line("STOP");
  if (acres_over) out.line("Y");  // it is correct
  for (std::size_t i = 0; i < count; ++i)
    farm_program(out, crops[i], i + 1);

  if (plan.machinery_cost == 0 && plan.hired_labor_hours == 0 && plan.hired_labor_wage == 0) {
    out.line("N");
  } else {
    out.line("Y");
    out.answer<1>({plan.machinery_cost}, limits::machinery_amount, {"added_cost"},
                  "in [machinery]");
    out.answer<2>({plan.hired_labor_hours, plan.hired_labor_wage}, limits::hired_labor,
                  {"hours", "wage"}, "in [hired_labor]");
  }
  interest_rate(out, plan.interest_rate);

  const bool rate_changed = !same(plan.operator_labor_rate, defaults.operator_labor_rate);
  const bool fallow_changed = !same(plan.fallow_cost_per_acre, defaults.fallow_cost_per_acre);
  const bool fixed_changed =
      !same(plan.machinery_fixed_cost_pct, defaults.machinery_fixed_cost_pct);
  const bool hours_changed =
      plan.labor_hours_per_acre.values != defaults.labor_hours_per_acre.values;
  const bool rates_changed = plan.deficiency_rate.values != defaults.deficiency_rate.values;
  if (stand_ins || rate_changed || fallow_changed || fixed_changed || hours_changed ||
      rates_changed) {
    out.line("CHANGE");
    if (stand_ins) {
      // The crops themselves; in change mode question 4 is not asked again.
      out.line("3");
      for (std::size_t i = 0; i < count; ++i)
        line_of_crop(out, lines[i], i + 1);
      out.line("STOP");
      if (acres_over) out.line("Y");
    }
    if (rate_changed) {
      out.line("7");
      out.answer<1>({plan.operator_labor_rate}, limits::operator_labor_rate,
                    {"operator_labor_rate"}, "in [assumptions]");
    }
    if (fallow_changed) {
      out.line("8");
      out.answer<1>({plan.fallow_cost_per_acre}, limits::fallow_cost, {"fallow_cost_per_acre"},
                    "in [assumptions]");
    }
    if (fixed_changed) {
      out.line("9");
      out.answer<1>({plan.machinery_fixed_cost_pct}, limits::machinery_fixed_cost,
                    {"machinery_fixed_cost_pct"}, "in [assumptions]");
    }
    kind_values(out, plan.labor_hours_per_acre, defaults.labor_hours_per_acre,
                limits::labor_hours_kinds, limits::labor_hours, "10",
                "in [assumptions.labor_hours_per_acre]");
    kind_values(out, plan.deficiency_rate, defaults.deficiency_rate, limits::deficiency_kinds,
                limits::deficiency_rate, "11", "in [assumptions.deficiency_rate]");
    out.line("STOP");  // leaves the change menu with a computation
  }
  // At the command menu: the short report, which shows the bid, then the end.
  out.line("RUN");
  out.line("SHORT");
  out.line("STOP");
  return out.done();
}

}  // namespace acrewise::whatif::inputs
