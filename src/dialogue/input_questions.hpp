#pragma once
// Questions 1 to 6, through which the user describes the tract: total acres,
// summerfallow and setaside acres, the crop list with its acreage check, the farm
// programs, additional machinery and hired labor, the interest rate. Each function
// is one state of the dialogue: it writes its text (the help text first when
// `help` is set), reads the answer, stores it, and returns where to go next.

#include "dialogue/dialogue_state.hpp"

namespace acrewise::dialogue {

Step ask_total_acres(Dialogue& d, bool help);
Step ask_fallow_acres(Dialogue& d, bool help);
Step enter_crop_list(Dialogue& d, bool help);
Step read_crop_line(Dialogue& d);
Step close_crop_list(Dialogue& d);
Step confirm_acreage(Dialogue& d);
Step begin_farm_programs(Dialogue& d);
Step next_farm_program(Dialogue& d);
Step ask_farm_program(Dialogue& d, bool help);
Step ask_machinery_or_labor(Dialogue& d, bool clear_answers);
Step ask_machinery_amount(Dialogue& d, bool help);
Step ask_hired_labor(Dialogue& d, bool help);
Step ask_interest_rate(Dialogue& d, bool help);

}  // namespace acrewise::dialogue
