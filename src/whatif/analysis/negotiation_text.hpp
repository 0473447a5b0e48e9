#pragma once
// Both sides of the rent in words, for every output that a person reads (the text
// output and the sheet): the lines that state the negotiation, the terms, and the rows
// of the rent methods and break-even tables, so that the terminal and the printed page
// say the same thing the same way. The leases' own words are their table's
// (lease_kinds.hpp).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "whatif/analysis/leases.hpp"
#include "whatif/analysis/negotiation.hpp"

namespace acrewise::whatif {

// The negotiation's statements, one line each, money to the cent: the bid against the
// owner's floor and how the floor is made, the band between them (or that no rent
// satisfies both), the bid's returns on the land's value, and the revenue per acre.
std::vector<std::string> negotiation_lines(const Negotiation& n, const LeaseTerms& terms);

// The lease terms the figures were worked from, one item each ("flexible lease: base
// $250.00 + 30% of the revenue above $900.00, at most $400.00"), so that a figure
// shown to a landowner carries what it assumes.
std::vector<std::string> term_items(const LeaseTerms& terms);

// The rent methods table: a head row, then one row per rent given (the lease, the rent,
// the tenant's margin, and whether the rent lies in the band; "-" without a floor).
std::vector<std::vector<std::string>> rent_method_rows(const Negotiation& n);

// The heading of the break-even of one rent, headed by its lease's label ("Break-even
// under the flexible rent, 138.57 per acre as planned, moving with the change"); the
// line of its price and yield changes, each with the rent there where the rent moves
// ("Change in price +10.1% (the rent there 150.00), in yield +10.1% (150.00)"), of the
// crops changed (`of_crops`: " of CORN only", or empty for every crop); and its table:
// a head row, then per crop its name, price and yield ("none in range" where none is).
std::string break_even_heading(const BreakEven& rent);
std::string break_even_changes(const BreakEven& rent, std::string_view of_crops);
std::vector<std::vector<std::string>> break_even_rows(const BreakEven& rent,
                                                      const dialogue::FarmPlan& plan);

// Every rent's break-even in one table, a column per rent, for a page with little
// room: a head row ("Break-even", then each rent's lease label: "fixed", "owner's
// floor"), then the rows "price change" and "yield change" ("none" where none is),
// "rent there" (the rent where the bid meets it: a moving rent's at the price change,
// and at the yield change after it where that differs, the row then "rent there
// (price, yield)"), and each crop's "CORN price" and "CORN yield".
std::vector<std::vector<std::string>> break_even_summary_rows(const Negotiation& n,
                                                              const dialogue::FarmPlan& plan);

}  // namespace acrewise::whatif
