#pragma once
// The reply code with which the numeric answer reader hands a question's answer back
// to the dialogue: the numbers were taken, or the user asked for something else.

#include <cstdint>

namespace acrewise::answers {

// The values are the codes of the reply options: an option's code is its position in
// the availability mask plus one.
enum class ReplyCode : std::int16_t {
  Accepted = 1,  // every wanted number (and the text) taken and within its limits
  Help,          // HELP
  EmptyLine,     // the first five columns blank, or the input has ended
  Stop,          // STOP
  Repeat,        // REPEAT, where the question offers it
  Restart,       // RESTART
  Back,          // BACK, where the question offers it
  Help2,         // never returned: HELP matches first and its digit is always 0
  Run,           // RUN, where the question offers it
};

}  // namespace acrewise::answers
