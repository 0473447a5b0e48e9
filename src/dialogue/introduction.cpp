/*
 * Opens a run with the title and an optional description of the program, and supplies the two
 * closing messages. run_introduction asks the offer until it gets a usable answer, then reports an
 * outcome instead of ending the run itself. Ending is left to the caller, through end_run or
 * end_run_at_pause. Input that runs out is told apart by place: at the offer it counts as Stop, at
 * the pause it has an outcome of its own.
 */
#include "dialogue/introduction.hpp"

#include "answers/yes_no.hpp"

namespace acrewise::dialogue {
namespace {

using answers::YesNoReply;
using console::format_text;

constexpr auto fmt_title =
    format_text<"(' ACREWISE - Estimates maximum cash rent that you can',    ' afford to pay')">;
constexpr auto fmt_offer = format_text<"('0Do you want a description of the ACREWISE program?')">;

// Shown together with the rent text before the pause; the rates, the credits and the contact text
// come after it, so a long description is read in two parts.
constexpr auto fmt_description_value = format_text<
    "('0     Renting land is a means of expanding the farm business.  What you can'/"
    "' afford to pay for rent depends on the long-run value of production from the'/"
    "' land relative to the costs of production and the renters desired rate of'/"
    "' return on his own capital, management and labor.'/"
    "'0     YIELD per acre and PRICE per unit determine the value of production.'/"
    "' Both YIELDS and PRICES vary between crops and over time, hence what you can'/"
    "' afford to pay for land rent will vary also.  As the costs of production'/"
    "' increase, relative to product value, what you can afford to pay for rent'/' declines.')">;

constexpr auto fmt_description_rent = format_text<
    "('0     Land rental rates are somewhat slow to adjust.',      ,"
    "'  Rental contracts that are'/"
    "' not renegotiated annually are based on longer term anticipated costs, yields'/"
    "' and prices.  In any particular year, they may appear high or low.  There is'/"
    "' no exact method or formula we can use to determine what rental rates should'/"
    "' be.  Rental rates reflect the producers expectations of making a profit, and'/"
    "' can be influenced by many factors not related to agricultural production.'/"
    "' However, as a guide to planning, it is important for the producer to know what'/"
    "' he can afford to pay and how this changes.  This program is designed to help'/"
    "' the producer more accurately decide what he can afford to pay for cash rent.'/)">;

// The rates are literal text here. Editing them alters what the user reads, not any calculation.
constexpr auto fmt_description_rates = format_text<
    "('0     The rates per bushel used to calculate paid ',       'diversion are fixed.',/,"
    "' The values used are:', /,              "
    "'       Corn - $2.00        Barley - $1.60        Oats - $0.80')">;

constexpr auto fmt_credits = format_text<
    "('0Program written by the Farm Management Specialist,',/,"
    "' Department of Agricultural Economics, State Extension Service.')">;

// The closing slash starts one more record, which leaves an empty line below the contact text.
constexpr auto fmt_contact = format_text<
    "(' For more information contact:',/,' ------------------------------',/,"
    "' Farm Management Specialist, State Extension Service, telephone 555-0100',/)">;

}  // namespace

IntroductionOutcome run_introduction(console::Console& console) {
  // Stands outside the loop, so a repeated offer does not bring the title again.
  write_format(console, fmt_title);
  for (;;) {
    write_format(console, fmt_offer);
    const YesNoReply reply = answers::ask_yes_no(console, YesNoReply::Help);
    // Tested before the reply is looked at: ended input that reached the switch as Help would only
    // ask the offer again, with nothing left to read.
    if (console.last_read_ended()) return IntroductionOutcome::Stop;
    switch (reply) {
      case YesNoReply::Yes:
        write_format(console, fmt_description_value);
        write_format(console, fmt_description_rent);
        // Returns at once when the input ends here, so the second part of the description is not
        // written.
        if (answers::pause_for_enter(console) == answers::PauseOutcome::EndOfInput) {
          return IntroductionOutcome::PauseEndOfInput;
        }
        write_format(console, fmt_description_rates);
        write_format(console, fmt_credits);
        write_format(console, fmt_contact);
        return IntroductionOutcome::Continue;
      case YesNoReply::No:
        return IntroductionOutcome::Continue;
      case YesNoReply::Stop:
        return IntroductionOutcome::Stop;
      case YesNoReply::Help:
      case YesNoReply::Repeat:
      case YesNoReply::Restart:
      case YesNoReply::Back:
      case YesNoReply::Run:
      case YesNoReply::Options:
        // Leaves the switch only; the loop itself ends by return alone.
        break;  // the offer is asked again; with the limit Help only Help arrives
    }
  }
}

void end_run(console::Console& console) {
  console::stop_with_message(console, "End of ACREWISE");
}

// Belongs to the outcome PauseEndOfInput and has its own message, so the user can tell a run cut
// off at a pause from one ended by STOP.
void end_run_at_pause(console::Console& console) {
  console::stop_with_message(console, "End of input during a pause - ACREWISE stopped");
}

}  // namespace acrewise::dialogue
