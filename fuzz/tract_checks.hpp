#pragma once
// The properties that the tract file reader must have for any bytes: every error is
// one printable line at a place in the file, in order of position, and a tract comes
// exactly when there is none; a file that reads gives the same tract when read again,
// and its written tract file reads back to the same plan; where its answer file can be
// written, the dialogue runs that file to the same plan and figures. Shared by the
// fuzz target and the tests.

#include <string>
#include <string_view>

#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"
#include "whatif/inputs/tract_document.hpp"

namespace acrewise::fuzz {

// The first field in which the two plans differ ("crops[2].acres"), or an empty string.
// Crop positions beyond the crop count are not compared: nothing reads them.
std::string plan_difference(const dialogue::FarmPlan& a, const dialogue::FarmPlan& b);

// Whether the two results are the same figures, bit for bit.
bool same_figures(const dialogue::RentBidResult& a, const dialogue::RentBidResult& b);

// Reads `input` as a tract file; returns what went wrong, or an empty string when every
// property holds.
std::string check_tract(std::string_view input);

// Where the two documents first differ ("crops[1].acres: the value"), or an empty
// string: the same types at the same places, the same values and numbers' texts, each
// table's keys at their places (in any order), each array's values in order.
std::string document_difference(const whatif::inputs::Node& a, const whatif::inputs::Node& b);

// The tract scanner held to toml++ for `input`: where it makes a document, toml++ reads
// the same bytes (with the values no key takes emptied) to the same document; where it
// finds a fault, toml++ fails on the bytes it is given too. What went wrong, or an
// empty string.
std::string check_scan(std::string_view input);

}  // namespace acrewise::fuzz
