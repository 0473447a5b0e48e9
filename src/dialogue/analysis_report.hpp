#pragma once
// The two forms of the RUN report, written from the figures of the most recent
// rent-bid computation. They compute nothing.

#include "console/console.hpp"
#include "dialogue/rent_bid.hpp"

namespace acrewise::dialogue {

// The returns, the costs and the bid, line by line.
void write_long_report(console::Console& console, const RentBidResult& result);

// The bid in total and per acre.
void write_short_report(console::Console& console, const RentBidResult& result);

}  // namespace acrewise::dialogue
