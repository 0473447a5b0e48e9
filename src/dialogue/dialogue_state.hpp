#pragma once
// The dialogue's state machine: its states, named after the rows of the transition
// tables, how a state is entered, the Step that a state hands back, and the state of
// one run (the farm plan, the most recent rent-bid result, the change-mode flag and
// the working areas of the readers).

#include <array>
#include <cstdint>

#include "console/console.hpp"
#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"

namespace acrewise::answers {
class AnswerObserver;
}  // namespace acrewise::answers

namespace acrewise::dialogue {

class RunObserver;

enum class State : std::uint8_t {
  DescriptionOffer,     // the description offer, and on Y the description
  RestartPoint,         // the banner and the defaults, then question 1
  TotalAcres,           // question 1
  FallowAcres,          // question 2
  CropList,             // question 3: crop lines until STOP, then the acreage check
  AcreageConfirmation,  // the yes/no question of the acreage check
  FarmPrograms,         // question 4: a question per wheat or feed grain crop
  MachineryOrLabor,     // question 5: the yes/no question
  MachineryAmount,      // question 5 after Y
  HiredLabor,           // question 5 after the machinery amount
  InterestRate,         // question 6
  Computation,          // the rent bid computed, then the command menu
  CommandMenu,
  ReportChoice,  // RUN: the LONG or SHORT report
  ChangeMenu,
  OperatorLaborRate,   // question 7
  FallowCost,          // question 8
  MachineryFixedCost,  // question 9
  LaborHours,          // question 10
  DeficiencyRate,      // question 11
  End,                 // the end message: the run is over
  PauseEnded,          // the input ended at a pause: the run is over
};

// How a state is entered.
enum class Entry : std::uint8_t {
  Ask,     // from its start: what it does first, its question text, then a read
  Help,    // its help text first, then as Ask; question 4 stays at the crop at hand
  Resume,  // without its start: the crop list's next line, question 4 at the crop at
           // hand, question 5's yes/no question without setting its answers to 0
};

// Where the dialogue goes next.
struct Step {
  State state;
  Entry entry = Entry::Ask;

  friend bool operator==(const Step&, const Step&) = default;
};

struct Dialogue {
  explicit Dialogue(console::Console& console_in) : console(console_in) {
    name_text.fill(' ');
    spare_text.fill(' ');
  }
  Dialogue(const Dialogue&) = delete;
  Dialogue& operator=(const Dialogue&) = delete;

  console::Console& console;
  // Told of each step and computation, and of what the readers took from each line,
  // by the tools that replay answer files; none in the program itself.
  RunObserver* observer = nullptr;
  answers::AnswerObserver* answers_observer = nullptr;
  FarmPlan plan;
  RentBidResult result;
  // 0 in the first pass after a start or a RESTART, 1 once the change menu has been
  // entered: an answered question then returns to the change menu.
  std::int16_t change_mode = 0;
  // Question 4's loop: the crop entry at hand, and whether any crop was asked.
  std::int16_t crop_at_hand = 0;
  bool farm_program_asked = false;

  std::array<char, crop_name_length> name_text{};  // the reader writes its first 20
  std::array<char, 80> spare_text{};               // handed over where no text is wanted
};

}  // namespace acrewise::dialogue
