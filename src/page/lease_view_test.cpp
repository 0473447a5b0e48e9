#include "page/lease_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/what_if.hpp"

namespace acrewise::page {
namespace {

using Json = nlohmann::ordered_json;

// Each field that does not read, or whose terms are refused, has its message under its
// own name, and only there.
TEST(LeaseFields, EachFaultIsSaidByItsField) {
  struct Case {
    LeaseFields fields;
    std::string field;
    std::string says;  // a part of the message
  };
  const std::vector<Case> cases{
      {{.flexible = "base=200,trigger=700"}, "flexible", "bonus is missing"},
      {{.flexible = "share=20,min=300,max=200"}, "flexible", "min 300 is above max 200"},
      {{.flexible = "share=20,base=1,trigger=2,bonus=3"}, "flexible", "both forms"},
      {{.crop_share = "150"}, "crop_share", "at most 100"},
      {{.land_value = "ten"}, "land_value", ""},
      {{.land_value = "0", .return_rate = "2"}, "land_value", "must be above 0"},
      {{.return_rate = "2"}, "return_rate", "return_rate is given without land_value"},
      {{.property_tax = "5"}, "property_tax", "property_tax is given without land_value"},
      {{.owner_costs = "5"}, "owner_costs", "other_costs is given without land_value"},
      {{.share_of_gross = "101"}, "share_of_gross", "at most 100"},
      {{.risk = "price_sd=300,yield_sd=1"}, "risk", "price_sd"},
      {{.risk = "price_sd=1,yield_sd=1,draws=100001"}, "risk", "more than the page runs (100000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + ": " + c.says);
    Json errors = Json::object();
    read_lease_fields(c.fields, {}, errors);
    ASSERT_EQ(errors.size(), 1u) << errors.dump();
    ASSERT_TRUE(errors.contains(c.field)) << errors.dump();
    EXPECT_NE(errors[c.field].get<std::string>().find(c.says), std::string::npos) << errors.dump();
  }
}

TEST(LeaseFields, GoodFieldsGiveTheirTerms) {
  Json errors = Json::object();
  const whatif::LeaseTerms terms =
      read_lease_fields({.asking_rent = "250",
                         .flexible = "base=200,trigger=700,bonus=30,max=300",
                         .crop_share = "50,40,5",
                         .land_value = "11549",
                         .return_rate = "2.35",
                         .property_tax = "30",
                         .owner_costs = "",
                         .share_of_gross = "30",
                         .risk = "price_sd=20,yield_sd=12,draws=200000",
                         .more_draws = true},
                        {}, errors);
  EXPECT_TRUE(errors.empty()) << errors.dump();
  EXPECT_EQ(terms.asking_rent, 250);
  ASSERT_TRUE(terms.flexible);
  EXPECT_EQ(terms.flexible->max, 300);
  ASSERT_TRUE(terms.crop_share);
  EXPECT_EQ(terms.crop_share->owner_cost_share, 40);
  EXPECT_EQ(terms.land_value, 11549);
  EXPECT_EQ(terms.other_costs, std::nullopt);
  ASSERT_TRUE(terms.risk);
  EXPECT_EQ(terms.risk->draws, 200000u);  // More draws ticked
}

// A negative asking rent is taken as --asking-rent takes it: no fault, the rent asked;
// one that does not read is the field's fault.
TEST(LeaseFields, TheAskingRentIsAnyNumberAsTheCommandTakesIt) {
  Json errors = Json::object();
  EXPECT_EQ(read_lease_fields({.asking_rent = "-5"}, {}, errors).asking_rent, -5.0);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(read_lease_fields({.asking_rent = "ten"}, {}, errors).asking_rent, std::nullopt);
  EXPECT_EQ(errors["asking_rent"], "'ten' is not a number");
}

// A tract file's terms stand until a field gives its own, and are checked with them: a
// return rate typed beside the file's land value is no fault, and the file's draws are
// held to the page's cap as well.
TEST(LeaseFields, TheFieldsTakeThePlaceOfAFilesTerms) {
  whatif::LeaseTerms file;
  file.asking_rent = 200;
  file.land_value = 8000;
  file.share_of_gross = 25;
  file.risk = whatif::RiskTerms{.price_sd = 10, .yield_sd = 10, .draws = 5'000'000};

  Json errors = Json::object();
  whatif::LeaseTerms terms = read_lease_fields(
      {.asking_rent = "230", .return_rate = "2", .risk = "price_sd=5,yield_sd=5"}, file, errors);
  EXPECT_TRUE(errors.empty()) << errors.dump();
  EXPECT_EQ(terms.asking_rent, 230);
  EXPECT_EQ(terms.land_value, 8000);
  EXPECT_EQ(terms.return_rate, 2);
  EXPECT_EQ(terms.share_of_gross, 25);
  ASSERT_TRUE(terms.risk);
  EXPECT_EQ(terms.risk->price_sd, 5);
  EXPECT_EQ(terms.risk->draws, 10000u);  // the option's default, not the file's

  const Json in_use = terms_view(terms, {.asking_rent = "230", .return_rate = "2"});
  std::vector<std::string> said;
  for (const Json& term : in_use)
    said.push_back(term["term"].get<std::string>() + " " + term["text"].get<std::string>() + " " +
                   term["from"].get<std::string>());
  EXPECT_EQ(said, (std::vector<std::string>{"asking rent 230 panel", "share of gross 25% file",
                                            "land value 8000 file", "return rate 2% panel"}));

  errors = Json::object();
  read_lease_fields({}, file, errors);
  ASSERT_TRUE(errors.contains("risk")) << errors.dump();
  EXPECT_EQ(errors["risk"].get<std::string>().rfind("the tract file's draws=5000000", 0), 0u);
  errors = Json::object();
  terms = read_lease_fields({.more_draws = true}, file, errors);
  EXPECT_TRUE(errors.empty()) << errors.dump();
  EXPECT_EQ(terms.risk->draws, 5'000'000u);
}

}  // namespace
}  // namespace acrewise::page

namespace acrewise::page {
namespace {

// The worked example (13,798 bid on 160 acres, 86.24 an acre; crop sales of
// 100 x 30 x 3.50 + 50 x 50 x 2.00 = 15,500) with `terms`.
whatif::TractAnalysis worked_with(const whatif::LeaseTerms& terms) {
  const dialogue::FarmPlan plan = whatif::fixtures::worked_plan();
  whatif::WhatIf what_if;
  what_if.leases = terms;
  return whatif::analyse_tract("worked.txt", plan, whatif::fixtures::computed(plan), what_if);
}

// The page's negotiation is the analysis's, each figure beside its text as the report
// rounds it: the floor 9000 x 2% + 25 = 205.00 above the bid, the fixed rent's margin
// 86.24 - 90 = -3.76, the returns on the land's value as percents.
TEST(NegotiationView, TheAnalysisFiguresWithTheirTexts) {
  whatif::LeaseTerms terms;
  terms.asking_rent = 90;
  terms.land_value = 9000;
  terms.return_rate = 2;
  terms.property_tax = 25;
  const whatif::TractAnalysis tract = worked_with(terms);
  ASSERT_TRUE(tract.negotiation);
  const Json view = negotiation_view(tract);
  EXPECT_EQ(view["bid_per_acre"]["value"], tract.negotiation->bid_per_acre);
  EXPECT_EQ(view["bid_per_acre"]["text"], "$86.24");
  EXPECT_EQ(view["floor_per_acre"]["text"], "$205.00");
  EXPECT_EQ(view["band_per_acre"]["text"], "-$118.76");
  EXPECT_EQ(view["floor_above_bid"], true);
  // 86.2375 / 9000 = 0.9582%; less the tax, 61.2375 / 9000 = 0.6804%.
  EXPECT_EQ(view["gross_return_on_value_pct"]["text"], "0.96%");
  EXPECT_EQ(view["net_return_on_value_pct"]["text"], "0.68%");
  ASSERT_EQ(view["methods"].size(), 1u);
  EXPECT_EQ(view["methods"][0]["lease"], "fixed");
  EXPECT_EQ(view["methods"][0]["label"], "Fixed cash rent");
  EXPECT_EQ(view["methods"][0]["margin"]["text"], "-$3.76");
  EXPECT_EQ(view["methods"][0]["inside_band"], false);
  // Against the fixed rent and the owner's floor, each crop's break-even price and
  // yield, as the JSON output's, headed as the text heads them.
  ASSERT_EQ(view["break_even_by_rent"].size(), 2u);
  EXPECT_EQ(view["break_even_by_rent"][0]["rent"]["text"], "$90.00");
  EXPECT_EQ(view["break_even_by_rent"][0]["heading"],
            "Break-even under the fixed rent of $90.00 per acre");
  EXPECT_EQ(view["break_even_by_rent"][1]["lease"], "floor");
  EXPECT_EQ(view["break_even_by_rent"][1]["label"], "Owner's floor");
  ASSERT_EQ(view["break_even"].size(), 2u);
  EXPECT_EQ(view["break_even"][0]["lease"], "fixed");
  EXPECT_EQ(view["break_even"][0]["label"], "Fixed cash rent");
  EXPECT_EQ(view["break_even"][0]["price_change"]["text"], "+3.9%");
  EXPECT_EQ(view["break_even"][0]["crops"][0]["crop"], "WHEAT");
  EXPECT_EQ(view["break_even"][0]["crops"][0]["price"]["value"],
            tract.negotiation->break_even.front().crops[0].price.value());
  // A price is money, a yield is bushels: no dollar sign on it.
  const whatif::CropBreakEven& wheat = tract.negotiation->break_even.front().crops[0];
  EXPECT_EQ(view["break_even"][0]["crops"][0]["price"]["text"],
            whatif::money_text(wheat.price.value()));
  EXPECT_EQ(view["break_even"][0]["crops"][0]["yield"]["text"],
            whatif::cents_text(wheat.yield.value()));
  EXPECT_EQ(view["break_even_by_rent"][0]["crops"][0]["yield"]["text"],
            whatif::cents_text(wheat.yield.value()));
}

// A return on the land's value to two decimals with its sign: the tax above the bid
// leaves (86.2375 - t) / 9000 of the land's value, below 0 for a tax of 90.
TEST(NegotiationView, ReturnsOnTheLandsValueToTwoDecimalsWithTheirSign) {
  const struct {
    double tax;
    const char* net;
  } cases[] = {
      {90, "-0.04%"}, {86.2, "0.00%"}, {86.3, "0.00%"}, {0, "0.96%"}, {186.2375, "-1.11%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tax);
    whatif::LeaseTerms terms;
    terms.land_value = 9000;
    terms.return_rate = 2;
    terms.property_tax = c.tax;
    const Json view = negotiation_view(worked_with(terms));
    EXPECT_EQ(view["gross_return_on_value_pct"]["text"], "0.96%");
    EXPECT_EQ(view["net_return_on_value_pct"]["text"], c.net);
  }
}

// Without a lease or landowner term the analysis weighs no rent: the bid and R alone,
// no floor, no method.
TEST(NegotiationView, WithoutTermsTheBidAndRevenueAlone) {
  const Json view = negotiation_view(worked_with({}));
  EXPECT_EQ(view["bid_per_acre"]["text"], "$86.24");
  EXPECT_EQ(view["revenue_per_acre"]["text"], "$96.88");  // 15500 / 160 = 96.875
  EXPECT_FALSE(view.contains("floor_per_acre"));
  EXPECT_TRUE(view["methods"].empty());
  EXPECT_EQ(view["floor_above_bid"], false);
}

// The risk as the JSON output has it, each figure with its text and each lease with its
// label; the draws' terms as given.
TEST(RiskView, TheAnalysisFiguresWithTheirTexts) {
  whatif::LeaseTerms terms;
  terms.share_of_gross = 30;
  terms.risk = whatif::RiskTerms{.price_sd = 20, .yield_sd = 10, .draws = 500, .seed = 3};
  const whatif::TractAnalysis tract = worked_with(terms);
  ASSERT_TRUE(tract.risk);
  const Json view = risk_view(*tract.risk, tract.plan);
  EXPECT_EQ(view["terms"]["draws"], 500);
  EXPECT_EQ(view["bid"]["mean"]["value"], tract.risk->bid.mean);
  ASSERT_EQ(view["leases"].size(), 1u);
  const Json& lease = view["leases"][0];
  EXPECT_EQ(lease["lease"], "share_of_gross");
  EXPECT_EQ(lease["label"], "Share of gross");
  const double short_of_bid = tract.risk->leases[0].probability_short;
  EXPECT_EQ(lease["probability_short"]["value"], short_of_bid);
  EXPECT_EQ(lease["probability_short"]["text"], whatif::tick_text(short_of_bid * 100, 2) + "%");
  EXPECT_EQ(lease["mean_margin"]["text"],
            whatif::money_text(tract.risk->leases[0].mean_margin, whatif::DollarSign::InHeading));
  EXPECT_EQ(view["bid"]["mean"]["text"], whatif::money_text(tract.risk->bid.mean));
}

}  // namespace
}  // namespace acrewise::page
