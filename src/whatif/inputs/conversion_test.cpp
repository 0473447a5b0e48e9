// The two conversions, through the dialogue itself: answer file to tract file and
// back, for every transcript and example, and the reasons a tract cannot be said.
#include <gtest/gtest.h>

#include <algorithm>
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

// Works the figures out afresh from a plan alone, so that a plan read back from a tract file can
// be held against the figures the dialogue itself reached.
dialogue::RentBidResult computed(const dialogue::FarmPlan& plan) {
  dialogue::RentBidResult result;
  dialogue::compute_rent_bid(plan, result);
  return result;
}

// The transcripts end in .in and the examples in .txt. Both directories are compile-time macros,
// so a new file with the right ending joins the round trip without a change here.
std::vector<std::filesystem::path> answer_files() {
  std::vector<std::filesystem::path> inputs = test_support::files_in(ACREWISE_TRANSCRIPTS, ".in");
  const auto examples = test_support::files_in(ACREWISE_EXAMPLES, ".txt");
  inputs.insert(inputs.end(), examples.begin(), examples.end());
  return inputs;
}

// One pass per file goes answers, plan, tract text, tract read, answers again, plan again. Each
// step takes the output of the one before it, so a loss at one stage shows in the comparison that
// follows. An ASSERT that fails ends the whole test, not just the pass for that file.
TEST(Conversions, EveryAnswerFileThroughATractFileAndBack) {
  dialogue::Replayer replayer;
  std::size_t computed_runs = 0;
  for (const auto& path : answer_files()) {
    SCOPED_TRACE(path.filename().string());
    const dialogue::Replay& replay = replayer.run(read_file(path));
    // Without a computation there are no figures to compare, so the file is passed over and not
    // counted.
    if (!replay.computed) continue;
    ++computed_runs;
    // Plan and figures are copied, not referred to, because the same replayer runs again at the
    // end of this pass while these are still the values to compare with.
    const dialogue::FarmPlan plan = replay.plan;
    const dialogue::RentBidResult figures = replay.result;

    Tract from_answers;
    // The stem drops the directory and the ending. The name is no part of the plan, so it gets its
    // own comparison after the reading.
    from_answers.name = path.stem().string();
    from_answers.plan = plan;
    const Conversion tract_file = tract_text(from_answers);
    // A plan that a tract file cannot hold is refused, since its reader would refuse it.
    if (const std::optional<std::string> fault = acres_fault(plan)) {
      // Only the beginning is compared, as the reason may go on after the fault with advice to the
      // user. The size is asserted first, since the next line indexes the vector.
      ASSERT_EQ(tract_file.reasons.size(), 1u);
      EXPECT_TRUE(tract_file.reasons[0].starts_with(*fault)) << tract_file.reasons[0];
      continue;
    }
    // Comparing with an empty vector, rather than asking `empty()`, makes a failure print the
    // reasons themselves.
    ASSERT_EQ(tract_file.reasons, std::vector<std::string>{});
    const TractReading read = read_tract("t.toml", tract_file.text);
    // GoogleTest evaluates the streamed message only when the assertion fails, so `errors.front()`
    // is not called for a tract that was read. It does count on a failed reading to leave at least
    // one error.
    ASSERT_TRUE(read.tract) << error_line("t.toml", read.errors.front()) << "\n" << tract_file.text;
    // `plan_difference` answers with text, and an empty text means that the plans agree. A failure
    // therefore prints the difference next to the tract file.
    EXPECT_EQ(plan_difference(plan, read.tract->plan), "") << tract_file.text;
    EXPECT_TRUE(same_figures(computed(read.tract->plan), figures));
    EXPECT_EQ(read.tract->name, path.stem().string());
    EXPECT_EQ(fuzz::check_tract(tract_file.text), "");

    // The answers are made from the tract as read, not from `from_answers`, so they rest on what
    // survived the tract file.
    const Conversion answers = answers_text(*read.tract);
    ASSERT_EQ(answers.reasons, std::vector<std::string>{}) << tract_file.text;
    const dialogue::Replay& again = replayer.run(answers.text);
    ASSERT_TRUE(again.computed) << answers.text;
    EXPECT_EQ(plan_difference(plan, again.plan), "") << answers.text;
    EXPECT_TRUE(same_figures(again.result, figures)) << answers.text;
  }
  // Guards against a loop that passes because it found no files or skipped them. Runs whose plan
  // was refused for its acres are in the count too, since it goes up before that check.
  EXPECT_GT(computed_runs, 20u);
}

}  // namespace
}  // namespace acrewise::whatif::inputs

