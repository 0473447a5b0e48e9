/*
 * A run is a loop over steps: enter handles one step and returns the next, and the loop stops at
 * the end of the dialogue or of the input. The plan and the observers travel in the Dialogue, and
 * each way out passes through end_with.
 */
#include "dialogue/run_dialogue.hpp"

#include <string_view>

#include "dialogue/question_flow.hpp"
#include "dialogue/question_texts.hpp"

namespace acrewise::dialogue {
namespace {

// The failures are checked after the message because writing it can fail too; failed output
// outranks a failed read.
RunEnd end_with(console::Console& console, std::string_view message, RunEnd end) {
  console::stop_with_message(console, message);
  if (console.output_failed()) return RunEnd::OutputFailed;
  if (console.input_failed()) return RunEnd::ReadFailed;
  return end;
}

}  // namespace

RunEnd run_states(Dialogue& d, Step first) {
  Step step = first;
  for (;;) {
    if (d.observer != nullptr) d.observer->moving_to(step, d.plan);
    step = enter(d, step);
    // Tested before the general end of input, which would otherwise report this run as Stopped.
    if (step.state == State::PauseEnded) {
      if (d.observer != nullptr) d.observer->moving_to(step, d.plan);
      return end_with(d.console, "End of input during a pause - ACREWISE stopped",
                      RunEnd::InputEndedAtPause);
    }
    // The one rule for the end of input: once it has ended, no question is asked
    // again, and the run ends as STOP ends it.
    if (step.state == State::End || d.console.last_read_ended()) {
      if (d.observer != nullptr) d.observer->moving_to({State::End}, d.plan);
      return end_with(d.console, "End of ACREWISE", RunEnd::Stopped);
    }
  }
}

RunEnd run_dialogue(console::Console& console, RunObserver* observer,
                    answers::AnswerObserver* answers_observer) {
  write_format(console, fmt_title);
  Dialogue d(console);
  d.observer = observer;
  d.answers_observer = answers_observer;
  return run_states(d, {State::DescriptionOffer});
}

}  // namespace acrewise::dialogue
