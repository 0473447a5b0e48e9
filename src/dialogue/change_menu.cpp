/*
 * Runs the change menu and the assumption questions behind it, one function per dialogue state.
 * Each writes its help if asked, writes its question, reads through Dialogue::ask_numbers into
 * d.values and returns the next Step. A reply that is not an accepted answer goes through follow
 * and leaves the plan as it was; an accepted value is stored in d.plan first. Questions 7 to 9
 * then lead back to the menu, while 10 and 11 ask themselves again until the user leaves. Stopping
 * the menu leads to the computation, which then sees the changed plan.
 */
#include "dialogue/change_menu.hpp"

#include <cmath>

namespace acrewise::dialogue {
namespace {

using answers::ReplyCode;
using console::format_text;

// These texts follow Fortran format rules: a doubled quote inside a quoted text prints one quote,
// a slash ends the line, nX skips n columns, and a 0 in the first column is the carriage control
// for double spacing.
constexpr auto fmt_change_menu =
    format_text<"('0Enter question NUMBER you wish to change (or STOP).')">;
// The numbers listed here and in fmt_change_help_2 must agree with the order of the questions
// table in ask_change_menu.
constexpr auto fmt_change_help_1 = format_text<
    "(/1X,'You may change any QUESTION from 1 to',                  1X,"
    "'11.  The questions are:'/,                                  4X,"
    "'1.  Total number of acres to be rented.'/,                    4X,"
    "'2.  The number of acres of summerfallow and ''setaside''',        ' in the rotation',/, 8X,"
    " 'each year.'/,                      4X,"
    "'3.  For each crop grown enter: a) acres, b) yield, c)',           ' market price,'/,35X,"
    "'d) costs, and e) crop name.'/,         4X,"
    "'4.  Farm program inputs: ASCS yield and paid diversion',          ' acres.',/,"
    "                                                  4X,"
    "'5.  Will you need additional machinery or labor?'/,           4X,"
    "'6.  Interest rate on borrowed capital.',/,                    4X,"
    "'7.  Hourly rate for operator''s labor and management.' )">;
constexpr auto fmt_change_help_2 = format_text<
    "(4X,'8.  Summerfallow and ''setaside'' cost figure.',/,      4X,"
    "'9.  Fixed annual machinery costs.',/,                         3X,"
    "'10.  Crop number and value for hours of labor per acre.',/,   3X,"
    "'11.  Crop number and deficiency payment rate.')">;
constexpr auto fmt_q7 = format_text<
    "('0Enter the hourly RATE for the labor and management you', ' as operator',/,"
    "' contribute to the rented operation.')">;
constexpr auto fmt_q7_help = format_text<
    "('0This rate will be used to calculate a return to',        ' operator''s labor and',/,"
    "' management.  A minimum of $15 is',   ' used to produce a reasonable family',/,"
    "' living return.' )">;
constexpr auto fmt_q8 = format_text<"(' Enter new summerfallow and ''setaside'' COST figure.')">;
constexpr auto fmt_q8_help = format_text<
    "(' Enter your cash COSTS for summerfallow and ',              '''setaside'' tillage.')">;
constexpr auto fmt_q9 = format_text<
    "(' Enter, as a PERCENTAGE of purchase price, your fixed annual machinery costs.')">;
constexpr auto fmt_q9_help = format_text<
    "(' Enter, as a PERCENTAGE of the purchase price, your fixed costs of new purchased machinery,' / "
    "' i.e. depreciation, storage,interest on investment, insurance, etc.')">;
constexpr auto fmt_q10 = format_text<"('0Enter crop NUMBER and new VALUE:')">;
// The numbers follow labor_hours_kinds and the hours repeat FarmPlan::set_defaults, so a change to
// either must be made here as well. The text shows the defaults, not values the user has changed
// since.
constexpr auto fmt_q10_help = format_text<
    "('0Default Values:',/,                                      "
    "' Crop No.   Crop      Hours of Labor       Crop No.',            "
    "'     Crop     Hours of Labor',/,                                 "
    "'    1      Wheat           1.83               5       ',         'Sunflower       2.41',/,"
    "                                         "
    "'    2      Barley          2.07               6       ',         'Soybeans        2.13',/,"
    "                                         "
    "'    3      Oats            2.00               7       ',         'Corn            2.68',/,"
    "                                         "
    "'    4      Flax            1.46               8       ',         'Other Crops     2.00',/,"
    "                                         "
    "'                                              9       ',         'Fallow          0.90')">;
constexpr auto fmt_q11 = format_text<"('0Enter crop NUMBER and new DEFICIENCY PAYMENT RATE:')">;
// The same holds here for deficiency_kinds and the default rates; number 3 is Oats with .66, as in
// set_defaults.
constexpr auto fmt_q11_help = format_text<
    "('0Default Values:',/,                                      "
    "' Crop No.   Crop      Payment Rate         Crop No.',            "
    "'     Crop     Payment Rate',/,                                   "
    "'    1      Wheat          $2.10               3       ',         'Oats           $ .66',/,"
    "                                         "
    "'    2      Barley         $1.11               4       ',         'Corn           $1.21' )">;

// Questions 10 and 11 show the crop kinds under numbers of their own.
constexpr CropKind labor_hours_kinds[9] = {
    CropKind::Wheat,    CropKind::Barley, CropKind::Oats,  CropKind::Flax,  CropKind::Sunflowers,
    CropKind::Soybeans, CropKind::Corn,   CropKind::Other, CropKind::Fallow};
// These are the only kinds with a nonzero default rate. The position is not the CropKind code:
// Barley is number 2 here but has code 6.
constexpr CropKind deficiency_kinds[4] = {CropKind::Wheat, CropKind::Barley, CropKind::Oats,
                                          CropKind::Corn};

// The reader's limits keep the number within the table; truncated toward zero.
std::size_t crop_number_index(float number) {
  // 2.9 becomes 2 and gives index 1. The number must be at least 1: 0.5 would truncate to 0, and
  // the unsigned subtraction would wrap to a huge index.
  return static_cast<std::size_t>(std::trunc(number)) - 1;
}

}  // namespace

Step ask_change_menu(Dialogue& d, bool help) {
  // Set on every entry, before anything is read, so it holds even if the reply is a request for
  // help or a STOP.
  d.change_mode = 1;
  if (help) {
    write_format(d.console, fmt_change_help_1);
    write_format(d.console, fmt_change_help_2);
  }
  write_format(d.console, fmt_change_menu);
  const ReplyCode reply = d.ask_numbers({1}, {11});
  // STOP computes the bid anew, while BACK goes to the command menu without computing.
  if (reply != ReplyCode::Accepted)
    return follow(reply, State::ChangeMenu, State::Computation, State::CommandMenu);
  // Indexed by question number minus one, so 7 picks questions[6], OperatorLaborRate. The State
  // values themselves can't serve as numbers, because states such as AcreageConfirmation lie
  // between the questions.
  static constexpr State questions[11] = {
      State::TotalAcres,         State::FallowAcres,  State::CropList,          State::FarmPrograms,
      State::MachineryOrLabor,   State::InterestRate, State::OperatorLaborRate, State::FallowCost,
      State::MachineryFixedCost, State::LaborHours,   State::DeficiencyRate,
  };
  // Exact equality: a number such as 2.5 picks no question and the menu asks again.
  for (int number = 1; number <= 11; ++number) {
    // Whole numbers this small are exact in a float, so a typed 7 compares equal to 7.
    if (d.values[0] == static_cast<float>(number)) return {questions[number - 1]};
  }
  return {State::ChangeMenu};
}

Step ask_operator_labor_rate(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_q7_help);
  write_format(d.console, fmt_q7);
  const ReplyCode reply = d.ask_numbers({0}, {100});
  // Unlike in questions 8 to 11, STOP leads to State::End here; BACK returns to the change menu.
  if (reply != ReplyCode::Accepted)
    return follow(reply, State::OperatorLaborRate, State::End, State::ChangeMenu);
  d.plan.operator_labor_rate = d.values[0];
  return {State::ChangeMenu};
}

