/*
 * Each test here replays answers through one shared Replayer and checks how the run ended and what
 * it computed. The answers come from transcript files or are joined from typed lines, and they
 * cover runs with one computation, with changes computed or abandoned, and with none. Sharing the
 * Replayer is part of the test, since a figure left over from an earlier run would show in a later
 * one. run returns a reference to a record that the next run overwrites, so each pass finishes its
 * checks before it replays again.
 */
#include "dialogue/replay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/support/test_support.hpp"

namespace acrewise::dialogue {
namespace {

using test_support::lines;
using test_support::read_file;

// The four-crop example up to the change of question 10, still in the change menu.
const std::string four_crops_changed = lines({"N",
                                              "640",
                                              "40",
                                              "200 35 3.40 48 WHEAT",
                                              "150 55 2.10 42 BARLEY",
                                              "100 1300 0.09 65 SUNFLOWERS",
                                              "150 90 1.80 70 CORN",
                                              "STOP",
                                              "33",
                                              "50 15",
                                              "85 20",
                                              "Y",
                                              "12000",
                                              "150 6.50",
                                              "10.5",
                                              "RUN",
                                              "SHORT",
                                              "CHANGE",
                                              "6",
                                              "9",
                                              "10",
                                              "7 3.1"});

// The bid to the cent, as the report shows it.
double cents(double value) {
  // Works in whole cents: 60082.6249 becomes 6008262.49, rounds to 6008262 and gives 60082.62. The
  // result is the same double as the literal, so the tests can compare with EXPECT_EQ.
  return std::round(value * 100) / 100;
}

TEST(Replay, EndsEveryTranscriptAsThePipedRunDoes) {
  const auto inputs = test_support::files_in(ACREWISE_TRANSCRIPTS, ".in");
  // With no transcripts found, the loop below would check nothing and the test would pass.
  ASSERT_FALSE(inputs.empty());
  Replayer replayer;
  // The path is taken by value because replace_extension below changes it in place.
  for (auto path : inputs) {
    SCOPED_TRACE(path.filename().string());
    const Replay& replay = replayer.run(read_file(path));
    // The answers are already read, so the path may now turn from the .in file to the .status file
    // beside it, whose number gives the expected end.
    EXPECT_EQ(replay.end, test_support::run_end_of_status(
                              std::stoi(read_file(path.replace_extension(".status")))));
  }
}

TEST(Replay, TakesThePlanAndFiguresOfTheLastComputation) {
  struct Case {
    const char* name;
    std::string answers;
    double bid;
    double bid_per_acre;
    float interest_rate;
  };
  // The two four-crop bids fit the 640 acres typed: 60082.62 / 640 is 93.88 to the cent, and
  // 60770.56 / 640 is 94.95.
  const Case cases[] = {
      {"worked example",
       read_file(std::filesystem::path(ACREWISE_TRANSCRIPTS) / "example_worked.in"), 13798.00,
       86.24, 12.0f},
      // Leaving the change menu with STOP computes again.
      {"changes computed", four_crops_changed + lines({"STOP", "STOP"}), 60082.62, 93.88, 9.0f},
      // With BACK the changes are never computed: the figures stay those of the first
      // pass, while the plan at hand already holds the new interest rate.
      {"changes not computed", four_crops_changed + lines({"BACK", "LIST", ""}), 60770.56, 94.95,
       10.5f},
  };
  Replayer replayer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Replay& replay = replayer.run(c.answers);
    // The figures below mean nothing without a computation, so the test stops here if there was
    // none.
    ASSERT_TRUE(replay.computed);
    EXPECT_EQ(replay.end, RunEnd::Stopped);
    EXPECT_EQ(cents(replay.result.max_rent_bid), c.bid);
    EXPECT_EQ(cents(replay.result.max_rent_bid_per_acre), c.bid_per_acre);
    // Exact comparison works because 12, 9 and 10.5 have exact binary forms.
    EXPECT_EQ(replay.plan.interest_rate, c.interest_rate);
  }
}

TEST(Replay, RunsWithoutAComputation) {
  struct Case {
    const char* name;
    std::string answers;
    RunEnd end;
  };
  // The byte string needs its length of 14, since a plain literal would end at its first zero
  // byte, after 7 bytes. It is split after \x7f because the E that follows would be read as
  // another hex digit.
  const Case cases[] = {
      {"empty", "", RunEnd::Stopped},
      {"stopped at question 2", lines({"N", "160", "STOP"}), RunEnd::Stopped},
      {"ended at the description's pause", lines({"Y"}), RunEnd::InputEndedAtPause},
      {"not an answer file",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0\n\n\xff\xfe",
                   14),
       RunEnd::Stopped},
  };
  Replayer replayer;
  const std::string worked =
      read_file(std::filesystem::path(ACREWISE_TRANSCRIPTS) / "example_worked.in");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A computation in the run before must not be taken for one of this run.
    ASSERT_TRUE(replayer.run(worked).computed);
    const Replay& replay = replayer.run(c.answers);
    EXPECT_FALSE(replay.computed);
    EXPECT_EQ(replay.end, c.end);
  }
}

}  // namespace
}  // namespace acrewise::dialogue
