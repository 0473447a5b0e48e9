#include "dialogue/analysis_report.hpp"

#include <string_view>

#include "answers/menu_word.hpp"
#include "dialogue/report_texts.hpp"

namespace acrewise::dialogue {
namespace {

// Compared on their first letter only.
constexpr std::string_view report_words = "L       S       ";

}  // namespace

void write_analysis_report(console::Console& console, const RentBidResult& r) {
  for (;;) {
    write_format(console, fmt_report_choice);
    const std::int16_t choice = answers::ask_menu_word(console, 2, report_words, -1);
    if (console.last_read_ended()) return;
    if (choice == 1) {
      write_format(console, fmt_long_returns, r.crop_sales_return, r.deficiency_payment,
                   r.diversion_payment, r.gross_returns);
      write_format(console, fmt_long_costs, r.cash_costs, r.hired_labor_cost, r.fallow_cost,
                   r.operating_interest, r.total_cash_costs, r.added_machinery_cost,
                   r.operator_return, r.total_costs, r.max_rent_bid, r.max_rent_bid_per_acre);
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
