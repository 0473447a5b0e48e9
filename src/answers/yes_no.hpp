#pragma once
// The yes/no reader and the pause. ask_yes_no turns one answer line into a
// YesNoReply on which the caller branches; pause_for_enter holds the screen until
// Enter. Neither writes the question: the caller has done that.

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/console.hpp"

namespace acrewise::answers {

class AnswerObserver;

enum class YesNoReply : std::int16_t {
  Yes = 1,
  No,
  Stop,
  Help,
  Repeat,
  Restart,
  Back,
  Run,
  Options
};

// Writes the prompt and reads one line. Never returns a code above `limit`: a higher
// one arrives as `limit`, and so do an empty answer, an unknown one and end of input.
// `observer`, when given, is told what the line was taken as.
// REQUIRES: 1 <= limit <= 9.
YesNoReply ask_yes_no(console::Console& console, YesNoReply limit,
                      AnswerObserver* observer = nullptr);

enum class PauseOutcome : std::uint8_t { Continued, EndOfInput };

// Shows "Press ENTER key to continue ..." and reads one line, whatever it holds.
PauseOutcome pause_for_enter(console::Console& console, AnswerObserver* observer = nullptr);

}  // namespace acrewise::answers
