/*
 * Leads the user through the questions on a tract as a chain of states: a function asks, puts an
 * accepted answer into d.plan and names the state that follows. Numeric questions read into
 * d.values and hand replies other than Accepted to follow; the crop list and the yes/no questions
 * choose the next state themselves. Question 4 loops over the crops by way of d.crop_at_hand,
 * which begin_farm_programs must reset first. When d.change_mode is 1, after_answer replaces the
 * next question by the change menu.
 */
#include "dialogue/input_questions.hpp"

#include <string_view>

#include "answers/ask_values.hpp"
#include "answers/yes_no.hpp"

namespace acrewise::dialogue {
namespace {

using answers::ReplyCode;
using answers::YesNoReply;
using console::format_text;

// The 0 that opens the text is the Fortran carriage control for a blank line before the output,
// not a digit of the question; a format that opens with a blank or 1X is single spaced.
constexpr auto fmt_q1 = format_text<"('0Enter total cropland ACRES to be rented.')">;
constexpr auto fmt_q1_help = format_text<
    "('0Enter the total NUMBER of acres to be rented including',    ' acres to be',/,"
    "' summerfallowed and acres to be enrolled ',     'in the farm program.' )">;
// A doubled apostrophe inside a Fortran literal prints as one, so the user sees 'setaside' in
// single quotes.
constexpr auto fmt_q2 = format_text<
    "('0Enter the NUMBER of acres of summerfallow in the ',         'rotation each year.', /, "
    "' Include acres to be ''setaside''',    ' for the 1987 farm program.' )">;
constexpr auto fmt_q2_help = format_text<
    "('0Enter summerfallow and ''setaside'' ACREAGE (include ',   'both ', /, "
    "' Acreage Conservation Reserve (ACR) and ',           "
    "'Diversion acres) on the rented tract.')">;
// Takes the crop and summerfallow acres first, then the total. Both are floats, so arguments in
// the wrong order would still compile.
constexpr auto fmt_acreage_notice = format_text<
    "(1X,'Notice:  Your entered ACREAGE of',F9.2,' for crops',   ' and summerfallow',/,10X,"
    "'is greater than your total',           ' cropland ACREAGE of',F9.2,'.' )">;
// The numbering (1) to (5) is the order in which read_crop_line takes the values; this text, the
// crop limits and the add_crop call have to change together.
constexpr auto fmt_q3 = format_text<
    "(/1X,'For each crop to be grown on the rented tract ENTER:'/10X,'(1)  ACRES of crop' / 10X,"
    "'(2)  YIELD per acre' / 10X,'(3)  market PRICE (same units as yield)' / 10X,"
    "'(4)  cash COSTS per acre' / 10X,'(5)  crop NAME',/ 5X,"
    "'(Enter STOP when all crops have been entered)')">;
constexpr auto fmt_q3_help = format_text<
    "(/1X,'For each crop to be grown on the rented acreage,',    "
    "' enter the above information.' / '   Cash costs should include:',"
    "'  seed, fertilizer, herbicides, insecticide, fuel'/'   and lube',"
    "', machinery repairs, custom hire, crop insurance, cash drying',  ' costs,'/"
    "'   and interest on above costs.  Typical cash costs',  ' for sunflowers and wheat'/"
    "'   in Harrowfields range from $50',  ' to $60 per acre.'/"
    "'        Example input:  120 38 2.50 58.00',  ' WHEAT' / 19X,"
    "'      40 60 1.50 54.50 BARLEY')">;
constexpr auto fmt_no_crops = format_text<"('0Notice:  You have not entered any crops.' )">;
constexpr auto fmt_acreage_confirmation = format_text<
    "(1X,'Your entered ACREAGE of',F9.2,' for crops and summerfallow is greater than' / "
    "'   your total cropland ACREAGE of',F9.2,' .  Is this correct?')">;
constexpr auto fmt_wheat = format_text<
    "('0If the land is in the 1987 Wheat Program,',              ' enter your ASCS wheat YIELD/ACRE.' )">;
constexpr auto fmt_wheat_help = format_text<
    "('0Enter your ASCS yield/acre for wheat.  If the ',         ' land is not in the',/,"
    "' 1987 Wheat Program, enter a 0.' )">;
// A8 shows at most eight characters of the crop name, and A6 in the help text at most six; BARLEY
// fits both.
constexpr auto fmt_feed_grain = format_text<
    "('0If the land is in the 1987 Feed Grain Program ',         'for ',A8, ', enter',/,"
    "                                           "
    "'    (1) your ASCS YIELD/ACRE (enter 0 if not in the farm',       ' program)',/,"
    "                                                    "
    "'    (2) number of PAID DIVERSION ACRES (enter 0 if not in',      ' Diversion option)' )">;
constexpr auto fmt_feed_grain_help = format_text<
    "('0Enter your ASCS yield/acre and number of paid',          ' diversion acres for ', A6, /, "
    "' If the land is in the ',        '1987 feed grain program but not in the paid diversion',/,"
    "        ' option, enter the ASCS yield/acre and a 0. (example: ',         ' 60 0).', /, "
    "' If the land is not in the 1987 Feed Grain',       ' Program, enter two 0''s.',/, "
    "' (example: 0 0 )' )">;
constexpr auto fmt_diversion_notice = format_text<
    "('0Notice: If you have changed the number of paid',          ' diversion acres,', /, "
    "' you may have to change the number',     ' of summerfallow/setaside acres (question 2)', /,"
    "                ' and change the number of planted acres (question 3).' )">;
constexpr auto fmt_q5 = format_text<
    "('0Will renting the land in question require you to purchase additional machinery',/,"
    "' and/or hire additional labor?')">;
constexpr auto fmt_q5_machinery = format_text<
    "('0Enter the estimated total dollar AMOUNT of additional ', 'machinery',/,' to be purchased.')">;
constexpr auto fmt_q5_machinery_help = format_text<
    "('0Enter only additional MACHINERY needed to operate the',  ' rented tract.  Do not',/,"
    "' enter machinery you intend to',      ' replace in any event.')">;
constexpr auto fmt_q5_labor = format_text<
    "('0Estimate:   (1)  NUMBER of hours of additional hired',   ' labor needed.',/,"
    "                                               '             (2)  COST per hour.')">;
constexpr auto fmt_q5_labor_help = format_text<
    "('0Enter only additional HIRED LABOR needed for the',       ' tract under consideration.')">;
constexpr auto fmt_q6 = format_text<"('0Enter your INTEREST RATE on borrowed operating capital.')">;
constexpr auto fmt_q6_help = format_text<
    "('0This is the going INTEREST RATE your credit ',           'agency is charging',/,"
    "' for borrowed operating capital.',        '  Enter as a percent (i.e. 10.5 % as 10.5).')">;
constexpr auto fmt_crop_table_full =
    format_text<"(' Only 20 crops can be entered.  Enter STOP to end the crop list.')">;

constexpr float crop_lower_limits[4] = {1, 0, 0, 1};
constexpr float crop_upper_limits[4] = {10000, 10000, 999, 1000};

float acreage_sum(const FarmPlan& plan) {
  return plan.fallow_acres + plan.planted_acres;
}

// After question 1 or 2 in change mode: nothing is asked.
void write_acreage_notice(Dialogue& d) {
  // In the first pass this comparison waits for close_crop_list, when the crops are known. With
  // 300 total, 40 fallow and 280 planted acres the sum is 320 and the notice appears; an equal sum
  // is silent.
  const float sum = acreage_sum(d.plan);
  if (d.plan.total_acres < sum)
    write_format(d.console, fmt_acreage_notice, sum, d.plan.total_acres);
}

bool in_farm_program(CropKind kind) {
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when a crop kind is added.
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

// Only for a question that finishes its topic. Steps inside a topic, such as the machinery amount,
// name their next state directly, or change mode would leave the topic halfway.
State after_answer(const Dialogue& d, State next_in_first_pass) {
  return d.change_mode == 1 ? State::ChangeMenu : next_in_first_pass;
}

}  // namespace

Step ask_total_acres(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_q1_help);
  write_format(d.console, fmt_q1);
  const ReplyCode reply = d.ask_numbers({0}, {10000});
  // The states given to follow are this question, the end of the run, and the target of BACK.
  // Returning here leaves the earlier answer in the plan untouched.
  if (reply != ReplyCode::Accepted)
    return follow(reply, State::TotalAcres, State::End, State::TotalAcres);
  d.plan.total_acres = d.values[0];
  // Must come after the store above, because the notice compares the acres held in the plan.
  if (d.change_mode == 1) write_acreage_notice(d);
  return {after_answer(d, State::FallowAcres)};
}

Step ask_fallow_acres(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_q2_help);
  write_format(d.console, fmt_q2);
  const ReplyCode reply = d.ask_numbers({0}, {10000});
  if (reply != ReplyCode::Accepted)
    return follow(reply, State::FallowAcres, State::End, State::TotalAcres);
  d.plan.fallow_acres = d.values[0];
  if (d.change_mode == 1) write_acreage_notice(d);
  return {after_answer(d, State::CropList)};
}

