/*
 * Checks enter() one state at a time against tables of expected results. A table row gives the
 * state, how it is entered and the bytes waiting on the console; Entered builds a known plan from
 * it, calls enter() once and keeps the Step, the plan and the screen output for the test to read.
 * The parameterized test compares the Step, the second test adds the texts written and their
 * order, and the third looks up single values in the plan or the dialogue. Rows share no state,
 * since a new Entered is built for each of them, so their order does not matter.
 */
#include "dialogue/question_flow.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "console/ascii.hpp"
#include "console/memory_device.hpp"
#include "dialogue/rent_bid.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise::dialogue {
namespace {

// Names the entry for failure messages and test names. The switch has no default, so a compiler
// that warns about unhandled enumerators points here when Entry gains one.
std::string_view entry_name(Entry entry) {
  switch (entry) {
    case Entry::Ask:
      return "Ask";
    case Entry::Help:
      return "Help";
    case Entry::Resume:
      return "Resume";
  }
  // Reached for a value outside the three enumerators, where running off the end of the function
  // would be undefined behaviour.
  return "?";
}

}  // namespace

// A Step in a failure message: "Q2 fallow acres (Help)".
void PrintTo(const Step& step, std::ostream* out) {
  *out << state_name(step.state) << " (" << entry_name(step.entry) << ")";
}

