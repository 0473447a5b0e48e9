#pragma once
// The start and the end of every run: the title, the description offer and the
// description with its pause; the end message.

#include <cstdint>

#include "console/console.hpp"

namespace acrewise::dialogue {

enum class IntroductionOutcome : std::uint8_t {
  Continue,         // the offer was answered Y (after the description) or N
  Stop,             // STOP, or end of input at the offer: the run ends
  PauseEndOfInput,  // the input ended at the description's pause
};

IntroductionOutcome run_introduction(console::Console& console);

// Writes the end message "End of ACREWISE" below the last answer; the run then ends
// with exit status 0.
void end_run(console::Console& console);

// Ends the run at a pause that met end of input; exit status 1.
void end_run_at_pause(console::Console& console);

}  // namespace acrewise::dialogue