Step enter_crop_list(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_q3_help);
  write_format(d.console, fmt_q3);
  // Entering this state discards the crops entered before. Reading lines is a separate state so
  // that the next line neither repeats the question nor empties the list.
  d.plan.begin_crop_list();
  return {State::CropLine};
}

Step read_crop_line(Dialogue& d) {
  float line[4];
  // Four numbers and a name of up to 20 characters are read from one line; 11 is the option mask
  // that offers REPEAT and BACK. The numbers in line are used only when the reply is Accepted.
  const ReplyCode reply =
      answers::ask_values(d.console, 4, crop_lower_limits, line, crop_upper_limits, 20,
                          std::span<char>(d.name_text.data(), 20), 11);
  switch (reply) {
    case ReplyCode::Accepted:
      // The table holds 20 crops: a further line is refused, not stored.
      if (d.plan.crop_count == static_cast<std::int16_t>(d.plan.crops.size())) {
        write_format(d.console, fmt_crop_table_full);
      } else {
        d.plan.add_crop(line[0], line[1], line[2], line[3], d.name_text);
      }
      return {State::CropLine};
    case ReplyCode::Help:
      return {State::CropList, true};  // the help text, and the list starts over
    case ReplyCode::EmptyLine:
      return {State::CropLine};  // the list is kept
    // STOP ends only the list here, whereas at the other questions in this chain it ends the run.
    case ReplyCode::Stop:
      return {State::CloseCropList};
    case ReplyCode::Repeat:
      return {State::CropList};
    case ReplyCode::Restart:
      return {State::RestartPoint};
    case ReplyCode::Back:
      return {State::FallowAcres};
    case ReplyCode::Help2:
    case ReplyCode::Run:
      return {State::CropLine};
  }
  return {State::CropLine};
}

