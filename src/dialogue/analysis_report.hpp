#pragma once
// The RUN command: asks for the LONG or SHORT form and writes the figures of the
// most recent rent-bid computation in it. It computes nothing.

#include "console/console.hpp"
#include "dialogue/rent_bid.hpp"

namespace acrewise::dialogue {

// Returns once the report is written, or when the input has ended at the question.
void write_analysis_report(console::Console& console, const RentBidResult& result);

}  // namespace acrewise::dialogue
