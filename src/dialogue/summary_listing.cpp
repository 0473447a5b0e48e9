/*
 * The farm plan is printed through fixed format texts, in the order of items 1 to 11. The crops
 * are gone through twice, once for the crop table and once for the farm program table, because
 * each table has its own heading. A pause splits the listing after item 6, and if the input ends
 * there the rest is not written and the caller is told. Formats and arguments are matched by
 * position alone, so a change to one needs the same change in the other.
 */
#include "dialogue/summary_listing.hpp"

#include <string_view>

#include "answers/yes_no.hpp"

namespace acrewise::dialogue {
namespace {

using console::format_text;

// A doubled apostrophe inside quoted text prints as one, so the output reads 'setaside' in single
// quotes.
constexpr auto fmt_summary_head = format_text<
    "(//30X,'SUMMARY',///,'  1.   Total acres of cropland',23X,F8.2,' Acres',/,"
    "'  2.   Acres of summerfallow and ''setaside''',9X,F9.2,' Acres'/,'  3.   Crops:',/,7X, "
    "'Acres', 5X,'Yield/Acre',5X, 'Sale Price', 5X,'Cash Costs',5X,'Crop' )">;
constexpr auto fmt_summary_crop = format_text<"(5X,F8.2,4X,F8.2,8X,F6.2,9X,F6.2,8X,A10)">;
constexpr auto fmt_summary_program_head = format_text<
    "(/'  4.   Farm Program:', /,T10, 'ASCS Yield', T30, 'Acres in Paid Diversion', T63, 'Crop')">;
// NA at column 40 falls within columns 35 to 42, where the feed grain rows below print their
// diversion acres.
constexpr auto fmt_summary_program_wheat = format_text<"(1X, T10, F8.2, T40, 'NA', T63, A10)">;
constexpr auto fmt_summary_program_feed = format_text<"(1X, T10, F8.2, T35, F8.2, T63, A10)">;
constexpr auto fmt_summary_costs = format_text<
    "(/'  5.   Additional machinery or hired labor:',/,8X,'Cost of additional machinery', 14X, "
    "'$', F9.2, /,8X,'Hours of additional labor', 20X, F7.2, ' Hours', /,8X "
    "'Hired labor cost per hour', 17X, '$',4X, F5.2, /,'  6.   Interest Rate', 35X, F5.2, ' %' /)">;
// The dollar amounts start after a $ in column 65 and the percentage starts at column 66, so all
// three numbers end in column 71.
constexpr auto fmt_summary_assumptions = format_text<
    "(2X,'Assumptions:' / 2X,'------------', /,"
    "'  7.   Hourly rate for operator''s labor and mgmt. (This rate',' is',/,"
    "'       used to compute a minimum family living return for',' farming',/,"
    "'       the rental land in question.)', T65, '$', F6.2, /,"
    "'  8.   Summerfallow and ''setaside'' variable costs per acre',T65,'$',F6.2, /,"
    "'  9.   Annual machinery fixed cost (as a % of purchase price)',T66, F6.2,' %' )">;
// Two numbered columns share each line, so the values run across: kinds 1, 5, 2, 6, 3, 7, 4, 8 and
// then 9 alone.
constexpr auto fmt_summary_labor = format_text<
    "(' 10.   Crop labor requirements per acre:' /,6X,'No.',7X,'Crop',3X,'Hours of labor',5X,"
    "'No.', 8X,'Crop',6X,'Hours of labor', /,7X,'1',7X,'Wheat',7X,F4.2,12X,'5',7X, 'Sunflowers',"
    "7X,F4.2, /,7X,'2',7X,'Barley',6X,F4.2,12X,'6',7X,'Soybeans',9X,F4.2,/,7X,'3',7X,'Oats',8X,"
    "F4.2,12X,'7',7X,'Corn', 13X,F4.2, /,7X,'4',7X,'Flax',8X,F4.2,12X,'8',7X,'Other crops',6X,"
    "F4.2,/,43X,'9',7X,'Fallow',11X,F4.2 )">;
// Filled across the lines as well, in the order 1, 3, 2, 4.
constexpr auto fmt_summary_deficiency = format_text<
    "(' 11.   Deficiency payment rate:', /,6X,'No.',6X,'Crop',3X,'Payment Rate',8X,'No.',6X,"
    "'Crop',7X,'Payment Rate',/,7X,'1',7X,'Wheat',4X,'$',F6.2, 12X,'3',7X,'Oats',10X,'$',F6.2,/,"
    "7X,'2',7X,'Barley',3X,'$',F6.2,12X,'4',7X,'Corn',10X,'$',F6.2)">;
constexpr auto fmt_summary_deficiency_note = format_text<
    "(4X,'(The deficiency rate is the lower payment resulting',' from the difference', /,4X,"
    "'between the target price and: ','1) the national average farm level market',/,4X,"
    "'price for',' the market year or 2) the national average loan rate.)')">;

}  // namespace

ListingOutcome write_summary_listing(console::Console& console, const FarmPlan& plan,
                                     answers::AnswerObserver* pause_observer) {
  write_format(console, fmt_summary_head, plan.total_acres, plan.fallow_acres);
  // Only the first crop_count positions are listed. The count must lie between 0 and the size of
  // the array: a negative one would turn into a huge size in the cast. With 0, both tables show
  // just their headings.
  const auto crops = std::span(plan.crops).first(static_cast<std::size_t>(plan.crop_count));
  for (const Crop& crop : crops) {
    write_format(console, fmt_summary_crop, crop.acres, crop.yield_per_acre, crop.sale_price,
                 crop.cash_cost_per_acre, crop.whole_name());
  }
  write_format(console, fmt_summary_program_head);
  for (const Crop& crop : crops) {
    // A crop is left out only when both figures are zero. Corn with no ASCS yield but 5 diversion
    // acres still gets a row, showing 0.00 and 5.00.
    if (crop.ascs_yield == 0 && crop.diversion_acres == 0) continue;
    // There is no default, so a compiler can warn when a new crop kind is not placed in a group
    // here.
    switch (crop.kind) {
      case CropKind::Wheat:  // the wheat program has no paid diversion
        write_format(console, fmt_summary_program_wheat, crop.ascs_yield, crop.whole_name());
        break;
      case CropKind::Oats:
      case CropKind::Barley:
      case CropKind::Corn:
        write_format(console, fmt_summary_program_feed, crop.ascs_yield, crop.diversion_acres,
                     crop.whole_name());
        break;
      case CropKind::Sunflowers:
      case CropKind::Flax:
      case CropKind::Soybeans:
      case CropKind::Other:
      case CropKind::Fallow:
        break;  // in no farm program, whatever its position still holds
    }
  }
  write_format(console, fmt_summary_costs, plan.machinery_cost, plan.hired_labor_hours,
               plan.hired_labor_wage, plan.interest_rate);
  // Items 7 to 11 are skipped when the input ends here, and PauseEnded lets the caller tell this
  // from a finished listing.
  if (answers::pause_for_enter(console, pause_observer) == answers::PauseOutcome::EndOfInput)
    return ListingOutcome::PauseEnded;
  write_format(console, fmt_summary_assumptions, plan.operator_labor_rate,
               plan.fallow_cost_per_acre, plan.machinery_fixed_cost_pct);
  const KindTable& hours = plan.labor_hours_per_acre;
  // The order follows the lines of the format, not the crop numbers: Sunflowers, number 5, comes
  // second because it stands beside Wheat. Two swapped arguments would still compile and print
  // hours under the wrong crop.
  write_format(console, fmt_summary_labor, hours[CropKind::Wheat], hours[CropKind::Sunflowers],
               hours[CropKind::Barley], hours[CropKind::Soybeans], hours[CropKind::Oats],
               hours[CropKind::Corn], hours[CropKind::Flax], hours[CropKind::Other],
               hours[CropKind::Fallow]);
  const KindTable& rates = plan.deficiency_rate;
  // Oats comes before Barley because it is printed to the right of Wheat on the first line.
  write_format(console, fmt_summary_deficiency, rates[CropKind::Wheat], rates[CropKind::Oats],
               rates[CropKind::Barley], rates[CropKind::Corn]);
  write_format(console, fmt_summary_deficiency_note);
  return ListingOutcome::Done;
}

}  // namespace acrewise::dialogue
