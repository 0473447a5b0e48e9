// The lease and landowner tables of a tract file: every fault as an error line, every
// term read, the options over the file's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tract_errors.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/inputs/tract_file.hpp"

namespace acrewise::whatif::inputs {
namespace {

// Lines 1 to 3 of every case: a tract without crops, which reads without error.
constexpr std::string_view head = "[tract]\nname = \"North 80\"\nacres = 160\n";

using test_errors::error_lines;

TEST(TractTerms, EachFaultHasItsErrorLines) {
  struct Case {
    const char* what;
    std::string lines;  // from line 4 on
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"both forms",
       "[lease.flexible]\nshare = 30\nbase = 100\ntrigger = 250\nbonus = 50\n",
       {"t.toml:4:1: error: [lease.flexible] both forms are given (share, and base, trigger and "
        "bonus): give one"}},
      {"neither form",
       "[lease.flexible]\nmin = 100\n",
       {"t.toml:4:1: error: [lease.flexible] neither form is given: base, trigger and bonus, or "
        "share"}},
      {"a key of the form missing",
       "[lease.flexible]\nbase = 100\nbonus = 50\n",
       {"t.toml:4:1: error: [lease.flexible] trigger is missing: the base plus bonus form needs "
        "base, trigger and bonus"}},
      {"min above max",
       "[lease.flexible]\nshare = 30\nmin = 300\nmax = 200\n",
       {"t.toml:6:7: error: [lease.flexible] min 300 is above max 200"}},
      {"unknown key with a suggestion",
       "[lease.flexible]\nbase = 1\ntriger = 2\nbonus = 3\n",
       {"t.toml:4:1: error: [lease.flexible] trigger is missing: the base plus bonus form needs "
        "base, trigger and bonus",
        "t.toml:6:1: error: unknown key `triger` in [lease.flexible]; did you mean `trigger`?"}},
      {"unknown key without one",
       "[lease]\nasking = 250\n",
       {"t.toml:5:1: error: unknown key `asking` in [lease]"}},
      {"include_payments not a boolean",
       "[lease.flexible]\nshare = 30\ninclude_payments = 1\n",
       {"t.toml:6:20: error: `include_payments` in [lease.flexible] must be true or false, not an "
        "integer"}},
      {"a negative asking rent",
       "[lease]\nasking_rent = -5\n",
       {"t.toml:5:15: error: [lease] asking_rent is -5: it must not be negative"}},
      {"a percentage over 100",
       "[lease.crop_share]\nowner_share = 50\nrisk_discount = 101\n",
       {"t.toml:6:17: error: [lease.crop_share] risk_discount is 101: it must be at most 100"}},
      {"the owner's share missing",
       "[lease.crop_share]\nrisk_discount = 5\n",
       {"t.toml:4:1: error: [lease.crop_share] lacks the required key `owner_share`"}},
      {"a string for a number",
       "[landowner]\nland_value = \"high\"\n",
       {"t.toml:5:14: error: `land_value` in [landowner] must be a number, not a string"}},
      {"a land value of 0",
       "[landowner]\nland_value = 0\n",
       {"t.toml:5:14: error: [landowner] land_value is 0: it must be above 0"}},
      {"a return rate over 100",
       "[landowner]\nland_value = 3000\nreturn_rate = 101\n",
       {"t.toml:6:15: error: [landowner] return_rate is 101: it must be at most 100"}},
      {"a tax without a land value",
       "[landowner]\nproperty_tax = 12\n",
       {"t.toml:5:16: error: [landowner] property_tax is given without land_value"}},
      {"not finite",
       "[landowner]\nshare_of_gross = nan\n",
       {"t.toml:5:18: error: [landowner] share_of_gross is not a finite number"}},
      {"a misspelt landowner key",
       "[landowner]\nland_valeu = 3000\n",
       {"t.toml:5:1: error: unknown key `land_valeu` in [landowner]; did you mean `land_value`?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(error_lines(std::string(head) + c.lines), c.expected);
  }
  // At the top, before [tract], whose keys would follow it otherwise.
  EXPECT_EQ(error_lines("lease = 5\n" + std::string(head)),
            std::vector<std::string>{"t.toml:1:9: error: `lease` must be a table, not an integer"});
}

// Reads one fixture that gives terms in the lease and landowner tables and checks the values, and
// also that what the fixture leaves out stays empty instead of being filled with a default.
TEST(TractTerms, EveryTermReadAsWritten) {
  const TractReading reading = read_tract("home.toml", fixtures::every_term_tract);
  // A file with errors gives no tract, so this has to stop the test before the tract is
  // dereferenced below.
  ASSERT_TRUE(reading.tract);
  const LeaseTerms& t = reading.tract->terms;
  EXPECT_EQ(t.asking_rent, 380);
  ASSERT_TRUE(t.flexible);
  EXPECT_EQ(t.flexible->base, 250);
  EXPECT_EQ(t.flexible->trigger, 800);
  EXPECT_EQ(t.flexible->bonus, 30);
  // A most rent without a least one: the two bounds are independent, and giving `max` must not
  // make a `min` appear.
  EXPECT_EQ(t.flexible->max, 400);
  EXPECT_FALSE(t.flexible->min);
  EXPECT_FALSE(t.flexible->include_payments);
  ASSERT_TRUE(t.crop_share);
  EXPECT_EQ(t.crop_share->owner_share, 50);
  EXPECT_FALSE(t.crop_share->owner_cost_share);  // the owner's share, 50
  EXPECT_EQ(t.crop_share->risk_discount, 5);
  EXPECT_EQ(t.land_value, 12000);
  EXPECT_EQ(t.return_rate, 2.5);
  EXPECT_EQ(t.property_tax, 30);
  EXPECT_EQ(t.other_costs, 10);
  EXPECT_EQ(t.share_of_gross, 35);
  EXPECT_FALSE(t.risk);
}

// Follows the terms of two crops from the file through to the negotiated rents: first what was
// read, then the plan's cash costs derived from the inputs, then the figures of the analysis.
TEST(TractTerms, CropTermsReadAsWrittenAndWorked) {
  const TractReading reading = read_tract("cs.toml", fixtures::corn_and_soybeans_tract);
  // The streamed message is evaluated only when the assertion fails, so `errors.front()` is not
  // reached after a good reading, whose error list may be empty.
  ASSERT_TRUE(reading.tract) << error_line("cs.toml", reading.errors.front());
  const Tract& tract = *reading.tract;
  const LeaseTerms& t = tract.terms;
  // Must stop the test on another count, as the checks below index both crops.
  ASSERT_EQ(t.crops.size(), 2u);
  EXPECT_EQ(t.crops[0].name, "Corn");
  EXPECT_EQ(t.crops[0].share_of_gross, 35);
  EXPECT_EQ(t.crops[0].flexible_trigger, 800);
  // The second crop gives neither term of its own. They are left empty here and are not copied
  // from the lease or the landowner table, so that later steps can tell a crop's own term from a
  // general one.
  EXPECT_FALSE(t.crops[1].share_of_gross);
  EXPECT_FALSE(t.crops[1].flexible_trigger);
  // The inputs in the file's order, and the cash costs their sum.
  EXPECT_EQ(t.crops[1].inputs, (std::vector<CropInput>{{"seed", 70},
                                                       {"fertilizer", 50},
                                                       {"chemicals", 45},
                                                       {"insurance", 20},
                                                       {"fuel", 25},
                                                       {"repairs", 25},
                                                       {"other", 15}}));
  // One more input than the soybeans have. `drying` has to be among them, since the cost shares
  // below name it, the soybeans' inputs do not, and a share for an input that no crop holds is an
  // error.
  EXPECT_EQ(t.crops[0].inputs.size(), 8u);
  EXPECT_EQ(tract.plan.crops[0].cash_cost_per_acre, 480);
  // The seven inputs above added up: 70 + 50 + 45 + 20 + 25 + 25 + 15 = 250. The file's `costs`
  // reach the plan as this one figure.
  EXPECT_EQ(tract.plan.crops[1].cash_cost_per_acre, 250);
  EXPECT_TRUE(t.flexible->per_crop);
  EXPECT_EQ(
      t.crop_share->cost_shares,
      (std::vector<CostShare>{
          {"seed", 50}, {"fertilizer", 50}, {"chemicals", 50}, {"insurance", 50}, {"drying", 50}}));

  // The figures worked by hand beside the fixture.
  dialogue::RentBidResult result;
  // The bid has to be worked first: the analysis takes the plan together with this filled result.
  dialogue::compute_rent_bid(tract.plan, result);
  const TractAnalysis analysis = analyse_tract("cs.toml", tract.plan, result, WhatIf{}, t);
  ASSERT_TRUE(analysis.negotiation);
  const Negotiation& n = *analysis.negotiation;
  EXPECT_EQ(n.bid_per_acre, 415);
  // The rents come out of floating-point steps, so they are compared within 1e-9 and not for
  // equality.
  EXPECT_NEAR(*n.rents.share_of_gross, 289.5, 1e-9);
  EXPECT_NEAR(*n.rents.crop_share, 247.5, 1e-9);
  EXPECT_NEAR(n.rents.flexible->rent, 215, 1e-9);
  EXPECT_EQ(n.rents.flexible->binds, FlexibleBinds::Bonus);
}

// The same check as for the lease tables, for the terms inside a crop and for those whose validity
// depends on both the crop and a lease table, such as a cost share that names an input or a
// per-crop bonus that needs a trigger.
TEST(TractTerms, EachCropTermFaultHasItsErrorLines) {
  struct Case {
    const char* what;
    std::string crop;    // from line 9 on, after a crop's name, acres, yield and price
    std::string tables;  // after the crop
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"cash costs both ways",
       "cash_costs = 400\ncosts = { seed = 100 }\n",
       "",
       {"t.toml:10:9: error: crop 1 gives both `cash_costs` and `costs`: give one (the cash "
        "costs are the sum of the costs)"}},
      {"neither", "", "", {"t.toml:4:1: error: crop 1 lacks the required key `cash_costs`"}},
      {"no input",
       "costs = {}\n",
       "",
       {"t.toml:9:9: error: `costs` in crop 1 names no input: give at least one, or "
        "`cash_costs`"}},
      {"a negative input",
       "costs = { seed = 100, fuel = -5 }\n",
       "",
       {"t.toml:9:30: error: `fuel` in `costs` in crop 1 must not be negative: -5"}},
      {"an input not a number",
       "costs = { seed = \"a lot\" }\n",
       "",
       {"t.toml:9:18: error: `seed` in `costs` in crop 1 must be a number, not a string"}},
      {"costs not a table",
       "costs = 400\n",
       "",
       {"t.toml:9:9: error: `costs` in crop 1 must be a table, not an integer"}},
      {"inputs adding up too high",
       "costs = { seed = 60000, fertilizer = 50000 }\n",
       "",
       {"t.toml:9:9: error: `costs` in crop 1 add up to 110000, more than 100000"}},
      {"a cost share of an input no crop holds",
       "costs = { seed = 100, fertilizer = 150 }\n",
       "[lease.crop_share]\nowner_share = 50\ncost_shares = { seed = 50, fertiliser = 50 }\n",
       {"t.toml:13:41: error: [lease.crop_share] cost_shares names `fertiliser`, which no "
        "crop's costs hold (they hold seed and fertilizer)"}},
      {"a cost share not a number",
       "cash_costs = 400\n",
       "[lease.crop_share]\nowner_share = 50\ncost_shares = { seed = true }\n",
       {"t.toml:13:24: error: `seed` in `cost_shares` in [lease.crop_share] must be a number, "
        "not a boolean"}},
      {"a cost share above 100",
       "costs = { seed = 100 }\n",
       "[lease.crop_share]\nowner_share = 50\ncost_shares = { seed = 120 }\n",
       {"t.toml:13:24: error: [lease.crop_share] cost_shares `seed` is 120: it must be at most "
        "100"}},
      {"a crop's share above 100",
       "cash_costs = 400\nshare_of_gross = 120\n",
       "",
       {"t.toml:10:18: error: crop 1: share_of_gross is 120: it must be at most 100"}},
      {"a trigger without the bonus crop by crop",
       "cash_costs = 400\nflexible_trigger = 800\n",
       "[lease.flexible]\nbase = 200\ntrigger = 700\nbonus = 30\n",
       {"t.toml:10:20: error: crop 1: flexible_trigger is used only by a flexible lease worked "
        "crop by crop ([lease.flexible] per_crop = true)"}},
      {"per crop without any trigger",
       "cash_costs = 400\n",
       "[lease.flexible]\nbase = 200\nbonus = 30\nper_crop = true\n",
       {"t.toml:4:1: error: crop 1: flexible_trigger is missing: the per-crop bonus needs each "
        "crop's trigger, or [lease.flexible] trigger for the crops without one"}},
      {"per crop not a boolean",
       "cash_costs = 400\n",
       "[lease.flexible]\nshare = 30\nper_crop = \"yes\"\n",
       {"t.toml:13:12: error: `per_crop` in [lease.flexible] must be true or false, not a "
        "string"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = std::string(head) + "[[crops]]\nname = \"Corn\"\nacres = 100\n" +
                             "yield = 200\nprice = 4.5\n" + c.crop + "\n" + c.tables;
    EXPECT_EQ(error_lines(file), c.expected);
  }
}

// Checks how the options are laid over the file's terms: a term given as an option wins, and the
// others come from the file.
TEST(TractTerms, TheOptionsOverrideTheFile) {
  const TractReading reading = read_tract("home.toml", fixtures::every_term_tract);
  ASSERT_TRUE(reading.tract);
  WhatIf what_if;
  what_if.leases.asking_rent = 395;
  // Filled by position: the first three, base, trigger and bonus, stay empty and the fourth is the
  // share. The file's lease has the other form, so a merge key by key would leave both forms in
  // one lease.
  what_if.leases.flexible =
      FlexibleLease{std::nullopt, std::nullopt, std::nullopt, 30, 250, std::nullopt, false};
  what_if.leases.return_rate = 3;
  const LeaseTerms terms = terms_for(what_if, reading.tract->terms);
  EXPECT_EQ(terms.asking_rent, 395);
  EXPECT_EQ(terms.flexible->share, 30);  // the whole lease, not key by key
  // The file's base is 250; finding it here would mean that the file's lease had leaked into the
  // one from the options.
  EXPECT_FALSE(terms.flexible->base);
  EXPECT_EQ(terms.return_rate, 3);
  EXPECT_EQ(terms.land_value, 12000);  // what the options leave is the file's
  EXPECT_EQ(terms.crop_share->owner_share, 50);
}

// An option can be sound by itself and still depend on the file. The same two options are tried on
// a tract without a land value, where the tax is a problem, and on one that has it, where nothing
// is wrong.
TEST(TractTerms, AnOptionThatNeedsTheFilesLandValue) {
  WhatIf what_if;
  what_if.leases.property_tax = 12;
  what_if.leases.asking_rent = -5;  // the command line's may be negative
  const TractReading bare = read_tract("t.toml", head);
  ASSERT_TRUE(bare.tract);
  // Equality with a list of one entry also shows that the asking rent of -5 is not reported,
  // although the file's own would be.
  EXPECT_EQ(override_problems(what_if, bare.tract->terms),
            (std::vector<TermProblem>{
                {"landowner.property_tax", "property_tax is given without land_value"}}));
  const TractReading valued = read_tract("home.toml", fixtures::every_term_tract);
  ASSERT_TRUE(valued.tract);
  EXPECT_TRUE(override_problems(what_if, valued.tract->terms).empty());
}

}  // namespace
}  // namespace acrewise::whatif::inputs
