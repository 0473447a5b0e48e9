#pragma once
// The change menu, the hub of change mode, and the assumption questions 7 to 11
// that only it offers: the operator's labor and management rate, the summerfallow
// and setaside cost, the machinery fixed cost, the labor hours and the deficiency
// payment rate by crop. Each function is one state of the dialogue.

#include "dialogue/dialogue_state.hpp"

namespace acrewise::dialogue {

Step ask_change_menu(Dialogue& d, bool help);
Step ask_operator_labor_rate(Dialogue& d, bool help);
Step ask_fallow_cost(Dialogue& d, bool help);
Step ask_machinery_fixed_cost(Dialogue& d, bool help);
Step ask_labor_hours(Dialogue& d, bool help);
Step ask_deficiency_rate(Dialogue& d, bool help);

}  // namespace acrewise::dialogue
