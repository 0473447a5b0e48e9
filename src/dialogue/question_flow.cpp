#include "dialogue/question_flow.hpp"

#include <cmath>
#include <cstddef>
#include <string_view>

#include "answers/ask_values.hpp"
#include "answers/menu_word.hpp"
#include "answers/yes_no.hpp"
#include "dialogue/analysis_report.hpp"
#include "dialogue/answer_limits.hpp"
#include "dialogue/numeric_question.hpp"
#include "dialogue/question_texts.hpp"
#include "dialogue/report_texts.hpp"
#include "dialogue/run_dialogue.hpp"
#include "dialogue/summary_listing.hpp"

namespace acrewise::dialogue {
namespace {

namespace limits = answer_limits;
using answers::ReplyCode;
using answers::YesNoReply;

// What an accepted answer leads to, in the first pass and in change mode.

// In change mode an answered question returns to the change menu.
Step after_answer(const Dialogue& d, State next_in_first_pass) {
  return {d.change_mode == 1 ? State::ChangeMenu : next_in_first_pass};
}

float acreage_sum(const FarmPlan& plan) {
  return plan.fallow_acres + plan.planted_acres;
}

// Questions 1 and 2 in change mode tell when the acres no longer add up; nothing is
// asked.
Step after_acreage_answer(Dialogue& d, State next_in_first_pass) {
  if (d.change_mode == 1 && d.plan.total_acres < acreage_sum(d.plan))
    write_format(d.console, fmt_acreage_notice, acreage_sum(d.plan), d.plan.total_acres);
  return after_answer(d, next_in_first_pass);
}

// The start of the run and the restart point.

Step ask_description_offer(Dialogue& d) {
  write_format(d.console, fmt_offer);
  switch (answers::ask_yes_no(d.console, YesNoReply::Help, d.answers_observer)) {
    case YesNoReply::Yes:
      write_format(d.console, fmt_description_value);
      write_format(d.console, fmt_description_rent);
      if (answers::pause_for_enter(d.console, d.answers_observer) ==
          answers::PauseOutcome::EndOfInput)
        return {State::PauseEnded};
      write_format(d.console, fmt_description_rates);
      write_format(d.console, fmt_credits);
      write_format(d.console, fmt_contact);
      return {State::RestartPoint};
    case YesNoReply::No:
      return {State::RestartPoint};
    case YesNoReply::Stop:
      return {State::End};
    case YesNoReply::Help:  // with the limit Help, every other answer arrives as Help
    case YesNoReply::Repeat:
    case YesNoReply::Restart:
    case YesNoReply::Back:
    case YesNoReply::Run:
    case YesNoReply::Options:
      return {State::DescriptionOffer};
  }
  return {State::DescriptionOffer};
}

// Every RESTART comes here; the title and the description offer are not repeated.
Step enter_restart_point(Dialogue& d) {
  write_format(d.console, fmt_banner);
  d.change_mode = 0;
  d.plan.set_defaults();
  return {State::TotalAcres};
}

// Questions 1 and 2.

Step accept_total_acres(Dialogue& d, const Numbers<1>& n) {
  d.plan.total_acres = n[0];
  return after_acreage_answer(d, State::FallowAcres);
}
constexpr auto total_acres = question(NumericQuestion<1>{
    .text = fmt_q1,
    .help = fmt_q1_help,
    .lower = limits::total_acres.lower,
    .upper = limits::total_acres.upper,
    .option_mask = offer_repeat_and_back,
    .on_accepted = accept_total_acres,
    .on_stop = State::End,
    .on_back = State::TotalAcres,
});

Step accept_fallow_acres(Dialogue& d, const Numbers<1>& n) {
  d.plan.fallow_acres = n[0];
  return after_acreage_answer(d, State::CropList);
}
constexpr auto fallow_acres = question(NumericQuestion<1>{
    .text = fmt_q2,
    .help = fmt_q2_help,
    .lower = limits::fallow_acres.lower,
    .upper = limits::fallow_acres.upper,
    .option_mask = offer_repeat_and_back,
    .on_accepted = accept_fallow_acres,
    .on_stop = State::End,
    .on_back = State::TotalAcres,
});

// Question 3, the crop list: one crop line after the other, without the question
// text again, until STOP closes the list. Entering it from its start (Ask, Help)
// empties the list; Resume reads the next line.

// Acres, yield per acre, price, cash costs per acre; then the name.
constexpr Numbers<4> crop_line_lower = limits::crop_line.lower;
constexpr Numbers<4> crop_line_upper = limits::crop_line.upper;
constexpr std::size_t crop_name_typed = limits::crop_name_typed;

Step close_crop_list(Dialogue& d) {
  if (d.plan.crop_count == 0) write_format(d.console, fmt_no_crops);  // and carry on
  if (d.plan.total_acres < acreage_sum(d.plan)) return {State::AcreageConfirmation};
  return after_answer(d, State::FarmPrograms);
}

Step ask_crop_list(Dialogue& d, Entry entry) {
  if (entry != Entry::Resume) {
    if (entry == Entry::Help) write_format(d.console, fmt_q3_help);
    write_format(d.console, fmt_q3);
    d.plan.begin_crop_list();
  }
  Numbers<4> line{};
  const ReplyCode reply =
      answers::ask_values(d.console, 4, crop_line_lower, line, crop_line_upper, crop_name_typed,
                          std::span<char>(d.name_text.data(), crop_name_typed),
                          offer_repeat_and_back, d.answers_observer);
  const Step next_line{State::CropList, Entry::Resume};
  switch (reply) {
    case ReplyCode::Accepted:
      // The table holds 20 crops: a further line is refused, not stored.
      if (static_cast<std::size_t>(d.plan.crop_count) == max_crops) {
        write_format(d.console, fmt_crop_table_full);
      } else {
        d.plan.add_crop(line[0], line[1], line[2], line[3], d.name_text);
      }
      return next_line;
    case ReplyCode::Help:
      return {State::CropList, Entry::Help};  // the list starts over
    case ReplyCode::EmptyLine:
      return next_line;  // the list is kept
    case ReplyCode::Stop:
      return close_crop_list(d);
    case ReplyCode::Repeat:
      return {State::CropList};  // the list starts over
    case ReplyCode::Restart:
      return {State::RestartPoint};
    case ReplyCode::Back:
      return {State::FallowAcres};
    case ReplyCode::Help2:  // offered nowhere
    case ReplyCode::Run:
      return next_line;
  }
  return next_line;
}

// After the crop list, when the crops and the fallow exceed the total acres.
Step confirm_acreage(Dialogue& d) {
  write_format(d.console, fmt_acreage_confirmation, acreage_sum(d.plan), d.plan.total_acres);
  switch (answers::ask_yes_no(d.console, YesNoReply::Help, d.answers_observer)) {
    case YesNoReply::Yes:
      return after_answer(d, State::FarmPrograms);
    case YesNoReply::No:
      return {State::TotalAcres};
    case YesNoReply::Stop:
      return {State::End};
    case YesNoReply::Help:  // with the limit Help, every other answer arrives as Help
    case YesNoReply::Repeat:
    case YesNoReply::Restart:
    case YesNoReply::Back:
    case YesNoReply::Run:
    case YesNoReply::Options:
      return {State::AcreageConfirmation};
  }
  return {State::AcreageConfirmation};
}

// Question 4: one question per wheat or feed grain crop, in the order of entry. Ask
// starts at the first crop; Resume (and Help) stay at the crop at hand.

bool in_farm_program(CropKind kind) {
  switch (kind) {
    case CropKind::Wheat:
    case CropKind::Oats:
    case CropKind::Barley:
    case CropKind::Corn:
      return true;
    case CropKind::Sunflowers:
    case CropKind::Flax:
    case CropKind::Soybeans:
    case CropKind::Other:
    case CropKind::Fallow:
      return false;
  }
  return false;
}

Crop& crop_at_hand(Dialogue& d) {
  return d.plan.crops[static_cast<std::size_t>(d.crop_at_hand)];
}

Step next_farm_program(Dialogue& d) {
  d.farm_program_asked = true;
  ++d.crop_at_hand;
  return {State::FarmPrograms, Entry::Resume};
}

Step accept_wheat_program(Dialogue& d, const Numbers<1>& n) {
  crop_at_hand(d).ascs_yield = n[0];
  return next_farm_program(d);
}
constexpr auto wheat_program = question(NumericQuestion<1>{
    .text = fmt_wheat,
    .help = fmt_wheat_help,
    .lower = limits::wheat_program.lower,
    .upper = limits::wheat_program.upper,
    .option_mask = offer_repeat_and_back,
    .on_accepted = accept_wheat_program,
    .on_stop = State::End,
    .on_back = State::CropList,
});

Step accept_feed_grain_program(Dialogue& d, const Numbers<2>& n) {
  crop_at_hand(d).ascs_yield = n[0];
  crop_at_hand(d).diversion_acres = n[1];
  return next_farm_program(d);
}
// Its texts show the crop's name (A8 and A6 take its first characters).
constexpr auto feed_grain_program = question(NumericQuestion<2, std::string_view>{
    .text = fmt_feed_grain,
    .help = fmt_feed_grain_help,
    .lower = limits::feed_grain_program.lower,
    .upper = limits::feed_grain_program.upper,
    .option_mask = offer_repeat_and_back,
    .on_accepted = accept_feed_grain_program,
    .on_stop = State::End,
    .on_back = State::CropList,
});

Step ask_farm_programs(Dialogue& d, Entry entry) {
  if (entry == Entry::Ask) {
    d.farm_program_asked = false;
    d.crop_at_hand = 0;
  }
  while (d.crop_at_hand < d.plan.crop_count && !in_farm_program(crop_at_hand(d).kind))
    ++d.crop_at_hand;
  if (d.crop_at_hand == d.plan.crop_count) {
    if (d.change_mode == 1 && d.farm_program_asked) {
      write_format(d.console, fmt_diversion_notice);
      return {State::ChangeMenu};
    }
    // Also in change mode when no crop had a question: question 5 then returns to
    // the change menu.
    return {State::MachineryOrLabor};
  }
  const Step same_crop{State::FarmPrograms, Entry::Resume};
  const Crop& crop = crop_at_hand(d);
  if (crop.kind == CropKind::Wheat) return ask_numeric(d, wheat_program, same_crop, entry);
  return ask_numeric(d, feed_grain_program, same_crop, entry, crop.whole_name());
}

// Question 5: the yes/no question, which first sets its three answers to 0 (not on
// Resume), then on Y the machinery amount and the hired labor.

Step ask_machinery_or_labor(Dialogue& d, Entry entry) {
  if (entry == Entry::Ask) {
    d.plan.machinery_cost = 0;
    d.plan.hired_labor_hours = 0;
    d.plan.hired_labor_wage = 0;
  }
  write_format(d.console, fmt_q5);
  switch (answers::ask_yes_no(d.console, YesNoReply::Run, d.answers_observer)) {
    case YesNoReply::Yes:
      return {State::MachineryAmount};
    case YesNoReply::No:
      return after_answer(d, State::InterestRate);
    case YesNoReply::Stop:
      return {State::End};
    case YesNoReply::Restart:
      return {State::RestartPoint};
    case YesNoReply::Back:
      return {State::FarmPrograms};
    case YesNoReply::Help:  // the question has no help text
    case YesNoReply::Repeat:
    case YesNoReply::Run:  // with the limit Run, every other answer arrives as Run
    case YesNoReply::Options:
      return {State::MachineryOrLabor, Entry::Resume};
  }
  return {State::MachineryOrLabor, Entry::Resume};
}

Step accept_machinery_amount(Dialogue& d, const Numbers<1>& n) {
  d.plan.machinery_cost = n[0];
  return {State::HiredLabor};
}
constexpr auto machinery_amount = question(NumericQuestion<1>{
    .text = fmt_q5_machinery,
    .help = fmt_q5_machinery_help,
    .lower = limits::machinery_amount.lower,
    .upper = limits::machinery_amount.upper,
    .option_mask = offer_repeat_and_back,
    .on_accepted = accept_machinery_amount,
    .on_stop = State::End,
    .on_back = State::MachineryOrLabor,  // which sets the three answers to 0 again
});

Step accept_hired_labor(Dialogue& d, const Numbers<2>& n) {
  d.plan.hired_labor_hours = n[0];
  d.plan.hired_labor_wage = n[1];
  return after_answer(d, State::InterestRate);
}
constexpr auto hired_labor = question(NumericQuestion<2>{
    .text = fmt_q5_labor,
    .help = fmt_q5_labor_help,
    .lower = limits::hired_labor.lower,
    .upper = limits::hired_labor.upper,
    .option_mask = offer_repeat_and_back,
    .on_accepted = accept_hired_labor,
    .on_stop = State::End,
    .on_back = State::MachineryAmount,
});

// Question 6, and the computation that ends the first pass.

Step accept_interest_rate(Dialogue& d, const Numbers<1>& n) {
  d.plan.interest_rate = limits::stored_interest_rate(n[0]);
  return after_answer(d, State::Computation);
}
constexpr auto interest_rate = question(NumericQuestion<1>{
    .text = fmt_q6,
    .help = fmt_q6_help,
    .lower = limits::interest_rate.lower,
    .upper = limits::interest_rate.upper,
    .option_mask = offer_repeat_and_back,
    .on_accepted = accept_interest_rate,
    .on_stop = State::End,
    .on_back = State::MachineryOrLabor,  // which sets the three answers to 0 again
});

Step compute(Dialogue& d) {
  compute_rent_bid(d.plan, d.result);
  if (d.observer != nullptr) d.observer->computed(d.plan, d.result);
  return {State::CommandMenu};
}

// The command menu and the report choice of RUN. A menu word's position in its table
// is the code that ask_menu_word hands back; one past the last is "no word".

enum class Command : std::int16_t { List = 1, Change, Run, Restart, Stop, Help, NoWord };
// Compared on their first two letters.
constexpr std::string_view command_words = "LI      CH      RU      RE      ST      HE      ";
static_assert(command_words.size() ==
              answers::menu_word_size * (static_cast<std::size_t>(Command::NoWord) - 1));

Step ask_command(Dialogue& d, Entry entry) {
  if (entry == Entry::Help) write_format(d.console, fmt_command_help);
  write_format(d.console, fmt_command_menu);
  switch (static_cast<Command>(
      answers::ask_menu_word(d.console, 6, command_words, -2, d.answers_observer))) {
    case Command::List:
      if (write_summary_listing(d.console, d.plan, d.answers_observer) ==
          ListingOutcome::PauseEnded)
        return {State::PauseEnded};
      return {State::CommandMenu};
    case Command::Change:
      return {State::ChangeMenu};
    case Command::Run:
      return {State::ReportChoice};
    case Command::Restart:
      return {State::RestartPoint};
    case Command::Stop:
      return {State::End};
    case Command::Help:
      return {State::CommandMenu, Entry::Help};
    case Command::NoWord:
      return {State::CommandMenu};
  }
  return {State::CommandMenu};
}

enum class ReportForm : std::int16_t { Long = 1, Short, NoWord };
// Compared on their first letter.
constexpr std::string_view report_words = "L       S       ";
static_assert(report_words.size() ==
              answers::menu_word_size * (static_cast<std::size_t>(ReportForm::NoWord) - 1));

// RUN reports the most recent computation; it computes nothing.
Step ask_report_form(Dialogue& d) {
  write_format(d.console, fmt_report_choice);
  switch (static_cast<ReportForm>(
      answers::ask_menu_word(d.console, 2, report_words, -1, d.answers_observer))) {
    case ReportForm::Long:
      write_long_report(d.console, d.result);
      return {State::CommandMenu};
    case ReportForm::Short:
      write_short_report(d.console, d.result);
      return {State::CommandMenu};
    case ReportForm::NoWord:
      return {State::ReportChoice};
  }
  return {State::ReportChoice};
}

// The change menu and questions 7 to 11. Entering the change menu sets change mode.

constexpr State changed_questions[11] = {
    State::TotalAcres,         State::FallowAcres,  State::CropList,          State::FarmPrograms,
    State::MachineryOrLabor,   State::InterestRate, State::OperatorLaborRate, State::FallowCost,
    State::MachineryFixedCost, State::LaborHours,   State::DeficiencyRate,
};

Step pick_question(Dialogue&, const Numbers<1>& n) {
  // Exact equality: a number such as 2.5 picks no question and the menu asks again.
  for (std::size_t number = 1; number <= std::size(changed_questions); ++number) {
    if (n[0] == static_cast<float>(number)) return {changed_questions[number - 1]};
  }
  return {State::ChangeMenu};
}
constexpr auto change_menu = question(NumericQuestion<1>{
    .text = fmt_change_menu,
    .help = fmt_change_help_1,
    .more_help = console::CheckedFormat<>(fmt_change_help_2),
    .lower = limits::change_menu.lower,
    .upper = limits::change_menu.upper,
    .option_mask = offer_repeat_and_back,
    .on_accepted = pick_question,
    .on_stop = State::Computation,  // then the command menu
    .on_back = State::CommandMenu,  // without a computation
});

Step ask_change_menu(Dialogue& d, Entry entry) {
  d.change_mode = 1;
  return ask_numeric(d, change_menu, {State::ChangeMenu}, entry);
}

Step accept_operator_labor_rate(Dialogue& d, const Numbers<1>& n) {
  d.plan.operator_labor_rate = n[0];
  return {State::ChangeMenu};
}
constexpr auto operator_labor_rate = question(NumericQuestion<1>{
    .text = fmt_q7,
    .help = fmt_q7_help,
    .lower = limits::operator_labor_rate.lower,
    .upper = limits::operator_labor_rate.upper,
    .option_mask = offer_repeat_and_back,
    .on_accepted = accept_operator_labor_rate,
    .on_stop = State::End,
    .on_back = State::ChangeMenu,
});

Step accept_fallow_cost(Dialogue& d, const Numbers<1>& n) {
  d.plan.fallow_cost_per_acre = n[0];
  return {State::ChangeMenu};
}
constexpr auto fallow_cost = question(NumericQuestion<1>{
    .text = fmt_q8,
    .help = fmt_q8_help,
    .lower = limits::fallow_cost.lower,
    .upper = limits::fallow_cost.upper,
    .option_mask = offer_repeat,
    .on_accepted = accept_fallow_cost,
    .on_stop = State::ChangeMenu,
});

Step accept_machinery_fixed_cost(Dialogue& d, const Numbers<1>& n) {
  d.plan.machinery_fixed_cost_pct = n[0];
  return {State::ChangeMenu};
}
constexpr auto machinery_fixed_cost = question(NumericQuestion<1>{
    .text = fmt_q9,
    .help = fmt_q9_help,
    .lower = limits::machinery_fixed_cost.lower,
    .upper = limits::machinery_fixed_cost.upper,
    .option_mask = offer_repeat,
    .on_accepted = accept_machinery_fixed_cost,
    .on_stop = State::ChangeMenu,
});

Step accept_labor_hours(Dialogue& d, const Numbers<2>& n) {
  d.plan.labor_hours_per_acre[limits::labor_hours_kinds[limits::kind_number_index(n[0])]] = n[1];
  return {State::LaborHours};  // several crops can be changed, one line at a time
}
constexpr auto labor_hours = question(NumericQuestion<2>{
    .text = fmt_q10,
    .help = fmt_q10_help,
    .lower = limits::labor_hours.lower,
    .upper = limits::labor_hours.upper,
    .option_mask = offer_repeat_and_back,
    .on_accepted = accept_labor_hours,
    .on_stop = State::ChangeMenu,
    .on_back = State::ChangeMenu,
});

Step accept_deficiency_rate(Dialogue& d, const Numbers<2>& n) {
  d.plan.deficiency_rate[limits::deficiency_kinds[limits::kind_number_index(n[0])]] = n[1];
  return {State::DeficiencyRate};
}
constexpr auto deficiency_rate = question(NumericQuestion<2>{
    .text = fmt_q11,
    .help = fmt_q11_help,
    .lower = limits::deficiency_rate.lower,
    .upper = limits::deficiency_rate.upper,
    .option_mask = offer_repeat_and_back,
    .on_accepted = accept_deficiency_rate,
    .on_stop = State::ChangeMenu,
    .on_back = State::ChangeMenu,
});

}  // namespace

Step enter(Dialogue& d, Step step) {
  const Entry entry = step.entry;
  switch (step.state) {
    case State::DescriptionOffer:
      return ask_description_offer(d);
    case State::RestartPoint:
      return enter_restart_point(d);
    case State::TotalAcres:
      return ask_numeric(d, total_acres, {State::TotalAcres}, entry);
    case State::FallowAcres:
      return ask_numeric(d, fallow_acres, {State::FallowAcres}, entry);
    case State::CropList:
      return ask_crop_list(d, entry);
    case State::AcreageConfirmation:
      return confirm_acreage(d);
    case State::FarmPrograms:
      return ask_farm_programs(d, entry);
    case State::MachineryOrLabor:
      return ask_machinery_or_labor(d, entry);
    case State::MachineryAmount:
      return ask_numeric(d, machinery_amount, {State::MachineryAmount}, entry);
    case State::HiredLabor:
      return ask_numeric(d, hired_labor, {State::HiredLabor}, entry);
    case State::InterestRate:
      return ask_numeric(d, interest_rate, {State::InterestRate}, entry);
    case State::Computation:
      return compute(d);
    case State::CommandMenu:
      return ask_command(d, entry);
    case State::ReportChoice:
      return ask_report_form(d);
    case State::ChangeMenu:
      return ask_change_menu(d, entry);
    case State::OperatorLaborRate:
      return ask_numeric(d, operator_labor_rate, {State::OperatorLaborRate}, entry);
    case State::FallowCost:
      return ask_numeric(d, fallow_cost, {State::FallowCost}, entry);
    case State::MachineryFixedCost:
      return ask_numeric(d, machinery_fixed_cost, {State::MachineryFixedCost}, entry);
    case State::LaborHours:
      return ask_numeric(d, labor_hours, {State::LaborHours}, entry);
    case State::DeficiencyRate:
      return ask_numeric(d, deficiency_rate, {State::DeficiencyRate}, entry);
    case State::End:
    case State::PauseEnded:
      return step;
  }
  return step;
}

std::string_view state_name(State state) {
  switch (state) {
    case State::DescriptionOffer:
      return "description offer";
    case State::RestartPoint:
      return "restart point";
    case State::TotalAcres:
      return "Q1 total acres";
    case State::FallowAcres:
      return "Q2 fallow acres";
    case State::CropList:
      return "Q3 crop list";
    case State::AcreageConfirmation:
      return "acreage confirmation";
    case State::FarmPrograms:
      return "Q4 farm programs";
    case State::MachineryOrLabor:
      return "Q5 yes/no question";
    case State::MachineryAmount:
      return "Q5 machinery amount";
    case State::HiredLabor:
      return "Q5 hired labor";
    case State::InterestRate:
      return "Q6 interest rate";
    case State::Computation:
      return "computation";
    case State::CommandMenu:
      return "command menu";
    case State::ReportChoice:
      return "LONG or SHORT choice";
    case State::ChangeMenu:
      return "change menu";
    case State::OperatorLaborRate:
      return "Q7 operator labor rate";
    case State::FallowCost:
      return "Q8 fallow cost";
    case State::MachineryFixedCost:
      return "Q9 machinery fixed cost";
    case State::LaborHours:
      return "Q10 labor hours";
    case State::DeficiencyRate:
      return "Q11 deficiency rate";
    case State::End:
      return "End";
    case State::PauseEnded:
      return "end at a pause";
  }
  return "?";
}

}  // namespace acrewise::dialogue
