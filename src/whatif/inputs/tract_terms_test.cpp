// The lease and landowner tables of a tract file: every fault as an error line, and
// one tract with every term read and analysed into the three outputs, worked by hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dialogue/rent_bid.hpp"
#include "tests/support/tract_errors.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/inputs/tract_file.hpp"
#include "whatif/writers/output.hpp"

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

// One crop so that every figure can be worked by hand: 160 acres of corn, 200 bu at
// $4.50 and $500 of cash costs an acre, $10 an acre of payments, nothing else that
// costs (no labor rate, interest, machinery or fallow). Crop sales 144000, gross returns
// 145600, cash costs 80000: the bid 65600, 410 per acre; R = 144000 / 160 = 900 (the
// payments not counted).
//   fixed 380, margin 30, inside the band (340 <= 380 <= 410);
//   flexible 250 + 30% x (900 - 800) = 280 (the bonus), margin 130;
//   share of gross 35% x 900 = 315, margin 95;
//   crop share (50% x 145600 - 50% x 80000) x 95% / 160 = 32800 x 0.95 / 160 = 194.75,
//     margin 215.25;
//   the floor 12000 x 2.5% + 30 + 10 = 340, the band 70;
//   returns on the land value: 410 / 12000 = 3.416667%, (410 - 40) / 12000 = 3.083333%.
// Break-even against 380: 144000 f + 1600 - 80000 >= 60800, f >= 0.966667, so -3.3%
//   (-3.4% gives 139104 < 139200): price 4.5 x 0.967 = 4.3515, yield 193.4.
constexpr std::string_view every_term = R"([tract]
name = "Home 160"
acres = 160

[[crops]]
name = "CORN"
acres = 160
yield = 200
price = 4.50
cash_costs = 500
payments = 10

[assumptions]
operator_labor_rate = 0

[lease]
asking_rent = 380

[lease.flexible]
base = 250
trigger = 800
bonus = 30
max = 400

[lease.crop_share]
owner_share = 50
risk_discount = 5

[landowner]
land_value = 12000
return_rate = 2.5
property_tax = 30
other_costs = 10
share_of_gross = 35
)";

TractAnalysis analysed_every_term() {
  const TractReading reading = read_tract("home.toml", every_term);
  EXPECT_TRUE(reading.errors.empty());
  const Tract& tract = *reading.tract;
  dialogue::RentBidResult result;
  dialogue::compute_rent_bid(tract.plan, result);
  WhatIf what_if;
  what_if.price_changes = {0};
  what_if.yield_changes = {0};
  return analyse_tract("home.toml", tract.plan, result, what_if, tract.terms);
}

TEST(TractTerms, EveryTermReadAsWritten) {
  const TractReading reading = read_tract("home.toml", every_term);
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
  const TractReading reading = read_tract("home.toml", every_term);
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
  const TractReading valued = read_tract("home.toml", every_term);
  ASSERT_TRUE(valued.tract);
  EXPECT_TRUE(override_problems(what_if, valued.tract->terms).empty());
}

TEST(TractTerms, TheWholeTractInTheThreeFormats) {
  const std::vector<TractAnalysis> tracts{analysed_every_term()};
  std::string text;
  write_text(tracts, {}, text);
  for (const char* line :
       {"  Tenant's maximum bid 410.00 per acre\n",
        "  Owner's floor 340.00 per acre: land value 12000.00 x 2.5% + property tax 30.00 + "
        "other costs 10.00\n",
        "  Band between the floor and the bid 70.00 per acre\n",
        "  The bid's return on the land value of 12000.00: gross 3.42%, net 3.08% (after tax "
        "and other costs)\n",
        "  Revenue per acre (R) 900.00, the crop sales\n",
        // Columns of 16, 6, 15 and 7 characters, two blanks apart.
        "  lease               rent  tenant's margin  in band\n",
        "  fixed             380.00            30.00      yes\n",
        "  flexible (bonus)  280.00           130.00       no\n",
        "  share of gross    315.00            95.00       no\n",
        "  crop share        194.75           215.25       no\n",
        // Columns of 4, 5 and 6.
        "  CORN   4.35  193.40\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
  }

  const nlohmann::json n = nlohmann::json::parse([&] {
    std::string json;
    write_json(tracts, json);
    return json;
  }())[0]["negotiation"];
  EXPECT_EQ(n["bid_per_acre"].get<double>(), 410);
  EXPECT_EQ(n["floor_per_acre"].get<double>(), 340);
  EXPECT_EQ(n["band_per_acre"].get<double>(), 70);
  EXPECT_NEAR(n["gross_return_on_value_pct"].get<double>(), 3.416667, 1e-6);
  EXPECT_NEAR(n["net_return_on_value_pct"].get<double>(), 3.083333, 1e-6);
  EXPECT_EQ(n["fixed_rent"].get<double>(), 380);
  EXPECT_EQ(n["flexible_rent"].get<double>(), 280);
  EXPECT_EQ(n["flexible_binds"], "bonus");
  EXPECT_EQ(n["share_of_gross_rent"].get<double>(), 315);
  EXPECT_EQ(n["crop_share_rent"].get<double>(), 194.75);
  EXPECT_EQ(n["revenue_per_acre"].get<double>(), 900);
  ASSERT_EQ(n["break_even"].size(), 1u);
  EXPECT_EQ(n["break_even"][0]["crop"], "CORN");
  EXPECT_NEAR(n["break_even"][0]["price"].get<double>(), 4.3515, 1e-5);
  EXPECT_NEAR(n["break_even"][0]["yield"].get<double>(), 193.4, 1e-4);

  std::string csv;
  write_csv(tracts, {Layout::Compare, true, false}, csv);
  const std::string row = csv.substr(csv.find("\r\n") + 2);
  // After the asking rent's columns: R, floor, band, the two returns, the four rents,
  // the four margins, what bound the flexible rent, and the four in-band answers.
  // Money to the cent, the returns on the land's value to a tenth (3.41666... and
  // 3.08333...), the crops changed: empty, as every crop is; and last the tract.
  EXPECT_NE(row.find(",900.00,340.00,70.00,3.4,3.1,"), std::string::npos) << row;
  EXPECT_NE(row.find(",380.00,280.00,315.00,194.75,30.00,130.00,95.00,215.25,bonus,yes,no,no,no,"
                     ",home.toml\r\n"),
            std::string::npos)
      << row;
}

}  // namespace
}  // namespace acrewise::whatif::inputs
