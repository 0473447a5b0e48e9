#pragma once
// The state of the dialogue for one run: the farm plan, the most recent rent-bid
// result, the change-mode flag, and the working areas handed to the readers. The
// question states of the dialogue's state machine are named in State; each state
// is one function that asks its question and returns the next Step.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "answers/reply_code.hpp"
#include "console/console.hpp"
#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"

namespace acrewise::dialogue {

class RunObserver;

enum class State : std::uint8_t {
  RestartPoint,
  TotalAcres,             // question 1
  FallowAcres,            // question 2
  CropList,               // question 3 from its start: its text, then an empty crop list
  CropLine,               // question 3: the next crop line, without a text
  CloseCropList,          // question 3 closed by STOP: the acreage check
  AcreageConfirmation,    // the yes/no question after the acreage check
  FarmPrograms,           // question 4 from its start
  NextFarmProgram,        // question 4: on to the next wheat or feed grain crop
  FarmProgramCrop,        // question 4 for the crop at hand
  MachineryOrLabor,       // question 5: its three answers set to 0, then the yes/no question
  MachineryOrLaborAgain,  // the yes/no question again, the answers left as they are
  MachineryAmount,
  HiredLabor,
  InterestRate,  // question 6
  Computation,
  CommandMenu,
  ChangeMenu,
  OperatorLaborRate,   // question 7
  FallowCost,          // question 8
  MachineryFixedCost,  // question 9
  LaborHours,          // question 10
  DeficiencyRate,      // question 11
  End,
  PauseEnded,
};

// The next state, and whether it writes its help text before its question.
struct Step {
  State state;
  bool help = false;
};

struct Dialogue {
  explicit Dialogue(console::Console& console_in) : console(console_in) {
    name_text.fill(' ');
    spare_text.fill(' ');
  }
  Dialogue(const Dialogue&) = delete;
  Dialogue& operator=(const Dialogue&) = delete;

  // Asks for as many numbers as limits are given, with no text; the values are in
  // `values` after ReplyCode::Accepted.
  answers::ReplyCode ask_numbers(std::initializer_list<float> lower,
                                 std::initializer_list<float> upper, std::int32_t option_mask = 11);

  console::Console& console;
  RunObserver* observer = nullptr;
  FarmPlan plan;
  RentBidResult result;
  // 0 in the first pass after a start or a RESTART, 1 once the change menu has been
  // entered: an answered question then returns to the change menu.
  std::int16_t change_mode = 0;
  // Question 4's loop: the crop entry at hand, and whether any crop was asked.
  std::int16_t crop_at_hand = 0;
  bool farm_program_asked = false;

  std::array<float, 20> values{};
  std::array<float, 20> lower_limits{};
  std::array<float, 20> upper_limits{};
  std::array<char, 80> name_text{};   // the reader writes its first 20 characters
  std::array<char, 80> spare_text{};  // handed over where no text is wanted
};

// Where the replies other than Accepted lead at most questions: HELP writes the help
// text and asks again, an empty line and REPEAT ask again, RESTART goes to the
// restart point; STOP and BACK lead where the question says. HELP2 and RUN are
// never offered.
Step follow(answers::ReplyCode reply, State self, State on_stop, State on_back);

}  // namespace acrewise::dialogue
