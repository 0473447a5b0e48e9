#pragma once
// The program's main routine: the introduction, the restart point, the first pass
// through the questions, the computation and the command menu, until the run ends.

#include <cstdint>

#include "console/console.hpp"

namespace acrewise::dialogue {

enum class ExitStatus : std::uint8_t {
  Success = 0,          // STOP, or end of input at a question
  PauseEndOfInput = 1,  // the input ended at a pause
  Usage = 2,            // an unknown command-line argument
  OutputError = 3,      // the output could not be written
  InputError = 4,       // the input could not be read
};

// Runs one whole run of the program on `console`; the end message has been written
// and all output sent when it returns.
ExitStatus run_dialogue(console::Console& console);

}  // namespace acrewise::dialogue
