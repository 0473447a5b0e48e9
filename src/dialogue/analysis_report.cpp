#include "dialogue/analysis_report.hpp"

#include <string_view>

#include "answers/menu_word.hpp"

namespace acrewise::dialogue {
namespace {

using console::format_text;

constexpr auto fmt_report_choice = format_text<"(' Do you want the LONG or SHORT output?')">;
constexpr auto fmt_short_report = format_text<
    "(16X,'ACREWISE Analysis' /// ' Total maximum cashrent bid',13X,'$',F9.2 // ' Maximum cash rent "
    "bid/acre',13X,'$',F9.2)">;
constexpr auto fmt_long_returns = format_text<
    "(//31X,'ACREWISE Analysis',//,'   Return from sale of crop',T50, '$', F10.2, /,'   Return from "
    "government payments:', /,'     Deficiency(ASCS yd X plant acr X def rate)',T50, '$', F10.2,/,'     "
    "Diversion (ASCS yd X div acr X div rate)',T50, '$', F10.2,/,'   (if gvmt pmt exceeds $50000, check "
    "pgm limits)',T51, '----------',/,' Gross Returns',T61,'$',F10.2 )">;
constexpr auto fmt_long_costs = format_text<
    "(2X,' Less:',/,4X,'Cash costs',T40,'$',F9.2 /,4X,'Hired labor',T41,F9.2,/,4X,'Cost of fallow and "
    "''setaside''',T41,F9.2, /,4X,'Interest of Operating Capital',T41,F9.2 / T41,'---------',/,4X,'Total "
    "cash costs',T50,'$',F10.2 //,4X,'Added machinery costs',T51,F10.2 /,4X,'Return to operator labor and"
    " management',T51,F10.2 /,T51,'----------'/,3X,'Total costs other than "
    "rent',T62,F10.2,/,T63,'---------',/,' Total maximum cash rent bid',T61,'$',F10.2 //,' Maximum cash "
    "rent bid/acre ',T61,'$',F10.2)">;

// Compared on their first letter only.
constexpr std::string_view report_words = "L       S       ";

}  // namespace

void write_analysis_report(console::Console& console, const RentBidResult& r) {
  for (;;) {
    write_format(console, fmt_report_choice);
    const std::int16_t choice = answers::ask_menu_word(console, 2, report_words, -1);
    if (console.last_read_ended()) return;
    if (choice == 1) {
      write_format(console, fmt_long_returns, r.crop_sales_return, r.deficiency_payment, r.diversion_payment,
                   r.gross_returns);
      write_format(console, fmt_long_costs, r.cash_costs, r.hired_labor_cost, r.fallow_cost, r.operating_interest,
                   r.total_cash_costs, r.added_machinery_cost, r.operator_return, r.total_costs, r.max_rent_bid,
                   r.max_rent_bid_per_acre);
      return;
    }
    if (choice == 2) {
      write_format(console, fmt_short_report, r.max_rent_bid, r.max_rent_bid_per_acre);
      return;
    }
    // Neither word: the question is asked again.
  }
}

}  // namespace acrewise::dialogue
