#pragma once
// The crops' insurance in words, for every output that a person reads (the text output
// and the sheet), so that both say the same thing the same way: each policy's terms,
// its figures at the plan as it is, where it starts to pay, and its line in the gross
// returns.

#include <string>
#include <vector>

#include "dialogue/rent_bid.hpp"
#include "whatif/analysis/analysis.hpp"
#include "whatif/analysis/number_text.hpp"

namespace acrewise::whatif {

// "CORN: RP at 80% of an APH yield of 180 and a projected price of $5.65, a premium of
// $12.00 an acre": each policy's terms, as the figures assume them.
std::vector<std::string> insurance_items(const TractAnalysis& tract);

// The policies at the plan as it is: a head row, then per policy the crop, its
// guarantee, its indemnity and its premium per acre.
std::vector<std::vector<std::string>> insurance_rows(const TractAnalysis& tract,
                                                     DollarSign sign = DollarSign::Shown);

// Where each policy starts to pay: a head row, then per policy the crop, the harvest
// price below which it pays at the crop's yield, and the yield below which it pays at
// the crop's price ("any" where it pays whatever that figure is, "none" where never).
std::vector<std::vector<std::string>> pays_below_rows(const TractAnalysis& tract,
                                                      DollarSign sign = DollarSign::Shown);

// "Crop insurance in the gross returns $16,000.00: indemnities $19,200.00 less premiums
// $3,200.00"; empty where no crop is insured.
std::string insurance_line_text(const TractAnalysis& tract);

}  // namespace acrewise::whatif
