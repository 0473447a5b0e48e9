#pragma once
// The numbers that the what-if questions are given, on the command line and on the
// page alike: a decimal number ("-12.5", "10", ".5"), the cushion, and a list of percent
// changes ("-20,0,10", "-30:30:10", or both joined by
// commas). They are read exactly and without regard to the locale: a value is the
// double nearest to the decimal written, so -30:30:10 gives the very values that
// -30,-20,-10,0,10,20,30 gives.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace acrewise::whatif {

// The most changes a list may hold: the grid has one computation per pair.
inline constexpr std::size_t max_changes = 1000;
// A change is above this and at most max_change, in percent.
inline constexpr double min_change = -100;
inline constexpr double max_change = 1000;

// An optional sign, then digits with at most one point among or before them; at most
// 15 digits, at most 9 of them after the point. Blanks around it are ignored. False,
// with `error` saying why, for anything else.
bool parse_decimal(std::string_view text, double& value, std::string& error);

// The cushion, a percent of the gross returns: a decimal from 0 to 100. False, with
// `error` saying why, for anything else.
bool parse_cushion(std::string_view text, double& percent, std::string& error);

// A comma-separated list whose items are changes or ranges FROM:TO:STEP (FROM, then
// every STEP up to TO; STEP above 0, FROM not above TO). Every change above
// min_change and at most max_change, at most max_changes in all. False, with `error`
// saying why, for anything else; `changes` is then left as it was.
bool parse_changes(std::string_view text, std::vector<double>& changes, std::string& error);

}  // namespace acrewise::whatif