namespace acrewise::whatif::inputs {
namespace {

// A failed reading is recorded with EXPECT, as ASSERT cannot be used in a function that returns a
// value. The caller then gets an empty tract instead of reading through an empty optional, and its
// test goes on.
Tract tract_of(const std::string& file) {
  const TractReading read = read_tract("t.toml", file);
  EXPECT_TRUE(read.tract) << error_line("t.toml", read.errors.front());
  return read.tract.value_or(Tract{});
}

// The text ends inside the [tract] table, so a key appended straight after it belongs to the tract
// until another header opens. The 400 acres leave room for the three crops of 100 acres that a
// case below appends.
constexpr std::string_view tract_head = "[tract]\nname = \"N\"\nacres = 400\n";

// `more` goes after the fixed keys and so lands in the same [[crops]] entry. TOML forbids a key
// twice in one table: a case that wants another price or cash cost must first cut the fixed line
// out, while new keys such as `kind` can simply be added.
std::string crop(std::string_view name, std::string_view more = "") {
  return "[[crops]]\nname = \"" + std::string(name) +
         "\"\nacres = 100\nyield = 30\nprice = 3.5\ncash_costs = 40\n" + std::string(more);
}

// Each case must read as a valid tract file first, so that the refusal comes from the dialogue's
// narrower limits and not from the reader.
TEST(AnswersText, RefusesWhatTheDialogueCannotBeTold) {
  struct Case {
    std::string file;
    std::vector<std::string> reasons;
  };
  // The CORN case cuts the 16 characters of "cash_costs = 40\n" to leave 1200 as the only cash
  // cost; the position found in the shorter crop text holds because the additions come after it.
  // The case with 20000 acres has two faults and expects both reasons, in that order, so the
  // conversion must gather them and not stop at the first. Its rate of 30 lies above 25, and no
  // typed fraction times 100 gives it exactly.
  const Case cases[] = {
      {std::string(tract_head) + "[hired_labor]\nhours = 100\nwage = 25\n",
       {"`wage` in [hired_labor] is 25, outside the dialogue's limits 0 to 20"}},
      {std::string(tract_head) + "[machinery]\nadded_cost = 250_000\n",
       {"`added_cost` in [machinery] is 250000, outside the dialogue's limits 0 to 100000"}},
      {std::string(tract_head) + crop("CORN", "cash_costs = 1200\n")
                                     .replace(crop("CORN").find("cash_costs = 40\n"), 16, ""),
       {"`cash_costs` in crop 1 is 1200, outside the dialogue's limits 1 to 1000"}},
      {std::string(tract_head) + crop("HARD RED SPRING WHEAT"),
       {"`name` in crop 1 is 21 bytes long: the dialogue takes 20"}},
      {std::string(tract_head) + crop("HRS WHEAT", "kind = \"wheat\"\n"),
       {"`kind` in crop 1 is wheat, but the dialogue gives the name the kind other"}},
      {std::string(tract_head) + crop("WHEAT") + crop(" OATS"),
       {"`name` in crop 2 begins with a blank or a comma, which the dialogue skips"}},
      {std::string(tract_head) + crop("SOYBEANS", "payments = 30\n"),
       {"`payments` in crop 1 is 30: the dialogue knows no other payments"}},
      {"[tract]\nname = \"N\"\nacres = 20000\ninterest_rate = 30\n",
       {"`acres` in [tract] is 20000, outside the dialogue's limits 0 to 10000",
        "`interest_rate` in [tract] is 30, which the dialogue cannot store: it takes 1 to 25 as "
        "typed and a fraction below 1 times 100"}},
      {std::string(tract_head) + "[assumptions.labor_hours_per_acre]\nflax = 0\n",
       {"`flax` in [assumptions.labor_hours_per_acre] is 0, outside the dialogue's limits 0.01 "
        "to 20"}},
      {std::string(tract_head) + "[assumptions]\nfallow_cost_per_acre = 40\n",
       {"`fallow_cost_per_acre` in [assumptions] is 40, outside the dialogue's limits 1 to 30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Conversion answers = answers_text(tract_of(c.file));
    // The vectors are compared whole, so the wording, the number and the order of the reasons all
    // count.
    EXPECT_EQ(answers.reasons, c.reasons);
    // A refusal must leave no half-written answers behind that a caller could take for a usable
    // file.
    EXPECT_EQ(answers.text, "");
  }
}

// Plans that only some answer files give: the dialogue runs each written file to the
// tract's plan, field for field.
TEST(AnswersText, TheDialogueRunsTheWrittenFileToThePlan) {
  // The two rates lie outside 1 to 25 and are reached only as fractions: 0.005 times 100 is 0.5,
  // and 0.5 times 100 is 50. In the tract of 210 acres, 100 + 100 of crops and 10 of fallow leave
  // nothing over. The last case cuts the 12 characters of "price = 3.5\n" so that the price it
  // adds is the crop's only one.
  const std::string cases[] = {
      std::string(tract_head),  // no crops
      // Below 1 percent and above 25, typed as fractions: 0.005 and 0.5.
      "[tract]\nname = \"N\"\nacres = 160\ninterest_rate = 0.5\n",
      "[tract]\nname = \"N\"\nacres = 160\ninterest_rate = 50\n",
      // The crops and the fallow fill the tract.
      "[tract]\nname = \"N\"\nacres = 210\nfallow_acres = 10\n" +
          crop("WHEAT", "program_yield = 32\n") +
          crop("barley", "program_yield = 45\ndiversion_acres = 10\n"),
      // Crops and fallow exactly the tract's acres: the acreage question is not asked,
      // in the first pass nor where a stand-in crop is changed into its own.
      "[tract]\nname = \"N\"\nacres = 160\nfallow_acres = 60\n" + crop("SOYBEANS"),
      "[tract]\nname = \"N\"\nacres = 160\nfallow_acres = 60\n" +
          crop("SUNFLOWERS", "program_yield = 32\n"),
      // Program answers at positions whose crops the dialogue asks none.
      std::string(tract_head) + crop("SUNFLOWERS", "program_yield = 32\n") +
          crop("WHEAT", "program_yield = 45\ndiversion_acres = 10\n") + crop("CORN"),
      // Every assumption changed, and a price that the nearest decimal does not give.
      std::string(tract_head) +
          crop("Flax", "price = 2.41\n").replace(crop("Flax").find("price = 3.5\n"), 12, "") +
          "[assumptions]\noperator_labor_rate = 22.5\nfallow_cost_per_acre = 12\n"
          "machinery_fixed_cost_pct = 20\n[assumptions.labor_hours_per_acre]\nflax = 1.2\n"
          "fallow = 0.75\n[assumptions.deficiency_rate]\ncorn = 0.3\n",
  };
  // One replayer serves all the cases in turn, so a run must not depend on what the run before it
  // left.
  dialogue::Replayer replayer;
  for (const std::string& file : cases) {
    SCOPED_TRACE(file);
    const Tract tract = tract_of(file);
    const Conversion answers = answers_text(tract);
    ASSERT_EQ(answers.reasons, std::vector<std::string>{});
    const dialogue::Replay& replay = replayer.run(answers.text);
    ASSERT_TRUE(replay.computed) << answers.text;
    // Only the plan is compared. The tract's name and units are not said in an answer file, so
    // they cannot come back from one.
    EXPECT_EQ(plan_difference(tract.plan, replay.plan), "") << answers.text;
  }
}

// Looks for single lines rather than the whole text, so the order of the keys is left open here,
// and then reads the text back to check the two strings.
TEST(TractText, WritesEveryKeyWithItsShortestDecimal) {
  Tract tract;
  // Quotes and a backslash are the characters that a quoted TOML string must escape. The first
  // line sought below shows them escaped, and the reading at the end shows them restored.
  tract.name = "Say \"North\" \\ 80";
  tract.location = "Cass County";
  tract.plan = test_support::worked_plan();
  const Conversion written = tract_text(tract);
  ASSERT_EQ(written.reasons, std::vector<std::string>{});
  // The line end closes each value: "price = 3.5\n" matches neither 3.50 nor a longer run of
  // digits, which is what holds the writer to the shortest decimal.
  for (const char* line : {"name = \"Say \\\"North\\\" \\\\ 80\"\n",
                           "location = \"Cass County\"\n",
                           "acres = 160\n",
                           "fallow_acres = 10\n",
                           "interest_rate = 12\n",
                           "name = \"WHEAT\"\n",
                           "kind = \"wheat\"\n",
                           "unit = \"bu\"\n",
                           "price = 3.5\n",
                           "program_yield = 32\n",
                           "diversion_acres = 10\n",
                           "payments = 0\n",
                           "added_cost = 5000\n",
                           "hours = 20\n",
                           "wage = 5\n",
                           "operator_labor_rate = 15\n",
                           "fallow_cost_per_acre = 10\n",
                           "machinery_fixed_cost_pct = 18\n",
                           "sunflowers = 2.41\n",
                           "fallow = 0.9\n",
                           "wheat = 2.1\n",
                           "corn = 1.21\n"})
    EXPECT_NE(written.text.find(line), std::string::npos) << line << written.text;
  // The blank before the equals sign matters: without it the search would also find
  // `operator_labor_rate`, which is written.
  EXPECT_EQ(written.text.find("operator ="), std::string::npos);  // not given
  const TractReading read = read_tract("t.toml", written.text);
  ASSERT_TRUE(read.tract);
  EXPECT_EQ(read.tract->name, tract.name);
  EXPECT_EQ(read.tract->location, tract.location);
}

// The answer file ends as a person at the terminal would: RUN, the short report, STOP.
// The worked plan (160 acres) bids 13798.00 in all, 86.24 an acre.
TEST(AnswersText, EndsWithTheShortReportOfTheBid) {
  Tract tract;
  tract.name = "Worked";
  tract.plan = test_support::worked_plan();
  const Conversion answers = answers_text(tract);
  ASSERT_EQ(answers.reasons, std::vector<std::string>{});
  // The line end before RUN makes it a line of its own, not the tail of the last answer.
  EXPECT_TRUE(answers.text.ends_with("\nRUN\nSHORT\nSTOP\n")) << answers.text;
  const std::string shown = test_support::run_whole(answers.text).output;
  // The two figures agree with each other: 13798.00 over 160 acres is 86.2375, shown as 86.24. The
  // blanks are part of the text sought, so a change of the report's columns fails here too.
  const std::size_t total = shown.find("Total maximum cashrent bid             $ 13798.00");
  const std::size_t per_acre = shown.find("Maximum cash rent bid/acre             $    86.24");
  // `find` gives the largest possible position for a missing text, and a missing per-acre line
  // would then pass as coming after the total. Both must be found before their order means
  // something.
  ASSERT_NE(total, std::string::npos) << shown;
  ASSERT_NE(per_acre, std::string::npos) << shown;
  EXPECT_LT(total, per_acre);
  EXPECT_GT(shown.find("End of ACREWISE"), per_acre) << shown;
}

// Each kind's usual unit where the plan has none (an answer file's), and what a tract
// file cannot hold refused with its reason.
TEST(TractText, UnitsByKindAndPlansATractFileCannotHold) {
  Tract tract;
  tract.name = "North";
  tract.plan = test_support::worked_plan();
  // No units are set on the tract, so the writer has to choose them by kind. Sunflowers are the
  // crop here whose unit differs from the bushels of the other two.
  tract.plan.add_crop(40, 1900, 0.21f, 230, test_support::crop_name("SUNFLOWERS"));
  // 150 acres of worked crops, 40 of sunflowers and 10 of fallow make exactly 200: a full tract is
  // still accepted.
  tract.plan.total_acres = 200;
  const Conversion written = tract_text(tract);
  ASSERT_EQ(written.reasons, std::vector<std::string>{});
  const TractReading read = read_tract("t.toml", written.text);
  ASSERT_TRUE(read.tract) << written.text;
  // One unit for each crop of the plan, in the plan's order.
  ASSERT_EQ(read.tract->units.size(), 3u);
  EXPECT_EQ(read.tract->units, (std::vector<std::string>{"bu", "bu", "lb"}));
  EXPECT_NE(written.text.find("name = \"SUNFLOWERS\"\nkind = \"sunflowers\"\nunit = \"lb\"\n"),
            std::string::npos)
      << written.text;

  // Crops, planted acres and fallow go to zero along with the total, so the lack of cropland is
  // the one fault left to report.
  Tract none = tract;
  none.plan.total_acres = 0;
  none.plan.fallow_acres = 0;
  none.plan.crop_count = 0;
  none.plan.planted_acres = 0;
  EXPECT_EQ(
      tract_text(none).reasons,
      std::vector<std::string>{
          "the plan has no cropland acres (0 total acres): a tract file needs acres above 0"});
  // The worked plan's 150 acres of crops and 10 of fallow, and 40 more of sunflowers:
  // 200 on 180.
  Tract over = tract;
  over.plan.total_acres = 180;
  EXPECT_EQ(tract_text(over).reasons,
            std::vector<std::string>{
                "the crops' acres (190) and the fallow acres (10) add up to 200, more than the "
                "tract's 180, which a tract file cannot hold: answer question 1 with more acres, "
                "or question 2 or 3 with fewer"});
}

// Every lease, landowner and risk term written reads back to the very same double; the
// tables without terms are left out.
TEST(TractText, WritesTheTermsAndTheyReadBackTheSame) {
  // `a` is the tract as read and `b` the terms as written. The doubles are compared exactly, with
  // no tolerance. The fields are listed by hand, so a new term needs its own line here or its loss
  // goes unseen. A failed ASSERT leaves only this lambda, and the calling test goes on.
  const auto same = [](const LeaseTerms& a, const LeaseTerms& b) {
    EXPECT_EQ(a.asking_rent, b.asking_rent);
    // Both must have the table or both lack it. This has to stop the lambda, since the lines below
    // read through both optionals.
    ASSERT_EQ(a.flexible.has_value(), b.flexible.has_value());
    if (a.flexible) {
      EXPECT_EQ(a.flexible->base, b.flexible->base);
      EXPECT_EQ(a.flexible->trigger, b.flexible->trigger);
      EXPECT_EQ(a.flexible->bonus, b.flexible->bonus);
      EXPECT_EQ(a.flexible->share, b.flexible->share);
      EXPECT_EQ(a.flexible->min, b.flexible->min);
      EXPECT_EQ(a.flexible->max, b.flexible->max);
      EXPECT_EQ(a.flexible->include_payments, b.flexible->include_payments);
      EXPECT_EQ(a.flexible->per_crop, b.flexible->per_crop);
    }
    ASSERT_EQ(a.crop_share.has_value(), b.crop_share.has_value());
    if (a.crop_share) {
      EXPECT_EQ(a.crop_share->owner_share, b.crop_share->owner_share);
      EXPECT_EQ(a.crop_share->owner_cost_share, b.crop_share->owner_cost_share);
      EXPECT_EQ(a.crop_share->risk_discount, b.crop_share->risk_discount);
      EXPECT_EQ(a.crop_share->cost_shares, b.crop_share->cost_shares);
    }
    // `a` as read, `b` as written: a crop without terms of its own reads back without.
    for (std::size_t i = 0; i < a.crops.size(); ++i) {
      const CropTerms none;
      const CropTerms& given = i < b.crops.size() ? b.crops[i] : none;
      EXPECT_EQ(a.crops[i].share_of_gross, given.share_of_gross) << i;
      EXPECT_EQ(a.crops[i].flexible_trigger, given.flexible_trigger) << i;
      EXPECT_EQ(a.crops[i].inputs, given.inputs) << i;
    }
    // The reader may give entries for crops that had no terms when written, but it must not drop
    // one that was written.
    EXPECT_GE(a.crops.size(), b.crops.size());
    const LeaseAgreement& x = a.agreement;
    const LeaseAgreement& y = b.agreement;
    EXPECT_EQ(x.agreed, y.agreed);
    EXPECT_EQ(x.start_year, y.start_year);
    EXPECT_EQ(x.years, y.years);
    EXPECT_EQ(x.payment_dates, y.payment_dates);
    EXPECT_EQ(x.settlement_date, y.settlement_date);
    EXPECT_EQ(x.price_source, y.price_source);
    EXPECT_EQ(x.yield_source, y.yield_source);
    EXPECT_EQ(a.land_value, b.land_value);
    EXPECT_EQ(a.return_rate, b.return_rate);
    EXPECT_EQ(a.property_tax, b.property_tax);
    EXPECT_EQ(a.other_costs, b.other_costs);
    EXPECT_EQ(a.share_of_gross, b.share_of_gross);
    ASSERT_EQ(a.risk.has_value(), b.risk.has_value());
    if (a.risk) {
      EXPECT_EQ(a.risk->price_sd, b.risk->price_sd);
      EXPECT_EQ(a.risk->yield_sd, b.risk->yield_sd);
      EXPECT_EQ(a.risk->correlation, b.risk->correlation);
      EXPECT_EQ(a.risk->draws, b.risk->draws);
      EXPECT_EQ(a.risk->seed, b.risk->seed);
      EXPECT_EQ(a.risk->price_correlation, b.risk->price_correlation);
      EXPECT_EQ(a.risk->yield_correlation, b.risk->yield_correlation);
    }
    // A crop without terms of its own reads back as one with none.
    for (std::size_t i = 0; i < std::max(a.crops.size(), b.crops.size()); ++i) {
      const CropTerms none;
      const CropTerms& x = i < a.crops.size() ? a.crops[i] : none;
      const CropTerms& y = i < b.crops.size() ? b.crops[i] : none;
      EXPECT_EQ(x.price_sd, y.price_sd) << "crop " << i;
      EXPECT_EQ(x.yield_sd, y.yield_sd) << "crop " << i;
      ASSERT_EQ(x.insurance.has_value(), y.insurance.has_value()) << "crop " << i;
      // The assertion above has shown that both have a policy or neither has, so looking at one
      // side is enough.
      if (!x.insurance) continue;
      EXPECT_EQ(x.insurance->plan, y.insurance->plan);
      EXPECT_EQ(x.insurance->coverage, y.insurance->coverage);
      EXPECT_EQ(x.insurance->aph_yield, y.insurance->aph_yield);
      EXPECT_EQ(x.insurance->projected_price, y.insurance->projected_price);
      EXPECT_EQ(x.insurance->premium, y.insurance->premium);
    }
  };
  LeaseTerms all;
  all.asking_rent = 250.1;  // not a single's: the double's own digits
  // The flexible lease has two forms. This one sets base, trigger, bonus and max and leaves share
  // and min unset; `share_form` below sets those two, so between them each number is written once
  // and left out once.
  all.flexible.emplace();
  all.flexible->base = 200;
  all.flexible->trigger = 700.5;
  all.flexible->bonus = 30;
  all.flexible->max = 300;
  all.flexible->include_payments = true;
  all.crop_share = CropShareLease{
      .owner_share = 50, .owner_cost_share = 45.5, .risk_discount = 5, .cost_shares = {}};
  all.land_value = 11549;
  all.return_rate = 2.35;
  all.property_tax = 30;
  // A third has no finite decimal, so the writer must give enough digits (17 significant ones
  // always do for a double) to come back to the same bits.
  all.other_costs = 1.0 / 3;
  all.share_of_gross = 30;
  all.risk = RiskTerms{.price_sd = 20,
                       .yield_sd = 12,
                       .correlation = -0.3,
                       .draws = 100000,
                       .seed = 9223372036854775807u,  // the most a tract file holds
                       .price_correlation = 0.6,
                       .yield_correlation = 0.35};
  // Each crop sets some terms and leaves others out: wheat has no yield deviation of its own,
  // barley no price deviation and no policy. What was left out must read back as absent, not as
  // the value in [risk].
  all.crops = {CropTerms{.name = "WHEAT",
                         .price_sd = 25,
                         .insurance = InsuranceTerms{InsurancePlan::HarvestPriceExclusion, 80, 48.5,
                                                     13.76, 12.25}},
               CropTerms{.name = "BARLEY", .yield_sd = 9.5}};
  LeaseTerms insured_alone;  // the second crop's policy with its defaults
  // Wheat has an entry without terms only to keep barley second. In TOML, [crops.insurance]
  // belongs to the latest [[crops]] entry, so the table must be written after barley's to reach
  // the right crop.
  insured_alone.crops = {CropTerms{.name = "WHEAT"},
                         CropTerms{.name = "BARLEY",
                                   .insurance = InsuranceTerms{InsurancePlan::YieldProtection, 50,
                                                               std::nullopt, std::nullopt, 0}}};
  // The same worked crop by crop and input by input, with what the parties agree on:
  // the wheat's $40 of cash costs as three inputs (12.5 + 20 + 7.5), the barley's as one.
  LeaseTerms by_crop = all;
  // `all` is copied and then changed, so the lease, landowner and risk terms are tested again
  // beside the ones by crop.
  by_crop.flexible->per_crop = true;
  by_crop.crop_share->cost_shares = {{"seed", 50}, {"crop insurance", 25.5}};
  // Replaces the whole list and with it wheat's policy, which is why this case expects no
  // [crops.insurance] table. The input called "crop insurance" is a cost, not a policy.
  by_crop.crops = {
      {"WHEAT", 40, std::nullopt, {{"seed", 12.5}, {"fertilizer", 20}, {"crop insurance", 7.5}}},
      {"BARLEY", std::nullopt, 120.25, {}}};
  // The price source holds quotes, so the escaping is tested in the lease's texts as well as in
  // the tract's name.
  by_crop.agreement = {.agreed = "flexible",
                       .start_year = 2027,
                       .years = 3,
                       .payment_dates = {"March 1", "November 1"},
                       .settlement_date = "December 15",
                       .price_source = "the \"Central\" elevator's cash bid",
                       // longer than a name may be, as the reader allows
                       .yield_source =
                           "the tenant's scale tickets, shared with the landowner "
                           "at harvest and kept for three years"};
  LeaseTerms share_form;
  share_form.flexible.emplace();
  share_form.flexible->share = 32;
  share_form.flexible->min = 250;
  LeaseTerms floor_alone;
  floor_alone.land_value = 9000;
  floor_alone.return_rate = 2;
  // `tables` names the headers a case must write. A flexible share alone still expects [lease]
  // above its own table, while the owner's floor expects no lease table at all.
  const struct {
    const char* name;
    LeaseTerms terms;
    std::vector<std::string> tables;
  } cases[] = {
      {"every term",
       all,
       {"[lease]", "[lease.flexible]", "[lease.crop_share]", "[landowner]", "[risk]",
        "[crops.insurance]"}},
      {"every term, crop by crop",
       by_crop,
       {"[lease]", "[lease.flexible]", "[lease.crop_share]", "[landowner]", "[risk]"}},
      {"a flexible share alone", share_form, {"[lease]", "[lease.flexible]"}},
      {"the owner's floor alone", floor_alone, {"[landowner]"}},
      {"a crop's insurance alone", insured_alone, {"[crops.insurance]"}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tract tract;
    tract.name = "North";
    tract.plan = test_support::worked_plan();
    tract.terms = c.terms;
    const Conversion written = tract_text(tract);
    ASSERT_EQ(written.reasons, std::vector<std::string>{});
    // Goes through every header for every case, so a table written without terms fails just as a
    // missing one does.
    for (const char* table : {"[lease]", "[lease.flexible]", "[lease.crop_share]", "[landowner]",
                              "[risk]", "[crops.insurance]"}) {
      const bool wanted =
          std::find(c.tables.begin(), c.tables.end(), std::string(table)) != c.tables.end();
      // The line ends on both sides make the match a whole line, so the same letters inside a
      // value or a longer line do not count.
      EXPECT_EQ(written.text.find(std::string("\n") + table + "\n") != std::string::npos, wanted)
          << table;
    }
    const TractReading read = read_tract("t.toml", written.text);
    ASSERT_TRUE(read.tract) << error_line("t.toml", read.errors.front()) << "\n" << written.text;
    same(read.tract->terms, c.terms);
    EXPECT_EQ(plan_difference(read.tract->plan, tract.plan), "");
  }
}

// A term that the reader would refuse (an asking rent below 0, as an option may give
// it) is a reason, not a file that cannot be read back.
TEST(TractText, RefusesATermThatATractFileCannotHold) {
  Tract tract;
  tract.name = "North";
  tract.plan = test_support::worked_plan();
  tract.terms.asking_rent = -5;
  EXPECT_EQ(tract_text(tract).reasons,
            std::vector<std::string>{"`lease.asking_rent`: asking_rent is -5: it must not be "
                                     "negative: a tract file cannot hold it"});
  // Puts a rent in place that the file can hold. The reasons are compared whole, so a fault left
  // over from the step before would add a second one.
  tract.terms.asking_rent = 5;
  // One more than the seed written in the test above. That one is 2^63 - 1, the largest signed
  // 64-bit integer, which is the range TOML integers are held to.
  tract.terms.risk = RiskTerms{
      .price_sd = 10, .yield_sd = 10, .correlation = 0, .draws = 100, .seed = 9223372036854775808u};
  EXPECT_EQ(tract_text(tract).reasons,
            std::vector<std::string>{"`risk.seed`: seed 9223372036854775808 is above "
                                     "9223372036854775807: a tract file cannot hold it"});
  // Costs by input that no longer add up to the crop's cash costs (an option changed
  // them) would read back as other cash costs.
  tract.terms.risk.reset();
  // Seed 15 and fuel 20 make 35 against wheat's cash costs of 40. Barley lists no inputs, and its
  // cash costs then stand alone without a reason given.
  tract.terms.crops = {{"WHEAT", std::nullopt, std::nullopt, {{"seed", 15}, {"fuel", 20}}},
                       {"BARLEY", std::nullopt, std::nullopt, {}}};
  EXPECT_EQ(tract_text(tract).reasons,
            std::vector<std::string>{"crop 1's costs by input add up to 35, not its cash costs "
                                     "of 40: a tract file cannot hold both"});
}

TEST(TractText, RefusesANameThatATractFileCannotHold) {
  Tract tract;
  tract.name = "North";
  tract.plan = test_support::worked_plan();
  // The tab is the fourth byte of the name, counted from one, and `crops[1]` is likewise crop 2 in
  // the message.
  tract.plan.crops[1].name = test_support::crop_name("BAR\tLEY");
  EXPECT_EQ(tract_text(tract).reasons,
            std::vector<std::string>{"`name` in crop 2 holds a control character (U+0009) at byte "
                                     "4: a tract file cannot hold it"});
}

}  // namespace
}  // namespace acrewise::whatif::inputs

namespace acrewise::whatif::inputs {
namespace {

// The tract files kept from fuzzing keep every property of the reader and the
// conversions that the fuzz target holds.
TEST(KeptRegressions, KeepTheReadersProperties) {
  const auto kept = test_support::files_in(ACREWISE_FUZZ_REGRESSIONS, ".toml");
  // An empty or wrong directory would otherwise let the loop below pass without checking a single
  // file.
  ASSERT_FALSE(kept.empty());
  for (const auto& path : kept)
    EXPECT_EQ(fuzz::check_tract(read_file(path)), "") << path.filename();
}

// Each example tract reads, goes beyond the dialogue (its answer file is refused, or it
// has lease terms, which an answer file cannot hold), and keeps the reader's properties.
TEST(ExampleTracts, ReadAndGoBeyondTheDialogue) {
  const auto examples = test_support::files_in(ACREWISE_EXAMPLES, ".toml");
  // The exact number makes a lost example fail; adding one means raising it here.
  ASSERT_EQ(examples.size(), 6u);
  for (const auto& path : examples) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = read_file(path);
    const TractReading read = read_tract(path.filename().string(), bytes);
    ASSERT_TRUE(read.tract) << error_line(path.filename().string(), read.errors.front());
    // An example must read without notices as well as without errors.
    EXPECT_EQ(read.tract->notices, std::vector<TractNotice>{});
    const LeaseTerms& terms = read.tract->terms;
    // One of the three is enough. An example that met none of them could have been written as an
    // answer file and would show nothing that only a tract file can hold.
    EXPECT_TRUE(!answers_text(*read.tract).reasons.empty() || terms.asking_rent ||
                has_negotiation_terms(terms));
    EXPECT_EQ(fuzz::check_tract(bytes), "");
    dialogue::RentBidResult figures;
    dialogue::compute_rent_bid(read.tract->plan, figures);
    // The plan is also put through the bid itself, so an example that reads well but gives no
    // positive bid per acre fails.
    EXPECT_GT(figures.max_rent_bid_per_acre, 0);
  }
}

}  // namespace
}  // namespace acrewise::whatif::inputs
