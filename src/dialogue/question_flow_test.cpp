#include "dialogue/question_flow.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "console/memory_device.hpp"
#include "dialogue/rent_bid.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise::dialogue {
namespace {

std::string_view entry_name(Entry entry) {
  switch (entry) {
    case Entry::Ask:
      return "Ask";
    case Entry::Help:
      return "Help";
    case Entry::Resume:
      return "Resume";
  }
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
  State state;
  const char* reply;  // the column: a reply code, a yes/no answer or a menu word
  std::string_view input;
  Step next;
  Entry entry = Entry::Ask;
  std::int16_t change_mode = 0;
  std::int16_t crop_at_hand = 0;  // question 4: 1 is the feed grain crop
  float total_acres = 100;        // below 40, the crops and fallow exceed it
  bool farm_program_asked = false;
};

constexpr std::int16_t changing = 1;

// The plan the states are entered with: 100 acres, 20 of them fallow, a wheat crop and
// a barley crop of 10 acres each, the wheat's ASCS yield 30, machinery of 7000 and 100
// hours of labor at 10, an interest rate of 9, an operator's rate of 25, and its rent bid computed.
struct Entered {
  explicit Entered(const Transition& t) : screen(t.input), d(screen.console) {
    d.plan.set_defaults();
    d.plan.total_acres = t.total_acres;
    d.plan.fallow_acres = 20;
    d.plan.add_crop(10, 30, 3, 40, test_support::crop_name("WHEAT"));
    d.plan.add_crop(10, 50, 2, 40, test_support::crop_name("BARLEY"));
    d.plan.machinery_cost = 7000;
    d.plan.hired_labor_hours = 100;
    d.plan.hired_labor_wage = 10;
    d.plan.interest_rate = 9;
    d.plan.crops[0].ascs_yield = 30;
    d.plan.operator_labor_rate = 25;
    compute_rent_bid(d.plan, d.result);
    d.change_mode = t.change_mode;
    d.crop_at_hand = t.crop_at_hand;
    d.farm_program_asked = t.farm_program_asked;
    next = enter(d, {t.state, t.entry});
  }
  console::MemoryConsole screen;
  Dialogue d;
  Step next{State::End};
};

class QuestionFlow : public testing::TestWithParam<Transition> {};

std::string row_name(const Transition& t) {
  std::string name = std::string(state_name(t.state));
  if (t.crop_at_hand == 1) name += " feed grain";
  if (t.entry != Entry::Ask) name += " entered as " + std::string(entry_name(t.entry));
  if (t.change_mode == changing) name += " changing";
  if (t.total_acres != 100) name += " acres exceeded";
  if (t.farm_program_asked) name += " after a farm program";
  name += " ";
  name += t.reply;
  return name;
}

void PrintTo(const Transition& t, std::ostream* out) {
  *out << row_name(t);
}

// A test name: letters, digits and underscores.
std::string test_name(const testing::TestParamInfo<Transition>& info) {
  std::string name = row_name(info.param);
  for (char& c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!plain) c = '_';
  }
  return name;
}

TEST_P(QuestionFlow, LeadsWhereTheTableSays) {
  const Transition& t = GetParam();
  const Entered run(t);
  EXPECT_EQ(run.next, t.next) << "output: " << test_support::visible(run.screen.device.output());
  // The readers see the end of the input as an empty line; run_states ends the run on it.
  if (std::string_view(t.reply).ends_with("end of input")) {
    EXPECT_TRUE(run.screen.console.last_read_ended());
  }
  if (std::string_view(t.reply).ends_with("refused")) {
    EXPECT_NE(run.screen.device.output().find("That option is not available"), std::string::npos);
  }
}

