// The two conversions, through the dialogue itself: answer file to tract file and
// back, for every transcript and example, and the reasons a tract cannot be said.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/replay.hpp"
#include "fuzz/tract_checks.hpp"
#include "tests/support/test_support.hpp"
#include "whatif/inputs/answers_text.hpp"
#include "whatif/inputs/tract_file.hpp"
#include "whatif/inputs/tract_text.hpp"

namespace acrewise::whatif::inputs {
namespace {

using fuzz::plan_difference;
using fuzz::same_figures;
using test_support::read_file;

dialogue::RentBidResult computed(const dialogue::FarmPlan& plan) {
  dialogue::RentBidResult result;
  dialogue::compute_rent_bid(plan, result);
  return result;
}

std::vector<std::filesystem::path> answer_files() {
  std::vector<std::filesystem::path> inputs = test_support::files_in(ACREWISE_TRANSCRIPTS, ".in");
  const auto examples = test_support::files_in(ACREWISE_EXAMPLES, ".txt");
  inputs.insert(inputs.end(), examples.begin(), examples.end());
  return inputs;
}

TEST(Conversions, EveryAnswerFileThroughATractFileAndBack) {
  dialogue::Replayer replayer;
  std::size_t computed_runs = 0;
  for (const auto& path : answer_files()) {
    SCOPED_TRACE(path.filename().string());
    const dialogue::Replay& replay = replayer.run(read_file(path));
    if (!replay.computed) continue;
    ++computed_runs;
    const dialogue::FarmPlan plan = replay.plan;
    const dialogue::RentBidResult figures = replay.result;

    Tract from_answers;
    from_answers.name = path.stem().string();
    from_answers.plan = plan;
    const Conversion tract_file = tract_text(from_answers);
    ASSERT_EQ(tract_file.reasons, std::vector<std::string>{});
    const TractReading read = read_tract("t.toml", tract_file.text);
    ASSERT_TRUE(read.tract) << error_line("t.toml", read.errors.front()) << "\n" << tract_file.text;
    EXPECT_EQ(plan_difference(plan, read.tract->plan), "") << tract_file.text;
    EXPECT_TRUE(same_figures(computed(read.tract->plan), figures));
    EXPECT_EQ(read.tract->name, path.stem().string());
    EXPECT_EQ(fuzz::check_tract(tract_file.text), "");

    const Conversion answers = answers_text(*read.tract);
    ASSERT_EQ(answers.reasons, std::vector<std::string>{}) << tract_file.text;
    const dialogue::Replay& again = replayer.run(answers.text);
    ASSERT_TRUE(again.computed) << answers.text;
    EXPECT_EQ(plan_difference(plan, again.plan), "") << answers.text;
    EXPECT_TRUE(same_figures(again.result, figures)) << answers.text;
  }
  EXPECT_GT(computed_runs, 20u);
}

}  // namespace
}  // namespace acrewise::whatif::inputs