// Questions 8 and 9 offer REPEAT alone, so the reader refuses BACK there.
Step ask_fallow_cost(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_q8_help);
  write_format(d.console, fmt_q8);
  // STOP returns to the menu with the old cost kept. The last argument of follow only fills its
  // parameter, and REPEAT asks the question again through follow's own case.
  const ReplyCode reply = d.ask_numbers({1}, {30}, 1);
  if (reply != ReplyCode::Accepted)
    return follow(reply, State::FallowCost, State::ChangeMenu, State::FallowCost);
  d.plan.fallow_cost_per_acre = d.values[0];
  return {State::ChangeMenu};
}

Step ask_machinery_fixed_cost(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_q9_help);
  write_format(d.console, fmt_q9);
  const ReplyCode reply = d.ask_numbers({2}, {50}, 1);
  if (reply != ReplyCode::Accepted) {
    return follow(reply, State::MachineryFixedCost, State::ChangeMenu, State::MachineryFixedCost);
  }
  // Kept in percent as typed, like the default of 18. No fraction is converted here: 0.18 lies
  // below the lower limit of 2.
  d.plan.machinery_fixed_cost_pct = d.values[0];
  return {State::ChangeMenu};
}

Step ask_labor_hours(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_q10_help);
  write_format(d.console, fmt_q10);
  // One answer carries two numbers, each with its own limits: the crop number from 1 to 9, then
  // the hours from 0.01 to 20.
  const ReplyCode reply = d.ask_numbers({1, 0.01f}, {9, 20});
  if (reply != ReplyCode::Accepted)
    return follow(reply, State::LaborHours, State::ChangeMenu, State::ChangeMenu);
  // An answer of 3 and 2.5 gives index 2, which is Oats; KindTable turns its code 5 into values[4]
  // and stores 2.5 there.
  d.plan.labor_hours_per_acre[labor_hours_kinds[crop_number_index(d.values[0])]] = d.values[1];
  return {State::LaborHours};  // several crops can be changed, one line at a time
}

Step ask_deficiency_rate(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_q11_help);
  write_format(d.console, fmt_q11);
  const ReplyCode reply = d.ask_numbers({1, 0.01f}, {4, 20});
  if (reply != ReplyCode::Accepted) {
    return follow(reply, State::DeficiencyRate, State::ChangeMenu, State::ChangeMenu);
  }
  // Number 4 picks deficiency_kinds[3], Corn, whose rate lies in values[6]. The limit of 4 matches
  // the table's size and must change with it.
  d.plan.deficiency_rate[deficiency_kinds[crop_number_index(d.values[0])]] = d.values[1];
  // Asks for the next crop's rate; STOP or BACK returns to the menu.
  return {State::DeficiencyRate};
}

}  // namespace acrewise::dialogue
