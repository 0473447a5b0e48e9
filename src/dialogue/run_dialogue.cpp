#include "dialogue/run_dialogue.hpp"

#include <string_view>

#include "answers/menu_word.hpp"
#include "dialogue/analysis_report.hpp"
#include "dialogue/change_menu.hpp"
#include "dialogue/dialogue_state.hpp"
#include "dialogue/input_questions.hpp"
#include "dialogue/introduction.hpp"
#include "dialogue/summary_listing.hpp"

namespace acrewise::dialogue {
namespace {

using console::format_text;

constexpr auto fmt_banner = format_text<
    "('0ACREWISE 1987 - This program is designed to assist ',     'farmers determine', /, "
    "' what they can afford to pay for cash ', 'rent.  Answers generated from this', /, "
    "' program are based ',   'on 1987 government program payments and the farmer''s', /,       "
    "' estimate of yields, commodity prices and variable production ', 'costs.', /,"
    "' Developed by the Department of Agricultural Economics, State Extension Service.',/,"
    "' Programmed by the Farm Management Software Unit.')">;
constexpr auto fmt_command_menu =
    format_text<"(/1X,'Do you want to LIST, CHANGE, RUN, RESTART, or STOP?')">;
constexpr auto fmt_command_help = format_text<
    "(/1X,'LIST    - Lists your inputs and the assumptions used',  ' in the program',/,"
    "' CHANGE  - Allows you to change your',       ' inputs and program assumptions',/,"
    "' RUN     - Proceeds with',   ' calculations and prints results',/,"
    "' RESTART - Starts a new',   ' ACREWISE program',/,' STOP    - Exits the program')">;

// Compared on their first two letters.
constexpr std::string_view command_words = "LI      CH      RU      RE      ST      HE      ";

Step enter_restart_point(Dialogue& d) {
  write_format(d.console, fmt_banner);
  d.change_mode = 0;
  d.plan.set_defaults();
  return {State::TotalAcres};
}

Step compute(Dialogue& d) {
  compute_rent_bid(d.plan, d.result);
  if (d.observer != nullptr) d.observer->computed(d.plan, d.result);
  return {State::CommandMenu};
}

Step ask_command(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_command_help);
  write_format(d.console, fmt_command_menu);
  switch (answers::ask_menu_word(d.console, 6, command_words, -2)) {
    case 1:  // LIST
      if (write_summary_listing(d.console, d.plan) == ListingOutcome::PauseEnded)
        return {State::PauseEnded};
      return {State::CommandMenu};
    case 2:  // CHANGE
      return {State::ChangeMenu};
    case 3:  // RUN: the figures of the most recent computation
      write_analysis_report(d.console, d.result);
      return {State::CommandMenu};
    case 4:  // RESTART
      return {State::RestartPoint};
    case 5:  // STOP
      return {State::End};
    case 6:  // HELP
      return {State::CommandMenu, true};
    default:  // no word recognised
      return {State::CommandMenu};
  }
}

// One state of the dialogue: asks its question and says where to go next.
Step enter(Dialogue& d, Step step) {
  switch (step.state) {
    case State::RestartPoint:
      return enter_restart_point(d);
    case State::TotalAcres:
      return ask_total_acres(d, step.help);
    case State::FallowAcres:
      return ask_fallow_acres(d, step.help);
    case State::CropList:
      return enter_crop_list(d, step.help);
    case State::CropLine:
      return read_crop_line(d);
    case State::CloseCropList:
      return close_crop_list(d);
    case State::AcreageConfirmation:
      return confirm_acreage(d);
    case State::FarmPrograms:
      return begin_farm_programs(d);
    case State::NextFarmProgram:
      return next_farm_program(d);
    case State::FarmProgramCrop:
      return ask_farm_program(d, step.help);
    case State::MachineryOrLabor:
      return ask_machinery_or_labor(d, true);
    case State::MachineryOrLaborAgain:
      return ask_machinery_or_labor(d, false);
    case State::MachineryAmount:
      return ask_machinery_amount(d, step.help);
    case State::HiredLabor:
      return ask_hired_labor(d, step.help);
    case State::InterestRate:
      return ask_interest_rate(d, step.help);
    case State::Computation:
      return compute(d);
    case State::CommandMenu:
      return ask_command(d, step.help);
    case State::ChangeMenu:
      return ask_change_menu(d, step.help);
    case State::OperatorLaborRate:
      return ask_operator_labor_rate(d, step.help);
    case State::FallowCost:
      return ask_fallow_cost(d, step.help);
    case State::MachineryFixedCost:
      return ask_machinery_fixed_cost(d, step.help);
    case State::LaborHours:
      return ask_labor_hours(d, step.help);
    case State::DeficiencyRate:
      return ask_deficiency_rate(d, step.help);
    case State::End:
    case State::PauseEnded:
      return step;
  }
  return step;
}

}  // namespace

ExitStatus run_dialogue(console::Console& console, RunObserver* observer) {
  switch (run_introduction(console)) {
    case IntroductionOutcome::Continue:
      break;
    case IntroductionOutcome::Stop:
      end_run(console);
      return ExitStatus::Success;
    case IntroductionOutcome::PauseEndOfInput:
      end_run_at_pause(console);
      return ExitStatus::PauseEndOfInput;
  }

  Dialogue d(console);
  d.observer = observer;
  Step step{State::RestartPoint};
  for (;;) {
    step = enter(d, step);
    if (step.state == State::PauseEnded) {
      end_run_at_pause(console);
      return ExitStatus::PauseEndOfInput;
    }
    // Once the input has ended no question is asked again: the run ends as STOP does.
    if (step.state == State::End || console.last_read_ended()) {
      end_run(console);
      return ExitStatus::Success;
    }
  }
}

}  // namespace acrewise::dialogue