// The numeric questions of the first pass. An empty line and REPEAT ask again; end of
// input arrives as an empty line (run_states then ends the run).
const Transition first_pass[] = {
    {State::TotalAcres, "Accepted", "100\n", {State::FallowAcres}},
    {State::TotalAcres, "Accepted", "100\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::TotalAcres, "Help", "HELP\n", {State::TotalAcres, Entry::Help}},
    {State::TotalAcres, "EmptyLine", "\n", {State::TotalAcres}},
    {State::TotalAcres, "end of input", "", {State::TotalAcres}},
    {State::TotalAcres, "Stop", "STOP\n", {State::End}},
    {State::TotalAcres, "Repeat", "REPEAT\n", {State::TotalAcres}},
    {State::TotalAcres, "Restart", "RESTART\n", {State::RestartPoint}},
    {State::TotalAcres, "Back", "BACK\n", {State::TotalAcres}},

    {State::FallowAcres, "Accepted", "20\n", {State::CropList}},
    {State::FallowAcres, "Accepted", "20\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::FallowAcres, "Help", "HELP\n", {State::FallowAcres, Entry::Help}},
    {State::FallowAcres, "EmptyLine", "\n", {State::FallowAcres}},
    {State::FallowAcres, "Stop", "STOP\n", {State::End}},
    {State::FallowAcres, "Repeat", "REPEAT\n", {State::FallowAcres}},
    {State::FallowAcres, "Restart", "RESTART\n", {State::RestartPoint}},
    {State::FallowAcres, "Back", "BACK\n", {State::TotalAcres}},

    // The crop list reads its next line without the question text (Resume); HELP and
    // REPEAT start it over from its start, STOP closes it.
    {State::CropList, "Accepted", "10 30 3 40 OATS\n", {State::CropList, Entry::Resume}},
    {State::CropList, "Help", "HELP\n", {State::CropList, Entry::Help}, Entry::Resume},
    {State::CropList, "EmptyLine", "\n", {State::CropList, Entry::Resume}, Entry::Resume},
    {State::CropList, "end of input", "", {State::CropList, Entry::Resume}, Entry::Resume},
    {State::CropList, "Stop", "STOP\n", {State::FarmPrograms}, Entry::Resume},
    {State::CropList, "Stop", "STOP\n", {State::ChangeMenu}, Entry::Resume, changing},
    {State::CropList, "Stop", "STOP\n", {State::AcreageConfirmation}, Entry::Resume, 0, 0, 30},
    {State::CropList, "Repeat", "REPEAT\n", {State::CropList}, Entry::Resume},
    {State::CropList, "Restart", "RESTART\n", {State::RestartPoint}, Entry::Resume},
    {State::CropList, "Back", "BACK\n", {State::FallowAcres}, Entry::Resume},

    // Question 4: the wheat question for the crop at hand 0, the feed grain question for
    // the barley at 1. Accepted moves to the next crop; BACK enters question 3 anew.
    {State::FarmPrograms, "Accepted", "30\n", {State::FarmPrograms, Entry::Resume}},
    {State::FarmPrograms, "Help", "HELP\n", {State::FarmPrograms, Entry::Help}},
    {State::FarmPrograms, "EmptyLine", "\n", {State::FarmPrograms, Entry::Resume}},
    {State::FarmPrograms, "Stop", "STOP\n", {State::End}},
    {State::FarmPrograms, "Repeat", "REPEAT\n", {State::FarmPrograms, Entry::Resume}},
    {State::FarmPrograms, "Restart", "RESTART\n", {State::RestartPoint}},
    {State::FarmPrograms, "Back", "BACK\n", {State::CropList}},
    {State::FarmPrograms,
     "Accepted",
     "50 5\n",
     {State::FarmPrograms, Entry::Resume},
     Entry::Resume,
     0,
     1},
    {State::FarmPrograms,
     "Help",
     "HELP\n",
     {State::FarmPrograms, Entry::Help},
     Entry::Resume,
     0,
     1},
    {State::FarmPrograms,
     "EmptyLine",
     "\n",
     {State::FarmPrograms, Entry::Resume},
     Entry::Resume,
     0,
     1},
    {State::FarmPrograms, "Stop", "STOP\n", {State::End}, Entry::Resume, 0, 1},
    {State::FarmPrograms,
     "Repeat",
     "REPEAT\n",
     {State::FarmPrograms, Entry::Resume},
     Entry::Resume,
     0,
     1},
    {State::FarmPrograms, "Restart", "RESTART\n", {State::RestartPoint}, Entry::Resume, 0, 1},
    {State::FarmPrograms, "Back", "BACK\n", {State::CropList}, Entry::Resume, 0, 1},

    {State::MachineryAmount, "Accepted", "5000\n", {State::HiredLabor}},
    {State::MachineryAmount, "Accepted", "5000\n", {State::HiredLabor}, Entry::Ask, changing},
    {State::MachineryAmount, "Help", "HELP\n", {State::MachineryAmount, Entry::Help}},
    {State::MachineryAmount, "EmptyLine", "\n", {State::MachineryAmount}},
    {State::MachineryAmount, "Stop", "STOP\n", {State::End}},
    {State::MachineryAmount, "Repeat", "REPEAT\n", {State::MachineryAmount}},
    {State::MachineryAmount, "Restart", "RESTART\n", {State::RestartPoint}},
    {State::MachineryAmount, "Back", "BACK\n", {State::MachineryOrLabor}},

    {State::HiredLabor, "Accepted", "100 10\n", {State::InterestRate}},
    {State::HiredLabor, "Accepted", "100 10\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::HiredLabor, "Help", "HELP\n", {State::HiredLabor, Entry::Help}},
    {State::HiredLabor, "EmptyLine", "\n", {State::HiredLabor}},
    {State::HiredLabor, "Stop", "STOP\n", {State::End}},
    {State::HiredLabor, "Repeat", "REPEAT\n", {State::HiredLabor}},
    {State::HiredLabor, "Restart", "RESTART\n", {State::RestartPoint}},
    {State::HiredLabor, "Back", "BACK\n", {State::MachineryAmount}},

    {State::InterestRate, "Accepted", "9\n", {State::Computation}},
    {State::InterestRate, "Accepted", "9\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::InterestRate, "Help", "HELP\n", {State::InterestRate, Entry::Help}},
    {State::InterestRate, "EmptyLine", "\n", {State::InterestRate}},
    {State::InterestRate, "Stop", "STOP\n", {State::End}},
    {State::InterestRate, "Repeat", "REPEAT\n", {State::InterestRate}},
    {State::InterestRate, "Restart", "RESTART\n", {State::RestartPoint}},
    {State::InterestRate, "Back", "BACK\n", {State::MachineryOrLabor}},
};
INSTANTIATE_TEST_SUITE_P(FirstPass, QuestionFlow, testing::ValuesIn(first_pass), test_name);

// The yes/no questions. The acreage confirmation passes the limit 4, so every answer
// but Y, N and STOP asks it again; question 5 passes 8, and asking it again is a
// Resume, which leaves its three answers as they are.
const Transition yes_no[] = {
    {State::AcreageConfirmation, "Y", "Y\n", {State::FarmPrograms}},
    {State::AcreageConfirmation, "Y", "Y\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::AcreageConfirmation, "N", "N\n", {State::TotalAcres}},
    {State::AcreageConfirmation, "N", "N\n", {State::TotalAcres}, Entry::Ask, changing},
    {State::AcreageConfirmation, "STOP", "STOP\n", {State::End}},
    {State::AcreageConfirmation, "HELP", "HELP\n", {State::AcreageConfirmation}},
    {State::AcreageConfirmation, "REPEAT", "REPEAT\n", {State::AcreageConfirmation}},
    {State::AcreageConfirmation, "RESTART", "RESTART\n", {State::AcreageConfirmation}},
    {State::AcreageConfirmation, "BACK", "BACK\n", {State::AcreageConfirmation}},
    {State::AcreageConfirmation, "RUN", "RUN\n", {State::AcreageConfirmation}},
    {State::AcreageConfirmation, "empty line", "\n", {State::AcreageConfirmation}},
    {State::AcreageConfirmation, "end of input", "", {State::AcreageConfirmation}},

    {State::MachineryOrLabor, "Y", "Y\n", {State::MachineryAmount}},
    {State::MachineryOrLabor, "Y", "Y\n", {State::MachineryAmount}, Entry::Ask, changing},
    {State::MachineryOrLabor, "N", "N\n", {State::InterestRate}},
    {State::MachineryOrLabor, "N", "N\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::MachineryOrLabor, "STOP", "STOP\n", {State::End}},
    {State::MachineryOrLabor, "HELP", "HELP\n", {State::MachineryOrLabor, Entry::Resume}},
    {State::MachineryOrLabor, "REPEAT", "REPEAT\n", {State::MachineryOrLabor, Entry::Resume}},
    {State::MachineryOrLabor, "RESTART", "RESTART\n", {State::RestartPoint}},
    {State::MachineryOrLabor, "BACK", "BACK\n", {State::FarmPrograms}},
    {State::MachineryOrLabor, "RUN", "RUN\n", {State::MachineryOrLabor, Entry::Resume}},
    {State::MachineryOrLabor, "unknown word", "MAYBE\n", {State::MachineryOrLabor, Entry::Resume}},
    {State::MachineryOrLabor, "empty line", "\n", {State::MachineryOrLabor, Entry::Resume}},
    {State::MachineryOrLabor, "end of input", "", {State::MachineryOrLabor, Entry::Resume}},

    // The description offer: Y shows the description, with a pause in it.
    {State::DescriptionOffer, "Y", "Y\n\n", {State::RestartPoint}},
    {State::DescriptionOffer, "Y then end at the pause", "Y\n", {State::PauseEnded}},
    {State::DescriptionOffer, "N", "N\n", {State::RestartPoint}},
    {State::DescriptionOffer, "STOP", "STOP\n", {State::End}},
    {State::DescriptionOffer, "HELP", "HELP\n", {State::DescriptionOffer}},
    {State::DescriptionOffer, "RESTART", "RESTART\n", {State::DescriptionOffer}},
    {State::DescriptionOffer, "end of input", "", {State::DescriptionOffer}},
};
INSTANTIATE_TEST_SUITE_P(YesNo, QuestionFlow, testing::ValuesIn(yes_no), test_name);

// The command menu and the report choice of RUN, and the states that read nothing.
const Transition menus[] = {
    {State::CommandMenu, "LIST", "LIST\n\n", {State::CommandMenu}},
    {State::CommandMenu, "LIST then end at the pause", "LIST\n", {State::PauseEnded}},
    {State::CommandMenu, "CHANGE", "CHANGE\n", {State::ChangeMenu}},
    {State::CommandMenu, "RUN", "RUN\n", {State::ReportChoice}},
    {State::CommandMenu, "RESTART", "RESTART\n", {State::RestartPoint}},
    {State::CommandMenu, "STOP", "STOP\n", {State::End}},
    {State::CommandMenu, "HELP", "HELP\n", {State::CommandMenu, Entry::Help}},
    {State::CommandMenu, "unknown word", "PRINT\n", {State::CommandMenu}},
    {State::CommandMenu, "empty line", "\n", {State::CommandMenu}},
    {State::CommandMenu, "end of input", "", {State::CommandMenu}},

    {State::ReportChoice, "LONG", "LONG\n", {State::CommandMenu}},
    {State::ReportChoice, "SHORT", "SHORT\n", {State::CommandMenu}},
    {State::ReportChoice, "unknown word", "MEDIUM\n", {State::ReportChoice}},
    {State::ReportChoice, "end of input", "", {State::ReportChoice}},

    {State::RestartPoint, "nothing read", "", {State::TotalAcres}, Entry::Ask, changing},
    {State::Computation, "nothing read", "", {State::CommandMenu}, Entry::Ask, changing},
    // Question 4 past its last crop: the notice and the change menu only when a crop of
    // this pass had a question; otherwise on to question 5.
    {State::FarmPrograms, "past the last crop", "", {State::MachineryOrLabor}, Entry::Resume, 0, 2},
    {State::FarmPrograms,
     "past the last crop",
     "",
     {State::MachineryOrLabor},
     Entry::Resume,
     changing,
     2},
    {State::FarmPrograms,
     "past the last crop",
     "",
     {State::ChangeMenu},
     Entry::Resume,
     changing,
     2,
     100,
     true},
};
INSTANTIATE_TEST_SUITE_P(Menus, QuestionFlow, testing::ValuesIn(menus), test_name);

// The change menu and questions 7 to 11. Questions 8 and 9 offer no BACK: the reader
// refuses it and reads on, here to the end of the input.
const Transition change_menu[] = {
    {State::ChangeMenu, "Accepted 1", "1\n", {State::TotalAcres}, Entry::Ask, changing},
    {State::ChangeMenu, "Accepted 2", "2\n", {State::FallowAcres}, Entry::Ask, changing},
    {State::ChangeMenu, "Accepted 3", "3\n", {State::CropList}, Entry::Ask, changing},
    {State::ChangeMenu, "Accepted 4", "4\n", {State::FarmPrograms}, Entry::Ask, changing},
    {State::ChangeMenu, "Accepted 5", "5\n", {State::MachineryOrLabor}, Entry::Ask, changing},
    {State::ChangeMenu, "Accepted 6", "6\n", {State::InterestRate}, Entry::Ask, changing},
    {State::ChangeMenu, "Accepted 7", "7\n", {State::OperatorLaborRate}, Entry::Ask, changing},
    {State::ChangeMenu, "Accepted 8", "8\n", {State::FallowCost}, Entry::Ask, changing},
    {State::ChangeMenu, "Accepted 9", "9\n", {State::MachineryFixedCost}, Entry::Ask, changing},
    {State::ChangeMenu, "Accepted 10", "10\n", {State::LaborHours}, Entry::Ask, changing},
    {State::ChangeMenu, "Accepted 11", "11\n", {State::DeficiencyRate}, Entry::Ask, changing},
    {State::ChangeMenu, "Accepted 2.5", "2.5\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::ChangeMenu, "Help", "HELP\n", {State::ChangeMenu, Entry::Help}, Entry::Ask, changing},
    {State::ChangeMenu, "EmptyLine", "\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::ChangeMenu, "Stop", "STOP\n", {State::Computation}, Entry::Ask, changing},
    {State::ChangeMenu, "Repeat", "REPEAT\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::ChangeMenu, "Restart", "RESTART\n", {State::RestartPoint}, Entry::Ask, changing},
    {State::ChangeMenu, "Back", "BACK\n", {State::CommandMenu}, Entry::Ask, changing},

    {State::OperatorLaborRate, "Accepted", "15\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::OperatorLaborRate,
     "Help",
     "HELP\n",
     {State::OperatorLaborRate, Entry::Help},
     Entry::Ask,
     changing},
    {State::OperatorLaborRate, "EmptyLine", "\n", {State::OperatorLaborRate}, Entry::Ask, changing},
    {State::OperatorLaborRate, "Stop", "STOP\n", {State::End}, Entry::Ask, changing},
    {State::OperatorLaborRate,
     "Repeat",
     "REPEAT\n",
     {State::OperatorLaborRate},
     Entry::Ask,
     changing},
    {State::OperatorLaborRate, "Restart", "RESTART\n", {State::RestartPoint}, Entry::Ask, changing},
    {State::OperatorLaborRate, "Back", "BACK\n", {State::ChangeMenu}, Entry::Ask, changing},

    {State::FallowCost, "Accepted", "5\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::FallowCost, "Help", "HELP\n", {State::FallowCost, Entry::Help}, Entry::Ask, changing},
    {State::FallowCost, "EmptyLine", "\n", {State::FallowCost}, Entry::Ask, changing},
    {State::FallowCost, "Stop", "STOP\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::FallowCost, "Repeat", "REPEAT\n", {State::FallowCost}, Entry::Ask, changing},
    {State::FallowCost, "Restart", "RESTART\n", {State::RestartPoint}, Entry::Ask, changing},
    {State::FallowCost, "Back refused", "BACK\n", {State::FallowCost}, Entry::Ask, changing},

    {State::MachineryFixedCost, "Accepted", "10\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::MachineryFixedCost,
     "Help",
     "HELP\n",
     {State::MachineryFixedCost, Entry::Help},
     Entry::Ask,
     changing},
    {State::MachineryFixedCost,
     "EmptyLine",
     "\n",
     {State::MachineryFixedCost},
     Entry::Ask,
     changing},
    {State::MachineryFixedCost, "Stop", "STOP\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::MachineryFixedCost,
     "Repeat",
     "REPEAT\n",
     {State::MachineryFixedCost},
     Entry::Ask,
     changing},
    {State::MachineryFixedCost,
     "Restart",
     "RESTART\n",
     {State::RestartPoint},
     Entry::Ask,
     changing},
    {State::MachineryFixedCost,
     "Back refused",
     "BACK\n",
     {State::MachineryFixedCost},
     Entry::Ask,
     changing},

    {State::LaborHours, "Accepted", "4 1.2\n", {State::LaborHours}, Entry::Ask, changing},
    {State::LaborHours, "Help", "HELP\n", {State::LaborHours, Entry::Help}, Entry::Ask, changing},
    {State::LaborHours, "EmptyLine", "\n", {State::LaborHours}, Entry::Ask, changing},
    {State::LaborHours, "Stop", "STOP\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::LaborHours, "Repeat", "REPEAT\n", {State::LaborHours}, Entry::Ask, changing},
    {State::LaborHours, "Restart", "RESTART\n", {State::RestartPoint}, Entry::Ask, changing},
    {State::LaborHours, "Back", "BACK\n", {State::ChangeMenu}, Entry::Ask, changing},

    {State::DeficiencyRate, "Accepted", "4 1.35\n", {State::DeficiencyRate}, Entry::Ask, changing},
    {State::DeficiencyRate,
     "Help",
     "HELP\n",
     {State::DeficiencyRate, Entry::Help},
     Entry::Ask,
     changing},
    {State::DeficiencyRate, "EmptyLine", "\n", {State::DeficiencyRate}, Entry::Ask, changing},
    {State::DeficiencyRate, "Stop", "STOP\n", {State::ChangeMenu}, Entry::Ask, changing},
    {State::DeficiencyRate, "Repeat", "REPEAT\n", {State::DeficiencyRate}, Entry::Ask, changing},
    {State::DeficiencyRate, "Restart", "RESTART\n", {State::RestartPoint}, Entry::Ask, changing},
    {State::DeficiencyRate, "Back", "BACK\n", {State::ChangeMenu}, Entry::Ask, changing},
};
INSTANTIATE_TEST_SUITE_P(ChangeMenu, QuestionFlow, testing::ValuesIn(change_menu), test_name);

// Where an accepted answer is stored, and what entering a state from its start does to
// the plan, against the same starting plan.
struct Stored {
  const char* what;
  Transition entered;
  float (*value)(const Dialogue& d);
  float expected;
};

TEST(QuestionFlow, AcceptedAnswersAreStoredInTheirPlace) {
  const Stored cases[] = {
      {"Q1 total acres",
       {State::TotalAcres, "", "250\n", {}},
       [](const Dialogue& d) { return d.plan.total_acres; },
       250},
      {"Q2 fallow acres",
       {State::FallowAcres, "", "40\n", {}},
       [](const Dialogue& d) { return d.plan.fallow_acres; },
       40},
      // The help text's example line: a third crop of 120 acres, 38 bushels at 2.50 and
      // costs of 58.00, so 10 + 10 + 120 = 140 planted acres.
      {"Q3 crop line adds a crop",
       {State::CropList, "", "120 38 2.50 58.00 WHEAT\n", {}, Entry::Resume},
       [](const Dialogue& d) { return static_cast<float>(d.plan.crop_count); },
       3},
      {"Q3 crop line acres",
       {State::CropList, "", "120 38 2.50 58.00 WHEAT\n", {}, Entry::Resume},
       [](const Dialogue& d) { return d.plan.planted_acres; },
       140},
      {"Q3 crop line costs",
       {State::CropList, "", "120 38 2.50 58.00 WHEAT\n", {}, Entry::Resume},
       [](const Dialogue& d) { return d.plan.crops[2].cash_cost_per_acre; },
       58},
      {"Q3 from its start empties the list",
       {State::CropList, "", "STOP\n", {}},
       [](const Dialogue& d) { return static_cast<float>(d.plan.crop_count); },
       0},
      {"Q3 empty line keeps the list",
       {State::CropList, "", "\n", {}, Entry::Resume},
       [](const Dialogue& d) { return static_cast<float>(d.plan.crop_count); },
       2},
      {"Q3 HELP starts the list over",
       {State::CropList, "", "HELP\n", {}, Entry::Resume},
       [](const Dialogue& d) { return static_cast<float>(d.plan.crop_count); },
       2},
      {"Q4 wheat yield",
       {State::FarmPrograms, "", "31\n", {}},
       [](const Dialogue& d) { return d.plan.crops[0].ascs_yield; },
       31},
      {"Q4 wheat moves to the next crop",
       {State::FarmPrograms, "", "31\n", {}},
       [](const Dialogue& d) { return static_cast<float>(d.crop_at_hand); },
       1},
      {"Q4 feed grain yield",
       {State::FarmPrograms, "", "52 7\n", {}, Entry::Resume, 0, 1},
       [](const Dialogue& d) { return d.plan.crops[1].ascs_yield; },
       52},
      {"Q4 feed grain diversion",
       {State::FarmPrograms, "", "52 7\n", {}, Entry::Resume, 0, 1},
       [](const Dialogue& d) { return d.plan.crops[1].diversion_acres; },
       7},
      {"Q5 from its start clears the machinery",
       {State::MachineryOrLabor, "", "N\n", {}},
       [](const Dialogue& d) { return d.plan.machinery_cost; },
       0},
      {"Q5 from its start clears the hours",
       {State::MachineryOrLabor, "", "N\n", {}},
       [](const Dialogue& d) { return d.plan.hired_labor_hours; },
       0},
      {"Q5 asked again keeps the machinery",
       {State::MachineryOrLabor, "", "N\n", {}, Entry::Resume},
       [](const Dialogue& d) { return d.plan.machinery_cost; },
       7000},
      {"Q5 machinery amount",
       {State::MachineryAmount, "", "5000\n", {}},
       [](const Dialogue& d) { return d.plan.machinery_cost; },
       5000},
      {"Q5 hired labor hours",
       {State::HiredLabor, "", "120 11\n", {}},
       [](const Dialogue& d) { return d.plan.hired_labor_hours; },
       120},
      {"Q5 hired labor wage",
       {State::HiredLabor, "", "120 11\n", {}},
       [](const Dialogue& d) { return d.plan.hired_labor_wage; },
       11},
      // Below 1 a fraction: 0.125 (exact in binary) times 100.
      {"Q6 interest rate as a fraction",
       {State::InterestRate, "", "0.125\n", {}},
       [](const Dialogue& d) { return d.plan.interest_rate; },
       12.5f},
      {"Q7 operator labor rate",
       {State::OperatorLaborRate, "", "20\n", {}},
       [](const Dialogue& d) { return d.plan.operator_labor_rate; },
       20},
      {"Q8 fallow cost",
       {State::FallowCost, "", "5\n", {}},
       [](const Dialogue& d) { return d.plan.fallow_cost_per_acre; },
       5},
      {"Q9 machinery fixed cost",
       {State::MachineryFixedCost, "", "25\n", {}},
       [](const Dialogue& d) { return d.plan.machinery_fixed_cost_pct; },
       25},
      // Question 10's numbers: 4 is Flax, 9 Fallow, 8.5 truncated to 8 Other. The
      // values are exact in binary, so the reader's scan gives them as written.
      {"Q10 crop 4 is flax",
       {State::LaborHours, "", "4 1.25\n", {}},
       [](const Dialogue& d) { return d.plan.labor_hours_per_acre[CropKind::Flax]; },
       1.25f},
      {"Q10 crop 9 is fallow",
       {State::LaborHours, "", "9 0.5\n", {}},
       [](const Dialogue& d) { return d.plan.labor_hours_per_acre[CropKind::Fallow]; },
       0.5f},
      {"Q10 crop 8.5 is other",
       {State::LaborHours, "", "8.5 1\n", {}},
       [](const Dialogue& d) { return d.plan.labor_hours_per_acre[CropKind::Other]; },
       1},
      // Question 11's: 4 is Corn.
      {"Q11 crop 4 is corn",
       {State::DeficiencyRate, "", "4 1.75\n", {}},
       [](const Dialogue& d) { return d.plan.deficiency_rate[CropKind::Corn]; },
       1.75f},
      {"change menu sets change mode",
       {State::ChangeMenu, "", "BACK\n", {}},
       [](const Dialogue& d) { return static_cast<float>(d.change_mode); },
       1},
      {"restart point clears change mode",
       {State::RestartPoint, "", "", {}, Entry::Ask, changing},
       [](const Dialogue& d) { return static_cast<float>(d.change_mode); },
       0},
      {"restart point clears the farm program answers",
       {State::RestartPoint, "", "", {}, Entry::Ask, changing},
       [](const Dialogue& d) { return d.plan.crops[0].ascs_yield; },
       0},
      {"restart point brings back the default labor rate",
       {State::RestartPoint, "", "", {}, Entry::Ask, changing},
       [](const Dialogue& d) { return d.plan.operator_labor_rate; },
       15},
  };
  for (const Stored& c : cases) {
    SCOPED_TRACE(c.what);
    const Entered run(c.entered);
    EXPECT_EQ(c.value(run.d), c.expected);
  }
}

}  // namespace
}  // namespace acrewise::dialogue