namespace {

// One state entered with the bytes of one reply, and the Step it hands back: a row of
// the question-flow or change-menu table against one column.
struct Transition {
  // Rows fill these fields by position, so their order is part of the tables: "Resume, 0, 1" after
  // the next step means entry, change mode and crop at hand. A new field belongs at the end, with
  // a default, or the existing rows shift.
  State state;
  // More than a label: a text ending in "end of input" or "refused" switches on a further check in
  // LeadsWhereTheTableSays. It also goes into the test name, so rows alike in state, entry and
  // flags need different texts here.
  const char* reply;  // the column: a reply code, a yes/no answer or a menu word
  // All the bytes the run can read; a read past them meets the end of the input. "Y\n\n" therefore
  // answers the description offer and then its pause, while "Y\n" ends at the pause and gives
  // PauseEnded.
  std::string_view input;
  // The Step expected back from enter(). The rows of Stored leave it as {}, because that test does
  // not compare it.
  Step next;
  // How the state is entered, not how it is left; the entry expected afterwards is part of next.
  Entry entry = Entry::Ask;
  // Copied into the dialogue before the state is entered. It decides where many accepted answers
  // lead: 100 at TotalAcres goes on to FallowAcres with 0 and to ChangeMenu with 1.
  std::int16_t change_mode = 0;
  // An index into the plan's crops. Entered adds two crops, so 0 and 1 are crops and 2 is past the
  // last one, where question 4 reads nothing and moves on.
  std::int16_t crop_at_hand = 0;  // question 4: 1 is the feed grain crop
  // The limit 40 is the 20 fallow acres plus two crops of 10 acres. With 30, STOP at the crop list
  // leads to AcreageConfirmation instead of FarmPrograms.
  float total_acres = 100;        // below 40, the crops and fallow exceed it
  // Matters past the last crop of question 4 in change mode: with true the dialogue goes to
  // ChangeMenu, with false to MachineryOrLabor.
  bool farm_program_asked = false;
};

// The tables name states and entries as the transition tables do.
using enum State;
using enum Entry;

// The change_mode value of a dialogue that is changing answers, named so that a row reads "Ask,
// changing". A first pass has 0.
constexpr std::int16_t changing = 1;

// The plan the states are entered with: 100 acres, 20 of them fallow, a wheat crop and
// a barley crop of 10 acres each, the wheat's ASCS yield 30, machinery of 7000 and 100
// hours of labor at 10, an interest rate of 9, an operator's rate of 25; its rent bid
// computed.
struct Entered {
  // Does the whole run: fills the plan, sets the dialogue's position from the row, enters the
  // state and flushes the output. A test that holds an Entered has nothing left to call and just
  // reads its members.
  explicit Entered(const Transition& t) : screen(t.input), d(screen.console) {
    // The defaults come first so that the values set below stand over them.
    d.plan.set_defaults();
    d.plan.total_acres = t.total_acres;
    d.plan.fallow_acres = 20;
    // The arguments follow the order of a typed crop line: acres, yield, price, cost per acre,
    // name. The order of the two calls matters as well, since it makes the wheat crop 0 and the
    // barley crop 1, and question 4 picks its wheat or feed grain text by the crop at hand.
    d.plan.add_crop(10, 30, 3, 40, test_support::crop_name("WHEAT"));
    d.plan.add_crop(10, 50, 2, 40, test_support::crop_name("BARLEY"));
    // These amounts are neither zero nor the answers that the storing checks type (5000, then 120
    // hours at 11), so both a clearing and a new answer show up as a change.
    d.plan.machinery_cost = 7000;
    d.plan.hired_labor_hours = 100;
    d.plan.hired_labor_wage = 10;
    d.plan.interest_rate = 9;
    // Has to follow add_crop, which makes crop 0. The barley's ASCS yield is left alone and is
    // expected to be 0, which plan_crops_kept relies on. The 30 differs from the 31 typed in the
    // wheat rows, so a stored answer can be told from the old value.
    d.plan.crops[0].ascs_yield = 30;
    // Differs from the default of 15, so the restart rows can see the default come back.
    d.plan.operator_labor_rate = 25;
    // Computed after the plan is complete, so that the result belongs to the plan the state is
    // entered with. Setting a plan value below this line would leave the two out of step.
    compute_rent_bid(d.plan, d.result);
    // From here on the row decides: these three fields place the dialogue where a longer
    // conversation would have brought it, without replaying the earlier questions.
    d.change_mode = t.change_mode;
    d.crop_at_hand = t.crop_at_hand;
    d.farm_program_asked = t.farm_program_asked;
    // One call and no loop: when the Step names the same state again, as after an empty line, the
    // question is not asked a second time. The output therefore belongs to a single entry.
    next = enter(d, {t.state, t.entry});
    // The report that follows SHORT, for example, is written after that answer has been read, and
    // the tests look for its heading in the device's output.
    screen.console.flush();  // what was written after the last read too
  }
  // Declared before the dialogue because members are built in declaration order and d is
  // constructed from this console. Swapping the two would hand d a console that does not exist
  // yet.
  console::MemoryConsole screen;
  Dialogue d;
  // End is a placeholder until the constructor assigns the Step that enter() returns.
  Step next{End};
};

// Holds nothing of its own; it ties the four tables to one test body. Another table needs just an
// array of Transition and an INSTANTIATE_TEST_SUITE_P line with a new prefix.
class QuestionFlow : public testing::TestWithParam<Transition> {};

// Builds a readable name from the columns that differ from their defaults, so that ordinary rows
// stay short. The row {TotalAcres, "Accepted", "100\n", {ChangeMenu}, Ask, changing} becomes "Q1
// total acres changing Accepted". The input and the expected step are left out, so two rows that
// differ in those alone would get the same name.
std::string row_name(const Transition& t) {
  std::string name = std::string(state_name(t.state));
  // Crop 0 gets no mention, being the default, and neither does 2, whose rows say "past the last
  // crop" in their reply text.
  if (t.crop_at_hand == 1) name += " feed grain";
  if (t.entry != Ask) name += " entered as " + std::string(entry_name(t.entry));
  if (t.change_mode == changing) name += " changing";
  // Fits because the one other acreage used in the tables is 30, below the 40 acres planned. A row
  // with, say, 250 acres here would be named wrongly.
  if (t.total_acres != 100) name += " acres exceeded";
  if (t.farm_program_asked) name += " after a farm program";
  name += " ";
  name += t.reply;
  return name;
}

// GoogleTest finds this through the type's namespace and uses it when it prints a row as the
// test's parameter. Without it the struct would be printed as raw bytes.
void PrintTo(const Transition& t, std::ostream* out) {
  *out << row_name(t);
}

// A test name: letters, digits and underscores.
std::string test_name(const testing::TestParamInfo<Transition>& info) {
  // GoogleTest also wants the names within one instantiation to be unique. Different marks all
  // turn into an underscore, so two replies that differ in punctuation alone would collide;
  // "Accepted 2" and "Accepted 2.5" stay apart as Accepted_2 and Accepted_2_5.
  std::string name = row_name(info.param);
  for (char& c : name) {
    // The upper-case copy is for the range test alone; a letter that passes keeps its own case in
    // the name.
    const char upper = ascii::to_upper(c);
    const bool plain = (upper >= 'A' && upper <= 'Z') || ascii::is_digit(c);
    if (!plain) c = '_';
  }
  return name;
}

// Runs once for each row of the four tables. The checks are EXPECTs, so a wrong step does not hide
// the result of the checks after it.
TEST_P(QuestionFlow, LeadsWhereTheTableSays) {
  const Transition& t = GetParam();
  const Entered run(t);
  // A mismatch prints both steps by name through PrintTo, and the output with it, which usually
  // shows which question or message the state really wrote.
  EXPECT_EQ(run.next, t.next) << "output: " << test_support::visible(run.screen.device.output());
  // The readers see the end of the input as an empty line; run_states ends the run on it.
  if (std::string_view(t.reply).ends_with("end of input")) {
    // An empty line and the end of the input give the same Step, as the EmptyLine and "end of
    // input" rows of TotalAcres show. This flag is what tells them apart, so without the check the
    // row could pass for the wrong reason.
    EXPECT_TRUE(run.screen.console.last_read_ended());
  }
  if (std::string_view(t.reply).ends_with("refused")) {
    // The expected Step of a refused BACK equals that of an empty line, since the reader goes on
    // to the end of the input. The message is the evidence that BACK was read and turned down.
    EXPECT_NE(run.screen.device.output().find("That option is not available"), std::string::npos);
  }
}

// The numeric questions of the first pass. An empty line and REPEAT ask again; end of
// input arrives as an empty line (run_states then ends the run).
const Transition first_pass[] = {
    {TotalAcres, "Accepted", "100\n", {FallowAcres}},
    {TotalAcres, "Accepted", "100\n", {ChangeMenu}, Ask, changing},
    {TotalAcres, "Help", "HELP\n", {TotalAcres, Help}},
    {TotalAcres, "EmptyLine", "\n", {TotalAcres}},
    {TotalAcres, "end of input", "", {TotalAcres}},
    {TotalAcres, "Stop", "STOP\n", {End}},
    {TotalAcres, "Repeat", "REPEAT\n", {TotalAcres}},
    {TotalAcres, "Restart", "RESTART\n", {RestartPoint}},
    {TotalAcres, "Back", "BACK\n", {TotalAcres}},

    {FallowAcres, "Accepted", "20\n", {CropList}},
    {FallowAcres, "Accepted", "20\n", {ChangeMenu}, Ask, changing},
    {FallowAcres, "Help", "HELP\n", {FallowAcres, Help}},
    {FallowAcres, "EmptyLine", "\n", {FallowAcres}},
    {FallowAcres, "end of input", "", {FallowAcres}},
    {FallowAcres, "Stop", "STOP\n", {End}},
    {FallowAcres, "Repeat", "REPEAT\n", {FallowAcres}},
    {FallowAcres, "Restart", "RESTART\n", {RestartPoint}},
    {FallowAcres, "Back", "BACK\n", {TotalAcres}},

    // The crop list reads its next line without the question text (Resume); HELP and
    // REPEAT start it over from its start, STOP closes it.
    {CropList, "Accepted", "10 30 3 40 OATS\n", {CropList, Resume}},
    {CropList, "Help", "HELP\n", {CropList, Help}, Resume},
    {CropList, "EmptyLine", "\n", {CropList, Resume}, Resume},
    {CropList, "end of input", "", {CropList, Resume}, Resume},
    {CropList, "Stop", "STOP\n", {FarmPrograms}, Resume},
    {CropList, "Stop", "STOP\n", {ChangeMenu}, Resume, changing},
    {CropList, "Stop", "STOP\n", {AcreageConfirmation}, Resume, 0, 0, 30},
    {CropList, "Repeat", "REPEAT\n", {CropList}, Resume},
    {CropList, "Restart", "RESTART\n", {RestartPoint}, Resume},
    {CropList, "Back", "BACK\n", {FallowAcres}, Resume},

    // Question 4: the wheat question for the crop at hand 0, the feed grain question for
    // the barley at 1. Accepted moves to the next crop; BACK enters question 3 anew.
    {FarmPrograms, "Accepted", "30\n", {FarmPrograms, Resume}},
    {FarmPrograms, "Help", "HELP\n", {FarmPrograms, Help}},
    {FarmPrograms, "EmptyLine", "\n", {FarmPrograms, Resume}},
    {FarmPrograms, "end of input", "", {FarmPrograms, Resume}},
    {FarmPrograms, "Stop", "STOP\n", {End}},
    {FarmPrograms, "Repeat", "REPEAT\n", {FarmPrograms, Resume}},
    {FarmPrograms, "Restart", "RESTART\n", {RestartPoint}},
    {FarmPrograms, "Back", "BACK\n", {CropList}},
    {FarmPrograms, "Accepted", "50 5\n", {FarmPrograms, Resume}, Resume, 0, 1},
    {FarmPrograms, "Help", "HELP\n", {FarmPrograms, Help}, Resume, 0, 1},
    {FarmPrograms, "EmptyLine", "\n", {FarmPrograms, Resume}, Resume, 0, 1},
    {FarmPrograms, "end of input", "", {FarmPrograms, Resume}, Resume, 0, 1},
    {FarmPrograms, "Stop", "STOP\n", {End}, Resume, 0, 1},
    {FarmPrograms, "Repeat", "REPEAT\n", {FarmPrograms, Resume}, Resume, 0, 1},
    {FarmPrograms, "Restart", "RESTART\n", {RestartPoint}, Resume, 0, 1},
    {FarmPrograms, "Back", "BACK\n", {CropList}, Resume, 0, 1},

    {MachineryAmount, "Accepted", "5000\n", {HiredLabor}},
    {MachineryAmount, "Accepted", "5000\n", {HiredLabor}, Ask, changing},
    {MachineryAmount, "Help", "HELP\n", {MachineryAmount, Help}},
    {MachineryAmount, "EmptyLine", "\n", {MachineryAmount}},
    {MachineryAmount, "end of input", "", {MachineryAmount}},
    {MachineryAmount, "Stop", "STOP\n", {End}},
    {MachineryAmount, "Repeat", "REPEAT\n", {MachineryAmount}},
    {MachineryAmount, "Restart", "RESTART\n", {RestartPoint}},
    {MachineryAmount, "Back", "BACK\n", {MachineryOrLabor}},

    {HiredLabor, "Accepted", "100 10\n", {InterestRate}},
    {HiredLabor, "Accepted", "100 10\n", {ChangeMenu}, Ask, changing},
    {HiredLabor, "Help", "HELP\n", {HiredLabor, Help}},
    {HiredLabor, "EmptyLine", "\n", {HiredLabor}},
    {HiredLabor, "end of input", "", {HiredLabor}},
    {HiredLabor, "Stop", "STOP\n", {End}},
    {HiredLabor, "Repeat", "REPEAT\n", {HiredLabor}},
    {HiredLabor, "Restart", "RESTART\n", {RestartPoint}},
    {HiredLabor, "Back", "BACK\n", {MachineryAmount}},

    {InterestRate, "Accepted", "9\n", {Computation}},
    {InterestRate, "Accepted", "9\n", {ChangeMenu}, Ask, changing},
    {InterestRate, "Help", "HELP\n", {InterestRate, Help}},
    {InterestRate, "EmptyLine", "\n", {InterestRate}},
    {InterestRate, "end of input", "", {InterestRate}},
    {InterestRate, "Stop", "STOP\n", {End}},
    {InterestRate, "Repeat", "REPEAT\n", {InterestRate}},
    {InterestRate, "Restart", "RESTART\n", {RestartPoint}},
    {InterestRate, "Back", "BACK\n", {MachineryOrLabor}},
};
// The prefix becomes part of the full name, as in
// FirstPass/QuestionFlow.LeadsWhereTheTableSays/Q1_total_acres_Accepted, so one table can be run
// alone with a filter on it. The same row name may appear again under another prefix.
INSTANTIATE_TEST_SUITE_P(FirstPass, QuestionFlow, testing::ValuesIn(first_pass), test_name);

// The yes/no questions. The acreage confirmation passes the limit 4, so every answer
// but Y, N and STOP asks it again; question 5 passes 8, and asking it again is a
// Resume, which leaves its three answers as they are.
const Transition yes_no[] = {
    {AcreageConfirmation, "Y", "Y\n", {FarmPrograms}},
    {AcreageConfirmation, "Y", "Y\n", {ChangeMenu}, Ask, changing},
    {AcreageConfirmation, "N", "N\n", {TotalAcres}},
    {AcreageConfirmation, "N", "N\n", {TotalAcres}, Ask, changing},
    {AcreageConfirmation, "STOP", "STOP\n", {End}},
    {AcreageConfirmation, "HELP", "HELP\n", {AcreageConfirmation}},
    {AcreageConfirmation, "REPEAT", "REPEAT\n", {AcreageConfirmation}},
    {AcreageConfirmation, "RESTART", "RESTART\n", {AcreageConfirmation}},
    {AcreageConfirmation, "BACK", "BACK\n", {AcreageConfirmation}},
    {AcreageConfirmation, "RUN", "RUN\n", {AcreageConfirmation}},
    {AcreageConfirmation, "OPTIONS", "OPTIONS\n", {AcreageConfirmation}},
    {AcreageConfirmation, "empty line", "\n", {AcreageConfirmation}},
    {AcreageConfirmation, "end of input", "", {AcreageConfirmation}},

    {MachineryOrLabor, "Y", "Y\n", {MachineryAmount}},
    {MachineryOrLabor, "Y", "Y\n", {MachineryAmount}, Ask, changing},
    {MachineryOrLabor, "N", "N\n", {InterestRate}},
    {MachineryOrLabor, "N", "N\n", {ChangeMenu}, Ask, changing},
    {MachineryOrLabor, "STOP", "STOP\n", {End}},
    {MachineryOrLabor, "HELP", "HELP\n", {MachineryOrLabor, Resume}},
    {MachineryOrLabor, "REPEAT", "REPEAT\n", {MachineryOrLabor, Resume}},
    {MachineryOrLabor, "RESTART", "RESTART\n", {RestartPoint}},
    {MachineryOrLabor, "BACK", "BACK\n", {FarmPrograms}},
    {MachineryOrLabor, "RUN", "RUN\n", {MachineryOrLabor, Resume}},
    {MachineryOrLabor, "OPTIONS", "OPTIONS\n", {MachineryOrLabor, Resume}},
    {MachineryOrLabor, "unknown word", "MAYBE\n", {MachineryOrLabor, Resume}},
    {MachineryOrLabor, "empty line", "\n", {MachineryOrLabor, Resume}},
    {MachineryOrLabor, "end of input", "", {MachineryOrLabor, Resume}},

    // The description offer: Y shows the description, with a pause in it.
    {DescriptionOffer, "Y", "Y\n\n", {RestartPoint}},
    {DescriptionOffer, "Y then end at the pause", "Y\n", {PauseEnded}},
    {DescriptionOffer, "N", "N\n", {RestartPoint}},
    {DescriptionOffer, "STOP", "STOP\n", {End}},
    {DescriptionOffer, "HELP", "HELP\n", {DescriptionOffer}},
    {DescriptionOffer, "REPEAT", "REPEAT\n", {DescriptionOffer}},
    {DescriptionOffer, "RESTART", "RESTART\n", {DescriptionOffer}},
    {DescriptionOffer, "BACK", "BACK\n", {DescriptionOffer}},
    {DescriptionOffer, "RUN", "RUN\n", {DescriptionOffer}},
    {DescriptionOffer, "OPTIONS", "OPTIONS\n", {DescriptionOffer}},
    {DescriptionOffer, "empty line", "\n", {DescriptionOffer}},
    {DescriptionOffer, "end of input", "", {DescriptionOffer}},
};
// The acreage confirmation rows keep the default 100 acres, which the crops and fallow do not
// exceed. They still reach the question because enter() goes straight to the state it is given;
// the check that leads there belongs to the crop list and is covered by its row with 30 acres.
INSTANTIATE_TEST_SUITE_P(YesNo, QuestionFlow, testing::ValuesIn(yes_no), test_name);

// The command menu and the report choice of RUN, and the states that read nothing.
const Transition menus[] = {
    {CommandMenu, "LIST", "LIST\n\n", {CommandMenu}},
    {CommandMenu, "LIST then end at the pause", "LIST\n", {PauseEnded}},
    {CommandMenu, "CHANGE", "CHANGE\n", {ChangeMenu}},
    {CommandMenu, "RUN", "RUN\n", {ReportChoice}},
    {CommandMenu, "RESTART", "RESTART\n", {RestartPoint}},
    {CommandMenu, "STOP", "STOP\n", {End}},
    {CommandMenu, "HELP", "HELP\n", {CommandMenu, Help}},
    {CommandMenu, "unknown word", "PRINT\n", {CommandMenu}},
    {CommandMenu, "empty line", "\n", {CommandMenu}},
    {CommandMenu, "end of input", "", {CommandMenu}},

    {ReportChoice, "LONG", "LONG\n", {CommandMenu}},
    {ReportChoice, "SHORT", "SHORT\n", {CommandMenu}},
    {ReportChoice, "unknown word", "MEDIUM\n", {ReportChoice}},
    {ReportChoice, "end of input", "", {ReportChoice}},

    {RestartPoint, "nothing read", "", {TotalAcres}, Ask, changing},
    {Computation, "nothing read", "", {CommandMenu}, Ask, changing},
    // Question 4 past its last crop: the notice and the change menu only when a crop of
    // this pass had a question; otherwise on to question 5.
    {FarmPrograms, "past the last crop", "", {MachineryOrLabor}, Resume, 0, 2},
    {FarmPrograms, "past the last crop", "", {MachineryOrLabor}, Resume, changing, 2},
    {FarmPrograms, "past the last crop", "", {ChangeMenu}, Resume, changing, 2, 100, true},
};
// The second line end in LIST's input answers the pause after the listing; the next row leaves it
// out and gets PauseEnded. Computation is entered in change mode and still leads to CommandMenu,
// while the questions' accepted answers are the ones that branch on that mode.
INSTANTIATE_TEST_SUITE_P(Menus, QuestionFlow, testing::ValuesIn(menus), test_name);

// The change menu and questions 7 to 11. Questions 8 and 9 offer no BACK: the reader
// refuses it and reads on, here to the end of the input.
const Transition change_menu[] = {
    {ChangeMenu, "Accepted 1", "1\n", {TotalAcres}, Ask, changing},
    {ChangeMenu, "Accepted 2", "2\n", {FallowAcres}, Ask, changing},
    {ChangeMenu, "Accepted 3", "3\n", {CropList}, Ask, changing},
    {ChangeMenu, "Accepted 4", "4\n", {FarmPrograms}, Ask, changing},
    {ChangeMenu, "Accepted 5", "5\n", {MachineryOrLabor}, Ask, changing},
    {ChangeMenu, "Accepted 6", "6\n", {InterestRate}, Ask, changing},
    {ChangeMenu, "Accepted 7", "7\n", {OperatorLaborRate}, Ask, changing},
    {ChangeMenu, "Accepted 8", "8\n", {FallowCost}, Ask, changing},
    {ChangeMenu, "Accepted 9", "9\n", {MachineryFixedCost}, Ask, changing},
    {ChangeMenu, "Accepted 10", "10\n", {LaborHours}, Ask, changing},
    {ChangeMenu, "Accepted 11", "11\n", {DeficiencyRate}, Ask, changing},
    {ChangeMenu, "Accepted 2.5", "2.5\n", {ChangeMenu}, Ask, changing},
    {ChangeMenu, "Help", "HELP\n", {ChangeMenu, Help}, Ask, changing},
    {ChangeMenu, "EmptyLine", "\n", {ChangeMenu}, Ask, changing},
    {ChangeMenu, "end of input", "", {ChangeMenu}, Ask, changing},
    {ChangeMenu, "Stop", "STOP\n", {Computation}, Ask, changing},
    {ChangeMenu, "Repeat", "REPEAT\n", {ChangeMenu}, Ask, changing},
    {ChangeMenu, "Restart", "RESTART\n", {RestartPoint}, Ask, changing},
    {ChangeMenu, "Back", "BACK\n", {CommandMenu}, Ask, changing},

    {OperatorLaborRate, "Accepted", "15\n", {ChangeMenu}, Ask, changing},
    {OperatorLaborRate, "Help", "HELP\n", {OperatorLaborRate, Help}, Ask, changing},
    {OperatorLaborRate, "EmptyLine", "\n", {OperatorLaborRate}, Ask, changing},
    {OperatorLaborRate, "end of input", "", {OperatorLaborRate}, Ask, changing},
    {OperatorLaborRate, "Stop", "STOP\n", {End}, Ask, changing},
    {OperatorLaborRate, "Repeat", "REPEAT\n", {OperatorLaborRate}, Ask, changing},
    {OperatorLaborRate, "Restart", "RESTART\n", {RestartPoint}, Ask, changing},
    {OperatorLaborRate, "Back", "BACK\n", {ChangeMenu}, Ask, changing},

    {FallowCost, "Accepted", "5\n", {ChangeMenu}, Ask, changing},
    {FallowCost, "Help", "HELP\n", {FallowCost, Help}, Ask, changing},
    {FallowCost, "EmptyLine", "\n", {FallowCost}, Ask, changing},
    {FallowCost, "end of input", "", {FallowCost}, Ask, changing},
    {FallowCost, "Stop", "STOP\n", {ChangeMenu}, Ask, changing},
    {FallowCost, "Repeat", "REPEAT\n", {FallowCost}, Ask, changing},
    {FallowCost, "Restart", "RESTART\n", {RestartPoint}, Ask, changing},
    {FallowCost, "Back refused", "BACK\n", {FallowCost}, Ask, changing},

    {MachineryFixedCost, "Accepted", "10\n", {ChangeMenu}, Ask, changing},
    {MachineryFixedCost, "Help", "HELP\n", {MachineryFixedCost, Help}, Ask, changing},
    {MachineryFixedCost, "EmptyLine", "\n", {MachineryFixedCost}, Ask, changing},
    {MachineryFixedCost, "end of input", "", {MachineryFixedCost}, Ask, changing},
    {MachineryFixedCost, "Stop", "STOP\n", {ChangeMenu}, Ask, changing},
    {MachineryFixedCost, "Repeat", "REPEAT\n", {MachineryFixedCost}, Ask, changing},
    {MachineryFixedCost, "Restart", "RESTART\n", {RestartPoint}, Ask, changing},
    {MachineryFixedCost, "Back refused", "BACK\n", {MachineryFixedCost}, Ask, changing},

    {LaborHours, "Accepted", "4 1.2\n", {LaborHours}, Ask, changing},
    {LaborHours, "Help", "HELP\n", {LaborHours, Help}, Ask, changing},
    {LaborHours, "EmptyLine", "\n", {LaborHours}, Ask, changing},
    {LaborHours, "end of input", "", {LaborHours}, Ask, changing},
    {LaborHours, "Stop", "STOP\n", {ChangeMenu}, Ask, changing},
    {LaborHours, "Repeat", "REPEAT\n", {LaborHours}, Ask, changing},
    {LaborHours, "Restart", "RESTART\n", {RestartPoint}, Ask, changing},
    {LaborHours, "Back", "BACK\n", {ChangeMenu}, Ask, changing},

    {DeficiencyRate, "Accepted", "4 1.35\n", {DeficiencyRate}, Ask, changing},
    {DeficiencyRate, "Help", "HELP\n", {DeficiencyRate, Help}, Ask, changing},
    {DeficiencyRate, "EmptyLine", "\n", {DeficiencyRate}, Ask, changing},
    {DeficiencyRate, "end of input", "", {DeficiencyRate}, Ask, changing},
    {DeficiencyRate, "Stop", "STOP\n", {ChangeMenu}, Ask, changing},
    {DeficiencyRate, "Repeat", "REPEAT\n", {DeficiencyRate}, Ask, changing},
    {DeficiencyRate, "Restart", "RESTART\n", {RestartPoint}, Ask, changing},
    {DeficiencyRate, "Back", "BACK\n", {ChangeMenu}, Ask, changing},
};
// The rows all run in change mode. An accepted answer to questions 7, 8 and 9 returns to the menu,
// while 10 and 11 ask again so that several crops can be changed, and STOP leaves them. STOP at
// question 7 ends the dialogue, unlike at 8 to 11. The menu asks again on 2.5 and does not cut it
// down to 2.
INSTANTIATE_TEST_SUITE_P(ChangeMenu, QuestionFlow, testing::ValuesIn(change_menu), test_name);

// What a state does when it is entered as help and as resumed, besides the step it
// returns: the texts it writes, in order, one it must not write, and what the plan and
// the dialogue hold afterwards. Help writes the state's help text before its question;
// Resume writes the question alone, except at the crop list (the next line, no text)
// and at question 4 (the crop at hand). Both keep the crop list and question 4's loop
// where they are. The phrases are the texts as the screen shows them.
struct Effect {
  // Its next step is checked here too, so a row covers the transition along with the texts and the
  // stored values.
  Transition entered;
  // Nine places because the longest row, the OPTIONS listing of question 5, has nine phrases and
  // fills them all. A longer row needs a larger size here. An empty list, as for the resumed crop
  // list, checks no phrase at all.
  std::array<const char*, 9> shown;  // in this order; unused places are null
  // Looked for in the whole output, not just after the phrases above; null means there is nothing
  // to rule out.
  const char* not_shown;
  // Null together with holds, since it is printed when that check fails and at no other time.
  const char* holds_what;  // what `holds` checks, for the failure message
  // A plain function pointer, so the lambdas in the table cannot capture anything and have to
  // judge by the dialogue alone. Null skips the check.
  bool (*holds)(const Dialogue& d);
};

// The phrases are matched as plain substrings, so case, quotes and the number of blanks count, and
// rewording a screen text means changing it here as well. A help phrase must not occur in the
// question's own text, or the Resume rows that forbid it would fail.
constexpr const char* q1_help = "Enter the total NUMBER of acres to be rented including";
constexpr const char* q1 = "Enter total cropland ACRES to be rented.";
constexpr const char* q2_help = "Enter summerfallow and 'setaside' ACREAGE";
constexpr const char* q2 = "Enter the NUMBER of acres of summerfallow";
constexpr const char* q3_help = "enter the above information.";
constexpr const char* q3 = "For each crop to be grown on the rented tract ENTER:";
// The wheat rows forbid "Feed Grain" and the barley rows forbid "Wheat", so a run shows that
// question 4 asked about the crop at hand and about no other. The search is case-sensitive, so the
// crop name WHEAT would not count.
constexpr const char* wheat_help = "Enter your ASCS yield/acre for wheat.";
constexpr const char* wheat = "If the land is in the 1987 Wheat Program";
// This phrase and the question's below hold the name of the second crop in Entered, so a change of
// that crop has to be checked against them.
constexpr const char* barley_help = "paid diversion acres for BARLEY";
constexpr const char* barley = "Feed Grain Program for BARLEY";
constexpr const char* q5 = "Will renting the land in question require you";
constexpr const char* machinery_help = "Enter only additional MACHINERY needed";
constexpr const char* machinery = "Enter the estimated total dollar AMOUNT";
constexpr const char* labor_help = "Enter only additional HIRED LABOR needed";
constexpr const char* labor = "NUMBER of hours of additional hired labor needed.";
constexpr const char* q6_help = "This is the going INTEREST RATE your credit";
constexpr const char* q6 = "Enter your INTEREST RATE on borrowed operating capital.";
// An early line of the help and the entry for question 11. Finding both in order, and the question
// after them, shows that the list was written through to that entry before the question.
constexpr const char* change_help_1 = "You may change any QUESTION from 1 to 11.";
constexpr const char* change_help_2 = "11.  Crop number and deficiency payment rate.";
constexpr const char* change = "Enter question NUMBER you wish to change (or STOP).";
constexpr const char* q7_help = "This rate will be used to calculate a return";
constexpr const char* q7 = "Enter the hourly RATE for the labor and management";
constexpr const char* q8_help = "Enter your cash COSTS for summerfallow and 'setaside' tillage.";
constexpr const char* q8 = "Enter new summerfallow and 'setaside' COST figure.";
constexpr const char* q9_help = "your fixed costs of new purchased machinery,";
constexpr const char* q9 = "PERCENTAGE of purchase price, your fixed annual machinery costs.";
constexpr const char* q10_help = "Crop No.   Crop      Hours of Labor";
constexpr const char* q10 = "Enter crop NUMBER and new VALUE:";
// Differs from question 10's heading in the last column, which tells the two lists apart. Their
// crop numbers differ too: 4 is flax in question 10 and corn in question 11.
constexpr const char* q11_help = "Crop No.   Crop      Payment Rate";
constexpr const char* q11 = "Enter crop NUMBER and new DEFICIENCY PAYMENT RATE:";
constexpr const char* command_help = "LIST    - Lists your inputs and the assumptions used";
constexpr const char* command = "Do you want to LIST, CHANGE, RUN, RESTART, or STOP?";
constexpr const char* offer = "Do you want a description of the ACREWISE program?";
// The 40.00 is the 20 fallow acres plus the two crops of 10 acres, and the 30.00 in the next
// phrase is the acreage set by the row. The width and the two decimals are part of the match, so a
// change to Entered's acres or to the number format shows up here.
constexpr const char* confirmation =
    "Your entered ACREAGE of    40.00 for crops and summerfallow is greater than";
constexpr const char* correct = "your total cropland ACREAGE of    30.00 .  Is this correct?";
constexpr const char* banner = "ACREWISE 1987 - This program is designed to assist";
constexpr const char* report_choice = "Do you want the LONG or SHORT output?";
// The options listing: "Options:", then a keyword a line, indented by three blanks.
constexpr const char* options = "Options: ";

// Tells an untouched crop list from one that was emptied or had its farm program answers altered:
// two crops, the wheat's ASCS yield still 30 and the barley's still 0, as Entered left them. It
// serves the crop list's STOP and both answers to the acreage confirmation.
bool plan_crops_kept(const Dialogue& d) {
  return d.plan.crop_count == 2 && d.plan.crops[0].ascs_yield == 30 &&
         d.plan.crops[1].ascs_yield == 0;
}

// Most questions come as a pair, entered as Help and as Resume with the same answer, so that the
// difference between the two lies in the texts. Where Entered sets the field an accepted answer
// goes to, the answer differs from it, such as 250 acres against 100, so a value that was not
// stored fails the check.
const Effect entered_effects[] = {
    {{TotalAcres, "Accepted", "250\n", {FallowAcres}, Help},
     {q1_help, q1},
     nullptr,
     "total acres 250",
     [](const Dialogue& d) { return d.plan.total_acres == 250; }},
    {{TotalAcres, "Accepted", "250\n", {FallowAcres}, Resume},
     {q1},
     q1_help,
     "total acres 250",
     [](const Dialogue& d) { return d.plan.total_acres == 250; }},
    {{FallowAcres, "Accepted", "40\n", {CropList}, Help},
     {q2_help, q2},
     nullptr,
     "fallow acres 40",
     [](const Dialogue& d) { return d.plan.fallow_acres == 40; }},
    {{FallowAcres, "Accepted", "40\n", {CropList}, Resume},
     {q2},
     q2_help,
     "fallow acres 40",
     [](const Dialogue& d) { return d.plan.fallow_acres == 40; }},

    // Help starts the list over; Resume adds the line to the two crops.
    {{CropList, "Accepted", "120 38 2.50 58.00 WHEAT\n", {CropList, Resume}, Help},
     {q3_help, q3},
     nullptr,
     "the list started over: one crop of 120 acres",
     [](const Dialogue& d) { return d.plan.crop_count == 1 && d.plan.planted_acres == 120; }},
    {{CropList, "Accepted", "120 38 2.50 58.00 WHEAT\n", {CropList, Resume}, Resume},
     {},
     "For each crop",
     "a third crop: 140 acres planted",
     [](const Dialogue& d) { return d.plan.crop_count == 3 && d.plan.planted_acres == 140; }},
    {{CropList, "Stop", "STOP\n", {FarmPrograms}, Resume},
     {},
     "For each crop",
     "the two crops kept",
     plan_crops_kept},

    // Question 4 stays at the crop at hand: the wheat at 0, the barley at 1.
    {{FarmPrograms, "Accepted", "31\n", {FarmPrograms, Resume}, Help},
     {wheat_help, wheat},
     "Feed Grain",
     "the wheat's yield 31, on to crop 1",
     [](const Dialogue& d) { return d.plan.crops[0].ascs_yield == 31 && d.crop_at_hand == 1; }},
    {{FarmPrograms, "Accepted", "31\n", {FarmPrograms, Resume}, Resume},
     {wheat},
     wheat_help,
     "the wheat's yield 31, on to crop 1",
     [](const Dialogue& d) { return d.plan.crops[0].ascs_yield == 31 && d.crop_at_hand == 1; }},
    {{FarmPrograms, "Accepted", "50 5\n", {FarmPrograms, Resume}, Help, 0, 1},
     {barley_help, barley},
     "Wheat",
     "the barley's yield 50 and diversion 5, the wheat's yield kept, on to crop 2",
     [](const Dialogue& d) {
       // One line carries both numbers, the yield first and the diversion acres second. The
       // wheat's 30 is checked as well, since an answer stored at crop 0 instead of crop 1 would
       // overwrite it. The crop at hand ends at 2, past the last crop.
       return d.plan.crops[1].ascs_yield == 50 && d.plan.crops[1].diversion_acres == 5 &&
              d.plan.crops[0].ascs_yield == 30 && d.crop_at_hand == 2;
     }},
    {{FarmPrograms, "Accepted", "50 5\n", {FarmPrograms, Resume}, Resume, 0, 1},
     {barley},
     barley_help,
     "the barley's yield 50 and diversion 5, the wheat's yield kept, on to crop 2",
     [](const Dialogue& d) {
       // The same values as after Help: the entry changes whether the help text is written, not
       // where the answer goes.
       return d.plan.crops[1].ascs_yield == 50 && d.plan.crops[1].diversion_acres == 5 &&
              d.plan.crops[0].ascs_yield == 30 && d.crop_at_hand == 2;
     }},
    {{FarmPrograms, "Help", "HELP\n", {FarmPrograms, Help}, Help, 0, 1},
     {barley_help, barley},
     "Wheat",
     "still at crop 1",
     [](const Dialogue& d) { return d.crop_at_hand == 1; }},
    {{FarmPrograms, "Help", "HELP\n", {FarmPrograms, Help}, Resume, 0, 1},
     {barley},
     barley_help,
     "still at crop 1",
     [](const Dialogue& d) { return d.crop_at_hand == 1; }},

    // Question 5 asked again keeps its three answers.
    {{MachineryOrLabor, "N", "N\n", {InterestRate}, Resume},
     {q5},
     nullptr,
     "machinery 7000, 100 hours at 10 kept",
     [](const Dialogue& d) {
       // The same N after an Ask would leave 0 for the machinery and the hours, as the question 5
       // rows of the last test show. Asking again has to come in as Resume for these three values
       // to survive.
       return d.plan.machinery_cost == 7000 && d.plan.hired_labor_hours == 100 &&
              d.plan.hired_labor_wage == 10;
     }},
    {{MachineryAmount, "Accepted", "5000\n", {HiredLabor}, Help},
     {machinery_help, machinery},
     nullptr,
     "machinery 5000",
     [](const Dialogue& d) { return d.plan.machinery_cost == 5000; }},
    {{MachineryAmount, "Accepted", "5000\n", {HiredLabor}, Resume},
     {machinery},
     machinery_help,
     "machinery 5000",
     [](const Dialogue& d) { return d.plan.machinery_cost == 5000; }},
    {{HiredLabor, "Accepted", "120 11\n", {InterestRate}, Help},
     {labor_help, labor},
     nullptr,
     "120 hours at 11",
     [](const Dialogue& d) {
       // The hours come first on the line and the wage second; two different numbers make a swap
       // visible.
       return d.plan.hired_labor_hours == 120 && d.plan.hired_labor_wage == 11;
     }},
    {{HiredLabor, "Accepted", "120 11\n", {InterestRate}, Resume},
     {labor},
     labor_help,
     "120 hours at 11",
     [](const Dialogue& d) {
       // Both numbers differ from the 100 hours at 10 that Entered sets, so this also fails if the
       // resumed question leaves the old answer in place.
       return d.plan.hired_labor_hours == 120 && d.plan.hired_labor_wage == 11;
     }},
    {{InterestRate, "Accepted", "0.125\n", {Computation}, Help},
     {q6_help, q6},
     nullptr,
     "interest rate 12.5",
     [](const Dialogue& d) { return d.plan.interest_rate == 12.5f; }},
    {{InterestRate, "Accepted", "0.125\n", {Computation}, Resume},
     {q6},
     q6_help,
     "interest rate 12.5",
     [](const Dialogue& d) { return d.plan.interest_rate == 12.5f; }},

    // The change menu sets change mode however it is entered.
    {{ChangeMenu, "Accepted 7", "7\n", {OperatorLaborRate}, Help},
     {change_help_1, change_help_2, change},
     nullptr,
     "change mode",
     [](const Dialogue& d) { return d.change_mode == 1; }},
    {{ChangeMenu, "Accepted 7", "7\n", {OperatorLaborRate}, Resume},
     {change},
     change_help_1,
     "change mode",
     [](const Dialogue& d) { return d.change_mode == 1; }},
    {{OperatorLaborRate, "Accepted", "20\n", {ChangeMenu}, Help, changing},
     {q7_help, q7},
     nullptr,
     "operator's rate 20",
     [](const Dialogue& d) { return d.plan.operator_labor_rate == 20; }},
    {{OperatorLaborRate, "Accepted", "20\n", {ChangeMenu}, Resume, changing},
     {q7},
     q7_help,
     "operator's rate 20",
     [](const Dialogue& d) { return d.plan.operator_labor_rate == 20; }},
    {{FallowCost, "Accepted", "5\n", {ChangeMenu}, Help, changing},
     {q8_help, q8},
     nullptr,
     "fallow cost 5",
     [](const Dialogue& d) { return d.plan.fallow_cost_per_acre == 5; }},
    {{FallowCost, "Accepted", "5\n", {ChangeMenu}, Resume, changing},
     {q8},
     q8_help,
     "fallow cost 5",
     [](const Dialogue& d) { return d.plan.fallow_cost_per_acre == 5; }},
    {{MachineryFixedCost, "Accepted", "25\n", {ChangeMenu}, Help, changing},
     {q9_help, q9},
     nullptr,
     "machinery fixed cost 25",
     [](const Dialogue& d) { return d.plan.machinery_fixed_cost_pct == 25; }},
    {{MachineryFixedCost, "Accepted", "25\n", {ChangeMenu}, Resume, changing},
     {q9},
     q9_help,
     "machinery fixed cost 25",
     [](const Dialogue& d) { return d.plan.machinery_fixed_cost_pct == 25; }},
    {{LaborHours, "Accepted", "4 1.25\n", {LaborHours}, Help, changing},
     {q10_help, q10},
     nullptr,
     "flax 1.25 hours",
     [](const Dialogue& d) { return d.plan.labor_hours_per_acre[CropKind::Flax] == 1.25f; }},
    {{LaborHours, "Accepted", "4 1.25\n", {LaborHours}, Resume, changing},
     {q10},
     q10_help,
     "flax 1.25 hours",
     [](const Dialogue& d) { return d.plan.labor_hours_per_acre[CropKind::Flax] == 1.25f; }},
    {{DeficiencyRate, "Accepted", "4 1.75\n", {DeficiencyRate}, Help, changing},
     {q11_help, q11},
     nullptr,
     "corn's rate 1.75",
     [](const Dialogue& d) { return d.plan.deficiency_rate[CropKind::Corn] == 1.75f; }},
    {{DeficiencyRate, "Accepted", "4 1.75\n", {DeficiencyRate}, Resume, changing},
     {q11},
     q11_help,
     "corn's rate 1.75",
     [](const Dialogue& d) { return d.plan.deficiency_rate[CropKind::Corn] == 1.75f; }},

    {{CommandMenu, "RUN", "RUN\n", {ReportChoice}, Help, changing},
     {command_help, command},
     nullptr,
     nullptr,
     nullptr},
    {{CommandMenu, "RUN", "RUN\n", {ReportChoice}, Resume, changing},
     {command},
     command_help,
     nullptr,
     nullptr},

    // The states without a help text of their own do as from their start.
    {{DescriptionOffer, "N", "N\n", {RestartPoint}, Help},
     {offer},
     "Renting land",
     nullptr,
     nullptr},
    {{DescriptionOffer, "Y", "Y\n\n", {RestartPoint}, Resume},
     {offer, "Renting land is a means", "Press ENTER key to continue ...", "Corn - $2.00"},
     nullptr,
     nullptr,
     nullptr},
    {{AcreageConfirmation, "Y", "Y\n", {FarmPrograms}, Help, 0, 0, 30},
     {confirmation, correct},
     nullptr,
     "the two crops kept",
     plan_crops_kept},
    {{AcreageConfirmation, "N", "N\n", {TotalAcres}, Resume, 0, 0, 30},
     {confirmation, correct},
     nullptr,
     "the two crops kept",
     plan_crops_kept},
    {{ReportChoice, "SHORT", "SHORT\n", {CommandMenu}, Help, changing},
     {report_choice, "ACREWISE Analysis"},
     nullptr,
     nullptr,
     nullptr},
    {{RestartPoint, "nothing read", "", {TotalAcres}, Resume, changing},
     {banner},
     nullptr,
     "first pass, the default operator's rate",
     [](const Dialogue& d) { return d.change_mode == 0 && d.plan.operator_labor_rate == 15; }},

    // OPTIONS lists the keywords below the limit passed, then the question is asked again.
    {{DescriptionOffer, "OPTIONS", "OPTIONS\n", {DescriptionOffer}},
     {offer, options, "   (Y)ES", "   (N)O", "   STOP"},
     "   HELP",
     nullptr,
     nullptr},
    {{AcreageConfirmation, "OPTIONS", "OPTIONS\n", {AcreageConfirmation}, Ask, 0, 0, 30},
     {correct, options, "   (Y)ES", "   (N)O", "   STOP"},
     "   HELP",
     nullptr,
     nullptr},
    {{MachineryOrLabor, "OPTIONS", "OPTIONS\n", {MachineryOrLabor, Resume}},
     {q5, options, "   (Y)ES", "   (N)O", "   STOP", "   HELP", "   REPEAT", "   RESTART",
      "   BACK"},
     "   RUN",
     nullptr,
     nullptr},
};

// A plain TEST registers under QuestionFlow itself, apart from FirstPass/QuestionFlow and the
// other instantiated suites, so sharing the name is no clash. All the rows run inside this one
// test, and since the checks are EXPECTs a failing row does not stop those after it.
TEST(QuestionFlow, EnteredAsHelpOrResumedDoesWhatTheTableSays) {
  for (const Effect& c : entered_effects) {
    // The checks below sit on the same source lines for all rows, so this trace is what tells
    // which row failed.
    SCOPED_TRACE(row_name(c.entered));
    const Entered run(c.entered);
    const std::string& output = run.screen.device.output();
    // Attached once for the row, so that a failure of any check below brings the screen output
    // with it.
    SCOPED_TRACE("output: " + test_support::visible(output));
    EXPECT_EQ(run.next, c.entered.next);
    // The place from which the next phrase is searched. Moving it past each match is what turns a
    // set of phrases into an ordered list: a question written before its help text is not found
    // after it.
    std::size_t from = 0;
    for (const char* phrase : c.shown) {
      // The first null ends the list, so a row has to fill its places without gaps; a phrase after
      // a null would go unchecked.
      if (phrase == nullptr) break;
      const std::size_t at = output.find(phrase, from);
      EXPECT_NE(at, std::string::npos) << "not written (in this order): " << phrase;
      // On a miss the position stays where it was, so the later phrases are still judged from the
      // last match. Without the test, npos plus a length would wrap round: npos + 40 is 39, and
      // the search would start again near the beginning.
      if (at != std::string::npos) from = at + std::string_view(phrase).size();
    }
    if (c.not_shown != nullptr) {
      // Searched from the start of the output, so the phrase is ruled out before and between the
      // expected texts as well as after them.
      EXPECT_EQ(output.find(c.not_shown), std::string::npos) << "written: " << c.not_shown;
    }
    if (c.holds != nullptr) {
      // Judges the dialogue as enter() left it, after the answer was stored and before any further
      // state could run.
      EXPECT_TRUE(c.holds(run.d)) << "does not hold: " << c.holds_what;
    }
  }
}

// Where an accepted answer is stored, and what entering a state from its start does to
// the plan, against the same starting plan.
struct Stored {
  // Names the case in the failure message. The reply text of these rows is left blank, so row_name
  // could not tell two questions about the same state apart.
  const char* what;
  // Its state, input, entry and flags drive the run as usual; the expected step in it is not read
  // by this test.
  Transition entered;
  // Picks out one value and returns it as float whatever its own type, which lets counts, modes
  // and amounts share one table. The lambdas cast the integer fields themselves.
  float (*value)(const Dialogue& d);
  // Compared exactly, without a tolerance, so a new case should use a number that binary floating
  // point holds exactly, such as 1.25 or 0.5 and not 1.2.
  float expected;
};

// Looks at one value a case, so a line with two answers gets two cases: "120 11" is run once for
// the hours and once for the wage. The Step is not checked here.
TEST(QuestionFlow, AcceptedAnswersAreStoredInTheirPlace) {
  const Stored cases[] = {
      {"Q1 total acres",
       {TotalAcres, "", "250\n", {}},
       [](const Dialogue& d) { return d.plan.total_acres; },
       250},
      {"Q2 fallow acres",
       {FallowAcres, "", "40\n", {}},
       [](const Dialogue& d) { return d.plan.fallow_acres; },
       40},
      // The help text's example line: a third crop of 120 acres, 38 bushels at 2.50 and
      // costs of 58.00, so 10 + 10 + 120 = 140 planted acres.
      {"Q3 crop line adds a crop",
       {CropList, "", "120 38 2.50 58.00 WHEAT\n", {}, Resume},
       [](const Dialogue& d) { return static_cast<float>(d.plan.crop_count); },
       3},
      {"Q3 crop line acres",
       {CropList, "", "120 38 2.50 58.00 WHEAT\n", {}, Resume},
       [](const Dialogue& d) { return d.plan.planted_acres; },
       140},
      {"Q3 crop line costs",
       {CropList, "", "120 38 2.50 58.00 WHEAT\n", {}, Resume},
       [](const Dialogue& d) { return d.plan.crops[2].cash_cost_per_acre; },
       58},
      {"Q3 from its start empties the list",
       {CropList, "", "STOP\n", {}},
       [](const Dialogue& d) { return static_cast<float>(d.plan.crop_count); },
       0},
      {"Q3 empty line keeps the list",
       {CropList, "", "\n", {}, Resume},
       [](const Dialogue& d) { return static_cast<float>(d.plan.crop_count); },
       2},
      {"Q4 wheat yield",
       {FarmPrograms, "", "31\n", {}},
       [](const Dialogue& d) { return d.plan.crops[0].ascs_yield; },
       31},
      {"Q4 wheat moves to the next crop",
       {FarmPrograms, "", "31\n", {}},
       [](const Dialogue& d) { return static_cast<float>(d.crop_at_hand); },
       1},
      {"Q4 feed grain yield",
       {FarmPrograms, "", "52 7\n", {}, Resume, 0, 1},
       [](const Dialogue& d) { return d.plan.crops[1].ascs_yield; },
       52},
      {"Q4 feed grain diversion",
       {FarmPrograms, "", "52 7\n", {}, Resume, 0, 1},
       [](const Dialogue& d) { return d.plan.crops[1].diversion_acres; },
       7},
      {"Q5 from its start clears the machinery",
       {MachineryOrLabor, "", "N\n", {}},
       [](const Dialogue& d) { return d.plan.machinery_cost; },
       0},
      {"Q5 from its start clears the hours",
       {MachineryOrLabor, "", "N\n", {}},
       [](const Dialogue& d) { return d.plan.hired_labor_hours; },
       0},
      {"Q5 asked again keeps the machinery",
       {MachineryOrLabor, "", "N\n", {}, Resume},
       [](const Dialogue& d) { return d.plan.machinery_cost; },
       7000},
      {"Q5 machinery amount",
       {MachineryAmount, "", "5000\n", {}},
       [](const Dialogue& d) { return d.plan.machinery_cost; },
       5000},
      {"Q5 hired labor hours",
       {HiredLabor, "", "120 11\n", {}},
       [](const Dialogue& d) { return d.plan.hired_labor_hours; },
       120},
      {"Q5 hired labor wage",
       {HiredLabor, "", "120 11\n", {}},
       [](const Dialogue& d) { return d.plan.hired_labor_wage; },
       11},
      // Below 1 a fraction: 0.125 (exact in binary) times 100.
      {"Q6 interest rate as a fraction",
       {InterestRate, "", "0.125\n", {}},
       [](const Dialogue& d) { return d.plan.interest_rate; },
       12.5f},
      {"Q7 operator labor rate",
       {OperatorLaborRate, "", "20\n", {}},
       [](const Dialogue& d) { return d.plan.operator_labor_rate; },
       20},
      {"Q8 fallow cost",
       {FallowCost, "", "5\n", {}},
       [](const Dialogue& d) { return d.plan.fallow_cost_per_acre; },
       5},
      {"Q9 machinery fixed cost",
       {MachineryFixedCost, "", "25\n", {}},
       [](const Dialogue& d) { return d.plan.machinery_fixed_cost_pct; },
       25},
      // Question 10's numbers: 4 is Flax, 9 Fallow, 8.5 truncated to 8 Other. The
      // values are exact in binary, so the reader's scan gives them as written.
      {"Q10 crop 4 is flax",
       {LaborHours, "", "4 1.25\n", {}},
       [](const Dialogue& d) { return d.plan.labor_hours_per_acre[CropKind::Flax]; },
       1.25f},
      {"Q10 crop 9 is fallow",
       {LaborHours, "", "9 0.5\n", {}},
       [](const Dialogue& d) { return d.plan.labor_hours_per_acre[CropKind::Fallow]; },
       0.5f},
      {"Q10 crop 8.5 is other",
       {LaborHours, "", "8.5 1\n", {}},
       [](const Dialogue& d) { return d.plan.labor_hours_per_acre[CropKind::Other]; },
       1},
      // Question 11's: 4 is Corn.
      {"Q11 crop 4 is corn",
       {DeficiencyRate, "", "4 1.75\n", {}},
       [](const Dialogue& d) { return d.plan.deficiency_rate[CropKind::Corn]; },
       1.75f},
      {"change menu sets change mode",
       {ChangeMenu, "", "BACK\n", {}},
       [](const Dialogue& d) { return static_cast<float>(d.change_mode); },
       1},
      {"restart point clears change mode",
       {RestartPoint, "", "", {}, Ask, changing},
       [](const Dialogue& d) { return static_cast<float>(d.change_mode); },
       0},
      {"restart point clears the farm program answers",
       {RestartPoint, "", "", {}, Ask, changing},
       [](const Dialogue& d) { return d.plan.crops[0].ascs_yield; },
       0},
      {"restart point brings back the default labor rate",
       {RestartPoint, "", "", {}, Ask, changing},
       [](const Dialogue& d) { return d.plan.operator_labor_rate; },
       15},
  };
  // Repeated inputs are run afresh and do not add up: the three cases that type the 120-acre crop
  // line each start from two crops, which is why the count expected is 3 each time.
  for (const Stored& c : cases) {
    SCOPED_TRACE(c.what);
    // Built inside the loop so that a case starts from the plan set up in Entered and not from
    // what the case before it stored.
    const Entered run(c.entered);
    // The value is read straight after the single entry, so a 0 in the question 5 cases comes from
    // entering that state from its start: N itself stores nothing, as the resumed case that keeps
    // 7000 shows.
    EXPECT_EQ(c.value(run.d), c.expected);
  }
}

}  // namespace
}  // namespace acrewise::dialogue