Step close_crop_list(Dialogue& d) {
  // An empty list only brings a notice; the acreage check and the next question follow as usual.
  if (d.plan.crop_count == 0) write_format(d.console, fmt_no_crops);
  // Strictly less: crops and fallow that use exactly the total acres need no confirmation.
  if (d.plan.total_acres < acreage_sum(d.plan)) return {State::AcreageConfirmation};
  return {after_answer(d, State::FarmPrograms)};
}

Step confirm_acreage(Dialogue& d) {
  // The sum goes first and the total second, as the text expects.
  write_format(d.console, fmt_acreage_confirmation, acreage_sum(d.plan), d.plan.total_acres);
  switch (answers::ask_yes_no(d.console, YesNoReply::Help)) {
    case YesNoReply::Yes:
      return {after_answer(d, State::FarmPrograms)};
    case YesNoReply::No:
      // In the first pass this leads through questions 1 to 3 again; in change mode question 1
      // returns to the change menu once answered.
      return {State::TotalAcres};
    case YesNoReply::Stop:
      return {State::End};
    case YesNoReply::Help:  // with the limit Help, everything else arrives as Help
    case YesNoReply::Repeat:
    case YesNoReply::Restart:
    case YesNoReply::Back:
    case YesNoReply::Run:
    case YesNoReply::Options:
      return {State::AcreageConfirmation};
  }
  return {State::AcreageConfirmation};
}

// Has to run before next_farm_program, which goes on from whatever index it finds.
Step begin_farm_programs(Dialogue& d) {
  d.farm_program_asked = false;
  d.crop_at_hand = 0;
  return {State::NextFarmProgram};
}

Step next_farm_program(Dialogue& d) {
  // The bound is tested before the crop is read; with 20 crops in the table, index 20 would lie
  // outside it. For flax, wheat, corn the scan skips 0, stops at 1, later at 2, and ends at 3.
  while (d.crop_at_hand < d.plan.crop_count &&
         !in_farm_program(d.plan.crops[d.crop_at_hand].kind)) {
    ++d.crop_at_hand;
  }
  if (d.crop_at_hand < d.plan.crop_count) return {State::FarmProgramCrop};
  // The flag is set by an accepted answer, so the notice follows only a round in which a yield or
  // diversion entry was stored.
  if (d.change_mode == 1 && d.farm_program_asked) {
    write_format(d.console, fmt_diversion_notice);
    return {State::ChangeMenu};
  }
  // Also in change mode when no crop had a question: question 5 then returns to
  // the change menu.
  return {State::MachineryOrLabor};
}

