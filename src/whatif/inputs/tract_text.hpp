#pragma once
// Writing a tract file: the text of a tract with every key, defaults too, so that the
// file documents the assumptions, a short comment per section, and every number as the
// shortest decimal that reads back to the same single; then the tables of its lease,
// landowner and risk terms where it has them, each term as the shortest decimal that
// reads back to the same double. read_tract of the text gives the same plan, field for
// field, and the same terms.

#include "whatif/inputs/conversion.hpp"
#include "whatif/inputs/tract_file.hpp"

namespace acrewise::whatif::inputs {

// The text of `tract`; a crop without a unit gets its kind's usual one. Refused where a
// name (the tract's, a crop's) or a unit cannot stand in a tract file, where a term is
// one that the reader would refuse (an asking rent below 0, say, which an option may
// give), and where the plan is one that a tract file cannot hold: no acres, or more
// acres in crops and fallow than in the tract.
Conversion tract_text(const Tract& tract);

}  // namespace acrewise::whatif::inputs
