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

TEST(TractTerms, EveryTermReadAsWritten) {
  const TractReading reading = read_tract("home.toml", fixtures::every_term_tract);
  ASSERT_TRUE(reading.tract);
  const LeaseTerms& t = reading.tract->terms;
  EXPECT_EQ(t.asking_rent, 380);
  ASSERT_TRUE(t.flexible);
  EXPECT_EQ(t.flexible->base, 250);
  EXPECT_EQ(t.flexible->trigger, 800);
  EXPECT_EQ(t.flexible->bonus, 30);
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

TEST(TractTerms, TheOptionsOverrideTheFile) {
  const TractReading reading = read_tract("home.toml", fixtures::every_term_tract);
  ASSERT_TRUE(reading.tract);
  WhatIf what_if;
  what_if.leases.asking_rent = 395;
  what_if.leases.flexible =
      FlexibleLease{std::nullopt, std::nullopt, std::nullopt, 30, 250, std::nullopt, false};
  what_if.leases.return_rate = 3;
  const LeaseTerms terms = terms_for(what_if, reading.tract->terms);
  EXPECT_EQ(terms.asking_rent, 395);
  EXPECT_EQ(terms.flexible->share, 30);  // the whole lease, not key by key
  EXPECT_FALSE(terms.flexible->base);
  EXPECT_EQ(terms.return_rate, 3);
  EXPECT_EQ(terms.land_value, 12000);  // what the options leave is the file's
  EXPECT_EQ(terms.crop_share->owner_share, 50);
}

TEST(TractTerms, AnOptionThatNeedsTheFilesLandValue) {
  WhatIf what_if;
  what_if.leases.property_tax = 12;
  what_if.leases.asking_rent = -5;  // the command line's may be negative
  const TractReading bare = read_tract("t.toml", head);
  ASSERT_TRUE(bare.tract);
  EXPECT_EQ(override_problems(what_if, bare.tract->terms),
            (std::vector<TermProblem>{
                {"landowner.property_tax", "property_tax is given without land_value"}}));
  const TractReading valued = read_tract("home.toml", fixtures::every_term_tract);
  ASSERT_TRUE(valued.tract);
  EXPECT_TRUE(override_problems(what_if, valued.tract->terms).empty());
}

}  // namespace
}  // namespace acrewise::whatif::inputs
