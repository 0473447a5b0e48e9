#pragma once
// The properties that the what-if layer must have for any bytes taken as an answer
// file: the checked replay is the plain replay, the findings are in order, on lines
// of the file, one printable line each; the grid's base cell is the computation's own
// figure and the bid never falls as a price or a yield rises; each break-even change
// is the first tenth of a percent that reaches the rent; every writer's output reads
// back with the figures it was given. Shared by the fuzz target and the tests.

#include <string>
#include <string_view>

namespace acrewise::fuzz {

// Replays `input` as an answer file, analyses it and writes every output; returns
// what went wrong, or an empty string when every property holds.
std::string check_what_if(std::string_view input);

}  // namespace acrewise::fuzz
