#pragma once
// The program's main routine: the introduction, the restart point, the first pass
// through the questions, the computation and the command menu, until the run ends.

#include <cstdint>

#include "console/console.hpp"
#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"

namespace acrewise::dialogue {

enum class ExitStatus : std::uint8_t {
  Success = 0,          // STOP, or end of input at a question
  PauseEndOfInput = 1,  // the input ended at a pause
  Usage = 2,            // an unknown command-line argument
  OutputError = 3,      // the output could not be written
  InputError = 4,       // the input could not be read
};

// Told what a run does, for the tools that replay answer files; the interactive
// program watches nothing.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // A rent-bid computation has just been made: from here on RUN reports `result`.
  virtual void computed(const FarmPlan& plan, const RentBidResult& result) = 0;
};

// Runs one whole run of the program on `console`; the end message has been written
// and all output sent when it returns.
ExitStatus run_dialogue(console::Console& console, RunObserver* observer = nullptr);

}  // namespace acrewise::dialogue
