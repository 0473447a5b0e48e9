#pragma once
// The LIST command: every answer and every assumption of the current farm plan as
// items 1 to 11, numbered like the questions of the change menu, with one pause
// after item 6. It reads the plan only.

#include <cstdint>

#include "console/console.hpp"
#include "dialogue/farm_plan.hpp"

namespace acrewise::answers {
class AnswerObserver;
}  // namespace acrewise::answers

namespace acrewise::dialogue {

enum class ListingOutcome : std::uint8_t { Done, PauseEnded };

// `pause_observer` is handed to the reader of its pause.
ListingOutcome write_summary_listing(console::Console& console, const FarmPlan& plan,
                                     answers::AnswerObserver* pause_observer = nullptr);

}  // namespace acrewise::dialogue
