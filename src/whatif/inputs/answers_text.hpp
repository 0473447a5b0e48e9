#pragma once
// Writing an answer file: the lines that `acrewise` reads to the plan of a tract, or
// the reasons why the dialogue cannot be told that plan (a number outside its limits
// or that no typed decimal gives, a name it cannot take, a kind other than the name's,
// payments, farm program answers on a crop it asks none of).

#include "whatif/inputs/conversion.hpp"
#include "whatif/inputs/tract_file.hpp"

namespace acrewise::whatif::inputs {

// The answer file that takes the dialogue through the tract's plan to one computation,
// then RUN with the short report, which shows the bid, and STOP: every answer and
// assumption, questions 7 to 11 only where they differ from the defaults. The tract's names other
// than its crops' and its units are not said.
Conversion answers_text(const Tract& tract);

}  // namespace acrewise::whatif::inputs
