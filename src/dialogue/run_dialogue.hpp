#pragma once
// The program's main routine: the title, the description offer, the restart point, the
// first pass through the questions, the computation and the command menu, until the
// run ends, and how it ended.

#include <cstdint>

#include "console/console.hpp"
#include "dialogue/dialogue_state.hpp"
#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"

namespace acrewise::dialogue {

// How a run ended. The end message has been written in every case the output allowed.
enum class RunEnd : std::uint8_t {
  Stopped,            // "End of ACREWISE": STOP, or the input ended at a question
  InputEndedAtPause,  // the input ended during a "Press ENTER" pause
  ReadFailed,         // a read failed; the run ended as at the end of its input there
  OutputFailed,       // some output could not be written (a failed read may precede it)
};

// Told what a run does, for the tools that replay answer files; the interactive
// program watches nothing.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // A rent-bid computation has just been made: from here on RUN reports `result`.
  virtual void computed(const FarmPlan& plan, const RentBidResult& result) = 0;
  // The run goes on to `step`, with the plan as it stands; the last step of a run is
  // End or PauseEnded.
  virtual void moving_to(Step step, const FarmPlan& plan) = 0;
};

// Runs one whole run on `console`; all output has been sent when it returns.
// `answers_observer` is handed to every reader.
RunEnd run_dialogue(console::Console& console, RunObserver* observer = nullptr,
                    answers::AnswerObserver* answers_observer = nullptr);

// Moves from state to state, from `first` on, until the run ends, and ends it.
RunEnd run_states(Dialogue& d, Step first);

}  // namespace acrewise::dialogue
