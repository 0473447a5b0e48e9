#pragma once
// Every state of the dialogue: the questions declared as their rows of the transition
// tables (numeric_question.hpp), the states that are special written out as plain
// functions, and the one dispatch from a State to its function.

#include <string_view>

#include "dialogue/dialogue_state.hpp"

namespace acrewise::dialogue {

// Enters one state: writes its texts, reads its answer, stores it, and says where the
// dialogue goes next. End and PauseEnded are returned as they are.
Step enter(Dialogue& d, Step step);

// The state as the transition tables name it ("Q1 total acres"), for messages.
std::string_view state_name(State state);

}  // namespace acrewise::dialogue