// Relies on next_farm_program having left crop_at_hand on a crop in a farm program: whatever is
// not wheat gets the feed grain question with its two numbers.
Step ask_farm_program(Dialogue& d, bool help) {
  Crop& crop = d.plan.crops[d.crop_at_hand];
  ReplyCode reply;
  if (crop.kind == CropKind::Wheat) {
    if (help) write_format(d.console, fmt_wheat_help);
    write_format(d.console, fmt_wheat);
    reply = d.ask_numbers({0}, {200});
    if (reply == ReplyCode::Accepted) crop.ascs_yield = d.values[0];
  } else {
    if (help) write_format(d.console, fmt_feed_grain_help, crop.whole_name());
    write_format(d.console, fmt_feed_grain, crop.whole_name());
    reply = d.ask_numbers({0, 0}, {200, 10000});
    if (reply == ReplyCode::Accepted) {
      crop.ascs_yield = d.values[0];
      crop.diversion_acres = d.values[1];
    }
  }
  // The index has not moved yet, so asking again concerns the same crop.
  if (reply != ReplyCode::Accepted)
    return follow(reply, State::FarmProgramCrop, State::End, State::CropList);
  d.farm_program_asked = true;
  ++d.crop_at_hand;
  return {State::NextFarmProgram};
}

Step ask_machinery_or_labor(Dialogue& d, bool clear_answers) {
  // Clearing first means that N leaves no machinery or labor cost from an earlier answer. When the
  // flag is not set, the stored values stay.
  if (clear_answers) {
    d.plan.machinery_cost = 0;
    d.plan.hired_labor_hours = 0;
    d.plan.hired_labor_wage = 0;
  }
  write_format(d.console, fmt_q5);
  // The limit Run lets RESTART and BACK through as replies of their own, unlike the limit Help in
  // confirm_acreage.
  switch (answers::ask_yes_no(d.console, YesNoReply::Run)) {
    case YesNoReply::Yes:
      return {State::MachineryAmount};
    case YesNoReply::No:
      return {after_answer(d, State::InterestRate)};
    case YesNoReply::Stop:
      return {State::End};
    case YesNoReply::Restart:
      return {State::RestartPoint};
    case YesNoReply::Back:
      return {State::FarmPrograms};
    case YesNoReply::Help:  // the question has no help text
    case YesNoReply::Repeat:
    case YesNoReply::Run:
    case YesNoReply::Options:
      return {State::MachineryOrLaborAgain};
  }
  return {State::MachineryOrLaborAgain};
}

Step ask_machinery_amount(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_q5_machinery_help);
  write_format(d.console, fmt_q5_machinery);
  const ReplyCode reply = d.ask_numbers({0}, {100000});
  if (reply != ReplyCode::Accepted) {
    return follow(reply, State::MachineryAmount, State::End, State::MachineryOrLabor);
  }
  d.plan.machinery_cost = d.values[0];
  // Goes on to the labor question in change mode too, as the two amounts belong to one Y; the
  // change menu comes after ask_hired_labor.
  return {State::HiredLabor};
}

Step ask_hired_labor(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_q5_labor_help);
  write_format(d.console, fmt_q5_labor);
  const ReplyCode reply = d.ask_numbers({0, 0}, {9000, 20});
  if (reply != ReplyCode::Accepted)
    return follow(reply, State::HiredLabor, State::End, State::MachineryAmount);
  // The order follows the text: hours first, up to 9000, then cost per hour, up to 20.
  d.plan.hired_labor_hours = d.values[0];
  d.plan.hired_labor_wage = d.values[1];
  return {after_answer(d, State::InterestRate)};
}

Step ask_interest_rate(Dialogue& d, bool help) {
  if (help) write_format(d.console, fmt_q6_help);
  write_format(d.console, fmt_q6);
  const ReplyCode reply = d.ask_numbers({0}, {25});
  if (reply != ReplyCode::Accepted) {
    // BACK goes to the yes/no question rather than to hired labor, which an N would have skipped.
    return follow(reply, State::InterestRate, State::End, State::MachineryOrLabor);
  }
  float rate = d.values[0];
  // A typed 1 is kept as 1 percent, 10.5 is kept as it is, and 0 stays 0.
  if (rate < 1) rate = rate * 100.0f;  // a fraction: 0.105 is 10.5 percent
  d.plan.interest_rate = rate;
  return {after_answer(d, State::Computation)};
}

}  // namespace acrewise::dialogue
