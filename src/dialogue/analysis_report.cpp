/*
 * Prints the figures of a finished RentBidResult through fixed text formats; both functions keep
 * no state, so the figures are only as current as the result passed in.
 */
#include "dialogue/analysis_report.hpp"

#include "dialogue/report_texts.hpp"

namespace acrewise::dialogue {

void write_long_report(console::Console& console, const RentBidResult& r) {
  // The arguments fill the format's fields in order.
  write_format(console, fmt_long_returns, r.crop_sales_return, r.deficiency_payment,
               r.diversion_payment, r.gross_returns);
  write_format(console, fmt_long_costs, r.cash_costs, r.hired_labor_cost, r.fallow_cost,
               r.operating_interest, r.total_cash_costs, r.added_machinery_cost, r.operator_return,
               r.total_costs, r.max_rent_bid, r.max_rent_bid_per_acre);
}

void write_short_report(console::Console& console, const RentBidResult& r) {
  write_format(console, fmt_short_report, r.max_rent_bid, r.max_rent_bid_per_acre);
}

}  // namespace acrewise::dialogue
