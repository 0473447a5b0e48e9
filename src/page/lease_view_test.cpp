#include "page/lease_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
