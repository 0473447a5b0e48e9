#include "dialogue/run_dialogue.hpp"

#include "dialogue/introduction.hpp"

namespace acrewise::dialogue {

ExitStatus run_dialogue(console::Console& console) {
  switch (run_introduction(console)) {
    case IntroductionOutcome::PauseEndOfInput:
      end_run_at_pause(console);
      return ExitStatus::PauseEndOfInput;
    case IntroductionOutcome::Stop:
    case IntroductionOutcome::Continue:
      break;
  }
  end_run(console);
  return ExitStatus::Success;
}

}  // namespace acrewise::dialogue
