/*
 * Checks the rent arithmetic of the lease forms, the faults reported for bad terms, and the
 * readers that turn option texts into terms. The rent tests build a plan, a computed result and
 * terms, pass them to functions such as rents_of and crop_share_rent, and compare dollars per acre
 * with figures worked by hand. The tables of faults start from good terms, apply one change and
 * compare the whole list from term_problems, so order and extra faults count. The tables of texts
 * start from a filled struct, which shows both that a good text replaces it and that a refused one
 * leaves it alone. Tests share no state: each builds its own terms, often through the small
 * helpers at the top.
 */
#include "whatif/analysis/leases.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/test_support.hpp"
#include "whatif/analysis/lease_kinds.hpp"

namespace acrewise::whatif {

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands outside the unnamed
// namespace, with the type it prints. A failed comparison of problem lists then shows the key and
// the message of each.
void PrintTo(const TermProblem& problem, std::ostream* out) {
  *out << problem.key << ": " << problem.message;
}

namespace {

using dialogue::RentBidResult;

// A computation's figures for a tract of `acres` with these totals per acre.
RentBidResult per_acre(float acres, double sales, double payments = 0, double cash_costs = 0) {
  // The result holds totals for the tract, so the figures per acre are multiplied up here and
  // divided again by the code under test. With 160 acres, sales 500 and payments 40, sales are
  // 80,000 and gross returns 86,400.
  RentBidResult result;
  result.crop_sales_return = sales * acres;
  // Payments go into the gross returns and not into the sales. That difference lets a test tell
  // whether a rent was worked with payments or without.
  result.gross_returns = (sales + payments) * acres;
  result.cash_costs = cash_costs * acres;
  return result;
}

// A plan of `acres` and no crops: the rents of the tract's one R need no more.
dialogue::FarmPlan tract_of(float acres) {
  // The acres must be the ones given to per_acre for the same test: the rents divide the result's
  // totals by the plan's acres, so a mismatch would shift each figure.
  dialogue::FarmPlan plan;
  plan.total_acres = acres;
  return plan;
}

// Leaves the share empty, since terms that hold both a share and a base, trigger and bonus are a
// fault. The bonus is a percentage, so 50 pays half of the revenue above the trigger.
FlexibleLease base_plus_bonus(double base, double trigger, double bonus) {
  FlexibleLease lease;
  lease.base = base;
  lease.trigger = trigger;
  lease.bonus = bonus;
  return lease;
}

// Leaves base, trigger and bonus empty, so that the lease has the share form alone. The share is a
// percentage of the revenue.
FlexibleLease share_of(double share) {
  FlexibleLease lease;
  lease.share = share;
  return lease;
}

TEST(FlexibleRent, BasePlusBonus) {
  // Base 100, trigger 250, bonus 50: 52 bu at $6.50 is $338, 100 + 0.5 x 88 = 144; at
  // $5.00 it is $260, 100 + 0.5 x 10 = 105.
  const FlexibleLease lease = base_plus_bonus(100, 250, 50);
  // Exact comparison works here because the revenue, the factor of a half and the rent have exact
  // binary values. The cases with a factor such as 0.3 mostly allow a small tolerance instead.
  EXPECT_EQ(flexible_rent(lease, 52 * 6.50).rent, 144.0);
  EXPECT_EQ(flexible_rent(lease, 52 * 5.00).rent, 105.0);
  EXPECT_EQ(flexible_rent(lease, 52 * 5.00).binds, FlexibleBinds::Bonus);
  // At or below the trigger the base alone.
  EXPECT_EQ(flexible_rent(lease, 250).rent, 100.0);
  // Revenue equal to the trigger earns no bonus, so the base is what binds; the bonus starts
  // strictly above the trigger.
  EXPECT_EQ(flexible_rent(lease, 250).binds, FlexibleBinds::Base);
  // The part above the trigger is held at 0. Without that, no revenue would give 100 + 0.5 x (0 -
  // 250) = -25 instead of the base.
  EXPECT_EQ(flexible_rent(lease, 0).rent, 100.0);
}

TEST(FlexibleRent, TheMaxBindsOnceTheBonusReachesIt) {
  // Base 200, trigger 720, max 550, revenue 1,020: 200 + 0.3 x 300 = 290 and
  // 200 + 0.4 x 300 = 320. At bonus 30 the rent reaches 550 at 720 + 350/0.3 = 1886.67.
  FlexibleLease lease = base_plus_bonus(200, 720, 30);
  // Revenue 1,020 stays well under the max in both bonus cases, so setting it must change neither
  // the rent nor what binds.
  lease.max = 550;
  EXPECT_NEAR(flexible_rent(lease, 1020).rent, 290.0, 1e-9);
  EXPECT_EQ(flexible_rent(lease, 1020).binds, FlexibleBinds::Bonus);
  lease.bonus = 40;
  EXPECT_NEAR(flexible_rent(lease, 1020).rent, 320.0, 1e-9);
  // The threshold of 1886.67 belongs to a bonus of 30. At 40 the max would be reached sooner, at
  // 720 + 350/0.4 = 1595.
  lease.bonus = 30;
  // A cent of revenue decides what binds: 200 + 0.3 x 1166.67 = 550.001 is cut to 550, while 200 +
  // 0.3 x 1166.66 = 549.998 stays under the max and is still the bonus.
  EXPECT_EQ(flexible_rent(lease, 1886.67).rent, 550.0);
  EXPECT_EQ(flexible_rent(lease, 1886.67).binds, FlexibleBinds::Max);
  EXPECT_NEAR(flexible_rent(lease, 1886.66).rent, 549.998, 1e-9);
  EXPECT_EQ(flexible_rent(lease, 1886.66).binds, FlexibleBinds::Bonus);
}

TEST(FlexibleRent, GreaterOfIsTheShareFormWithAMin) {
  // Share 30 with min 250: 250 bu x $4 = $1,000 gives 300; 70 bu x $10 = $700 gives
  // 210, below the min.
  FlexibleLease lease = share_of(30);
  lease.min = 250;
  EXPECT_EQ(flexible_rent(lease, 250 * 4.0).rent, 300.0);
  EXPECT_EQ(flexible_rent(lease, 250 * 4.0).binds, FlexibleBinds::Share);
  // The min replaces the 210 rather than adding to it, and the reported binding term changes from
  // the share to the min with it.
  EXPECT_EQ(flexible_rent(lease, 70 * 10.0).rent, 250.0);
  EXPECT_EQ(flexible_rent(lease, 70 * 10.0).binds, FlexibleBinds::Min);
  // A min above the bonus lease's base binds below the trigger too.
  FlexibleLease bonus = base_plus_bonus(100, 250, 50);
  // At revenue 200 no bonus is earned and the base of 100 is lifted to 120. What binds is then the
  // min, not the base that was lifted.
  bonus.min = 120;
  EXPECT_EQ(flexible_rent(bonus, 200).rent, 120.0);
  EXPECT_EQ(flexible_rent(bonus, 200).binds, FlexibleBinds::Min);
}

TEST(Revenue, PerAcreOfTheTractWithOrWithoutPayments) {
  const RentBidResult result = per_acre(160, 500, 40);
  // The same result gives two figures: 80,000 / 160 = 500 from the sales, and 86,400 / 160 = 540
  // once payments count.
  EXPECT_EQ(revenue_per_acre(result, 160, false), 500.0);
  EXPECT_EQ(revenue_per_acre(result, 160, true), 540.0);
  // A tract of no acres gives 0 rather than a division by zero.
  EXPECT_EQ(revenue_per_acre(result, 0, true), 0.0);

  // The flexible lease's payments count in the one R that the share of gross takes too.
  LeaseTerms terms;
  terms.flexible = share_of(30);
  // One revenue per acre serves both leases, so this flag of the flexible lease also raises the
  // base of the share of gross: 30% x 540 = 162 and 10% x 540 = 54. Without payments the share of
  // gross would be 50.
  terms.flexible->include_payments = true;
  terms.share_of_gross = 10;
  const Rents rents = rents_of(terms, tract_of(160), result);
  EXPECT_EQ(rents.revenue_per_acre, 540.0);
  EXPECT_NEAR(rents.flexible->rent, 162.0, 1e-9);
  EXPECT_NEAR(*rents.share_of_gross, 54.0, 1e-9);
  // No asking rent and no crop share terms were given, so neither rent exists; a rent appears with
  // its own terms.
  EXPECT_FALSE(rents.fixed);
  EXPECT_FALSE(rents.crop_share);
}

TEST(CropShare, CashEquivalent) {
  // 50/50, gross returns $840 and cash costs $400 an acre: 420 - 200 = 220.
  const RentBidResult result = per_acre(80, 800, 40, 400);
  // With no cost share of his own the owner pays costs at his crop share, here 50 percent of 400.
  // The empty cost shares, and the empty crop list passed below, leave the cash costs as one
  // figure.
  CropShareLease lease{50, std::nullopt, 0, {}};
  EXPECT_NEAR(crop_share_rent(lease, {}, tract_of(80), result), 220.0, 1e-9);
  // The owner pays a quarter of the costs: 420 - 100; then 10 percent off for risk.
  lease.owner_cost_share = 25;
  EXPECT_NEAR(crop_share_rent(lease, {}, tract_of(80), result), 320.0, 1e-9);
  // The discount is taken from the net rent, after the costs: (420 - 100) x 0.9 = 288. Taken from
  // the owner's share of the returns first, it would give 420 x 0.9 - 100 = 278.
  lease.risk_discount = 10;
  EXPECT_NEAR(crop_share_rent(lease, {}, tract_of(80), result), 288.0, 1e-9);
  // Dividing by the acres is guarded here as well, so an empty tract has a rent of 0.
  EXPECT_EQ(crop_share_rent(lease, {}, tract_of(0), result), 0.0);
}

TEST(OwnerFloor, ReturnOnValuePlusTaxAndCosts) {
  LeaseTerms terms;
  EXPECT_FALSE(owner_floor(terms));
  terms.land_value = 11549;
  // A land value without a rate of return is not enough for a floor, so the result is still empty
  // rather than 0.
  EXPECT_FALSE(owner_floor(terms));
  // 11,549 x 2.35 percent = 271.4015, 271.40 to the cent.
  terms.return_rate = 2.35;
  EXPECT_NEAR(*owner_floor(terms), 271.4015, 1e-9);
  // Tax and other costs are dollars per acre and add straight to the return: 271.4015 + 30 + 8.50
  // = 309.9015.
  terms.property_tax = 30;
  terms.other_costs = 8.5;
  EXPECT_NEAR(*owner_floor(terms), 309.9015, 1e-9);
}

TEST(Rents, AllOfThemAtOnce) {
  LeaseTerms terms;
  terms.asking_rent = 250;
  terms.flexible = base_plus_bonus(200, 720, 30);
  terms.share_of_gross = 35;
  terms.crop_share = CropShareLease{50, std::nullopt, 0, {}};
  // With R = 1,020 the flexible rent is 200 + 30% x 300 = 290, the share of gross 35% x 1,020 =
  // 357, and the crop share 50% x 1,020 - 50% x 400 = 310. The asking rent passes through
  // unchanged.
  const Rents rents = rents_of(terms, tract_of(100), per_acre(100, 1020, 0, 400));
  EXPECT_EQ(*rent_of(rents, LeaseKind::Fixed), 250.0);
  EXPECT_NEAR(*rent_of(rents, LeaseKind::Flexible), 290.0, 1e-9);
  EXPECT_NEAR(*rent_of(rents, LeaseKind::ShareOfGross), 357.0, 1e-9);
  EXPECT_NEAR(*rent_of(rents, LeaseKind::CropShare), 310.0, 1e-9);
}

// One row of a fault table: a change made to terms that are good beforehand, and the full list of
// problems it must cause, in the order reported. The text in what is printed when the row fails.
struct BadTerms {
  const char* what;
  std::function<void(LeaseTerms&)> change;
  std::vector<TermProblem> expected;
};

// A corn and soybean tract of 200 acres, nothing else paid: corn 100 acres of 200 bu at
// $4.50 (sales 90,000, 900 an acre of corn), soybeans 100 acres of 60 bu at $11.00
// (66,000, 660 an acre); gross returns 156,000, R = 780. Cash costs input by input:
// corn 480 an acre (seed 110, fertilizer 160, chemicals 60, insurance 25, drying 30,
// fuel 40, repairs 35, other 20), soybeans 250 (seed 70, fertilizer 50, chemicals 45,
// insurance 20, fuel 25, repairs 25, other 15): 48,000 + 25,000 = 73,000.
struct CornAndSoybeans {
  dialogue::FarmPlan plan;
  RentBidResult result;
  LeaseTerms terms;

  // The order matters. The crops must be in the plan before their kinds can be set by index, and
  // the plan must be complete before compute_rent_bid fills the result from it. A test that
  // changes the plan later has to compute the result again.
  CornAndSoybeans() {
    plan.total_acres = 200;
    // Prices of 4.50 and 11.00 are exact as floats, so the sales come to exactly 156,000 and the
    // tests can compare that total without a tolerance.
    plan.add_crop(100, 200, 4.50f, 480, test_support::crop_name("CORN"));
    plan.add_crop(100, 60, 11.00f, 250, test_support::crop_name("SOYBEANS"));
    plan.crops[0].kind = dialogue::CropKind::Corn;
    plan.crops[1].kind = dialogue::CropKind::Soybeans;
    dialogue::compute_rent_bid(plan, result);
    // The inputs of each crop add up to the cash costs given to the plan, 480 and 250 an acre.
    // Keep the two in step, or costs worked input by input would no longer agree with the result's
    // one figure.
    terms.crops = {{"CORN",
                    std::nullopt,
                    std::nullopt,
                    {{"seed", 110},
                     {"fertilizer", 160},
                     {"chemicals", 60},
                     {"insurance", 25},
                     {"drying", 30},
                     {"fuel", 40},
                     {"repairs", 35},
                     {"other", 20}}},
                   {"SOYBEANS",
                    std::nullopt,
                    std::nullopt,
                    {{"seed", 70},
                     {"fertilizer", 50},
                     {"chemicals", 45},
                     {"insurance", 20},
                     {"fuel", 25},
                     {"repairs", 25},
                     {"other", 15}}}};
  }
};

TEST(CropTerms, ShareOfGrossCropByCrop) {
  CornAndSoybeans tract;
  // Stops the test at once if the setup is off, since the rents worked below all rest on this
  // total.
  ASSERT_EQ(tract.result.crop_sales_return, 156000.0);
  LeaseTerms& terms = tract.terms;
  // The landowner's one figure: 30% of R = 780, 234.
  terms.share_of_gross = 30;
  EXPECT_NEAR(*rents_of(terms, tract.plan, tract.result).share_of_gross, 234.0, 1e-9);
  // Corn at its own 35%, soybeans at the landowner's, now 40%:
  // (35% x 90,000 + 40% x 66,000) / 200 = (31,500 + 26,400) / 200 = 289.50.
  terms.share_of_gross = 40;
  // A crop's own share replaces the landowner's for that crop and leaves the other crop on the
  // landowner's. Each share is applied to the crop's sales in dollars, so the acres weigh in by
  // themselves before the division by 200.
  terms.crops[0].share_of_gross = 35;
  EXPECT_NEAR(*rents_of(terms, tract.plan, tract.result).share_of_gross, 289.5, 1e-9);
  // Each crop its own, the landowner's figure not needed.
  terms.share_of_gross.reset();
  terms.crops[1].share_of_gross = 40;
  EXPECT_TRUE(term_problems(terms).empty());
  EXPECT_TRUE(has_negotiation_terms(terms));
  EXPECT_NEAR(*rents_of(terms, tract.plan, tract.result).share_of_gross, 289.5, 1e-9);
  // The text lists the crops one by one once they have shares of their own, so a reader sees the
  // terms that the rent was worked from.
  EXPECT_EQ(*lease(LeaseKind::ShareOfGross).terms_text(terms),
            "share of gross: CORN 35%, SOYBEANS 40% of each crop's revenue");
}

// Terms given whole over others (the page gives a loaded tract's terms over none) keep
// the crops' own terms and the agreement; options, which give neither, leave the file's.
TEST(OverriddenTerms, TheCropsTermsAndTheAgreementComeWhole) {
  // The first argument of overridden is the terms underneath and the second lies over them. The
  // same tract is used once in each place, so the crops and the agreement must survive both ways.
  LeaseTerms tract;
  tract.share_of_gross = 30;
  tract.crops = {{.name = "CORN", .share_of_gross = 35}};
  tract.agreement.yield_source = "the tenant's scale tickets";
  LeaseTerms options;
  options.asking_rent = 250;

  // Empty terms underneath add nothing, so the result must carry the crop's 35, the agreement and
  // the landowner's 30 just as given.
  const LeaseTerms over_none = overridden({}, tract);
  ASSERT_EQ(over_none.crops.size(), 1u);
  EXPECT_EQ(over_none.crops[0].name, "CORN");
  EXPECT_EQ(over_none.crops[0].share_of_gross, 35);
  EXPECT_EQ(over_none.agreement.yield_source, "the tenant's scale tickets");
  EXPECT_EQ(over_none.share_of_gross, 30);

  // The options hold no crops. Their empty list must not wipe the tract's list, while the asking
  // rent they do give must come through.
  const LeaseTerms under_options = overridden(tract, options);
  ASSERT_EQ(under_options.crops.size(), 1u);
  EXPECT_EQ(under_options.crops[0].share_of_gross, 35);
  EXPECT_EQ(under_options.agreement.yield_source, "the tenant's scale tickets");
  EXPECT_EQ(under_options.asking_rent, 250);
}

TEST(CropTerms, CropShareInputByInput) {
  CornAndSoybeans tract;
  // The check of the total guards the last case of this test, which takes a share of the result's
  // one cost figure rather than of the inputs.
  ASSERT_EQ(tract.result.cash_costs, 73000.0);
  // The owner pays half the seed, fertilizer, chemicals, insurance and drying, none of
  // the rest (fuel, repairs, other): corn 50% x (110 + 160 + 60 + 25 + 30) = 192.50 an
  // acre, 19,250; soybeans 50% x (70 + 50 + 45 + 20) = 92.50, 9,250; 28,500 in all.
  CropShareLease lease{
      50,
      0,
      0,
      {{"seed", 50}, {"fertilizer", 50}, {"chemicals", 50}, {"insurance", 50}, {"drying", 50}}};
  // Inputs without a share of their own fall to the owner's general cost share, here 0. That is
  // why fuel, repairs and other add nothing to the 28,500.
  EXPECT_NEAR(owner_cash_costs(lease, tract.terms.crops, tract.plan, tract.result), 28500.0, 1e-9);
  // (50% x 156,000 - 28,500) / 200 = 49,500 / 200 = 247.50.
  EXPECT_NEAR(crop_share_rent(lease, tract.terms.crops, tract.plan, tract.result), 247.5, 1e-9);
  // The terms take a copy, so the later changes to the local lease reach the calls that are passed
  // it and not these terms.
  tract.terms.crop_share = lease;
  // Drying is an input of corn alone. One crop holding an input is enough for a cost share that
  // names it.
  EXPECT_TRUE(term_problems(tract.terms).empty());
  EXPECT_EQ(
      *lease_table[static_cast<std::size_t>(LeaseKind::CropShare)].terms_text(tract.terms),
      "crop share: the owner takes 50% of the crop sales with payments, pays 50% of seed, 50% of "
      "fertilizer, 50% of chemicals, 50% of insurance, 50% of drying, 0% of the other "
      "cash costs, less 0% for the owner's risk");
  // A crop whose cash costs are one figure pays the rest's share: soybeans' 250 at 10%
  // is 2,500, and corn's inputs as before, 19,250 + 10% x (40 + 35 + 20) x 100 = 20,200.
  lease.owner_cost_share = 10;
  // Without inputs there is nothing for the named shares to apply to, so the soybeans' 25,000 is
  // charged at the general 10 percent. Together that is 20,200 + 2,500 = 22,700.
  tract.terms.crops[1].inputs.clear();
  EXPECT_NEAR(owner_cash_costs(lease, tract.terms.crops, tract.plan, tract.result), 22700.0, 1e-9);
  // Without cost shares the one figure over every cash cost: 10% x 73,000.
  lease.cost_shares.clear();
  EXPECT_NEAR(owner_cash_costs(lease, tract.terms.crops, tract.plan, tract.result), 7300.0, 1e-9);
}

TEST(CropTerms, BonusCropByCrop) {
  CornAndSoybeans tract;
  LeaseTerms& terms = tract.terms;
  terms.flexible = base_plus_bonus(200, 700, 30);
  // Averaged over the tract, R = 780: 200 + 30% x (780 - 700) = 224.
  EXPECT_NEAR(rents_of(terms, tract.plan, tract.result).flexible->rent, 224.0, 1e-9);
  // Crop by crop, corn against its own 800 and soybeans against the lease's 700: corn's
  // 900 is 100 above, soybeans' 660 below, so 200 + (100/200) x 30% x 100 = 215.
  terms.flexible->per_crop = true;
  terms.crops[0].flexible_trigger = 800;
  EXPECT_TRUE(term_problems(terms).empty());
  // value() throws on an empty optional, so a missing flexible rent fails the test instead of
  // being read.
  FlexibleRent rent = rents_of(terms, tract.plan, tract.result).flexible.value();
  EXPECT_NEAR(rent.rent, 215.0, 1e-9);
  EXPECT_EQ(rent.binds, FlexibleBinds::Bonus);
  EXPECT_EQ(*lease(LeaseKind::Flexible).terms_text(terms),
            "flexible lease: base $200.00 + 30% of each crop's revenue above its trigger, crop "
            "by crop (CORN $800.00, SOYBEANS $700.00)");
  // The bounds over the whole: at most 210.
  terms.flexible->max = 210;
  rent = rents_of(terms, tract.plan, tract.result).flexible.value();
  EXPECT_EQ(rent.rent, 210.0);
  EXPECT_EQ(rent.binds, FlexibleBinds::Max);
  // Both crops below their triggers: the base.
  terms.flexible->max.reset();
  // Corn's 900 is now 50 below its trigger and soybeans stay 40 below the lease's, so no crop
  // earns a bonus and the base is what binds.
  terms.crops[0].flexible_trigger = 950;
  rent = rents_of(terms, tract.plan, tract.result).flexible.value();
  EXPECT_EQ(rent.rent, 200.0);
  EXPECT_EQ(rent.binds, FlexibleBinds::Base);
  // Every crop with its own trigger, the lease needs none.
  terms.crops[1].flexible_trigger = 600;
  terms.flexible->trigger.reset();
  EXPECT_TRUE(term_problems(terms).empty());
  // 200 + (100/200) x 30% x (660 - 600) = 209.
  EXPECT_NEAR(rents_of(terms, tract.plan, tract.result).flexible->rent, 209.0, 1e-9);
}

TEST(CropTerms, FaultsNamedWithTheirKeys) {
  // Keys count crops from one while the vector counts from zero, so a fault in t.crops[0] is
  // reported under crops.1. The messages are compared letter for letter, so a change of wording in
  // the checks needs the same change here.
  const std::vector<BadTerms> cases{
      {"a crop's share above 100",
       [](LeaseTerms& t) {
         t.share_of_gross = 30;
         // The landowner's 30 is itself within range and does not hide the crop's own figure,
         // which is checked separately.
         t.crops[0].share_of_gross = 101;
       },
       {{"crops.1.share_of_gross", "share_of_gross is 101: it must be at most 100"}}},
      {"a crop without a share, and no landowner's",
       [](LeaseTerms& t) { t.crops[1].share_of_gross = 40; },
       {{"crops.1.share_of_gross",
         "share_of_gross is missing: other crops give theirs, and there is no [landowner] "
         "share_of_gross for the crops without one"}}},
      {"a negative trigger",
       [](LeaseTerms& t) {
         t.flexible->per_crop = true;
         t.crops[1].flexible_trigger = -1;
       },
       {{"crops.2.flexible_trigger", "flexible_trigger is -1: it must not be negative"}}},
      {"no trigger for a crop, and none for the lease",
       [](LeaseTerms& t) {
         t.flexible->per_crop = true;
         t.flexible->trigger.reset();
         // Corn has a trigger and soybeans have none, and the lease has none to fall back on. The
         // fault is therefore named under the second crop alone.
         t.crops[0].flexible_trigger = 800;
       },
       {{"crops.2.flexible_trigger",
         "flexible_trigger is missing: the per-crop bonus needs each crop's trigger, or "
         "[lease.flexible] trigger for the crops without one"}}},
      {"per crop with the share form",
       [](LeaseTerms& t) {
         // Replaces the whole lease, so base, trigger and bonus are gone and the mismatch with
         // per_crop is the one fault left.
         t.flexible = share_of(30);
         t.flexible->per_crop = true;
       },
       {{"lease.flexible.per_crop",
         "per_crop works the bonus crop by crop: it needs the base plus bonus form, not share"}}},
      {"a cost share of an input no crop holds",
       [](LeaseTerms& t) {
         // Seed is known and raises nothing. The message lists the inputs in the order first met
         // across the crops, with seed named once although both crops hold it.
         t.crop_share->cost_shares = {{"seed", 50}, {"fertiliser", 50}};
       },
       {{"lease.crop_share.cost_shares.fertiliser",
         "cost_shares names `fertiliser`, which no crop's costs hold (they hold seed, "
         "fertilizer and fuel)"}}},
      {"cost shares without inputs",
       [](LeaseTerms& t) {
         t.crops[0].inputs.clear();
         t.crops[1].inputs.clear();
         t.crop_share->cost_shares = {{"seed", 50}};
       },
       {{"lease.crop_share.cost_shares.seed",
         "cost_shares names `seed`, which no crop's costs hold (no crop gives its costs input "
         "by input)"}}},
      {"a cost share above 100",
       [](LeaseTerms& t) {
         // Seed is an input of both crops, so the name passes and the range is the one fault
         // reported.
         t.crop_share->cost_shares = {{"seed", 150}};
       },
       {{"lease.crop_share.cost_shares.seed",
         "cost_shares `seed` is 150: it must be at most 100"}}},
  };
  for (const BadTerms& bad : cases) {
    // Fresh terms for each row keep a fault from carrying into the next. The lease, the crop share
    // and both crops must be in place before the change runs, because the changes write through
    // those optionals and index the second crop.
    LeaseTerms terms;
    terms.flexible = base_plus_bonus(200, 720, 30);
    terms.crop_share = CropShareLease{50, std::nullopt, 0, {}};
    terms.crops = {{"CORN", std::nullopt, std::nullopt, {{"seed", 110}, {"fertilizer", 160}}},
                   {"SOYBEANS", std::nullopt, std::nullopt, {{"seed", 70}, {"fuel", 25}}}};
    bad.change(terms);
    EXPECT_EQ(term_problems(terms), bad.expected) << bad.what;
  }
}

TEST(TermProblems, EachFaultNamedWithItsKey) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The first row changes nothing and expects no problems. It shows that the starting terms are
  // good, so the faults in the other rows come from their changes.
  const std::vector<BadTerms> cases{
      {"good terms", [](LeaseTerms&) {}, {}},
      {"both forms",
       [](LeaseTerms& t) { t.flexible->share = 30; },
       {{"lease.flexible", "both forms are given (share, and base, trigger and bonus): give one"}}},
      {"neither form",
       [](LeaseTerms& t) { t.flexible = FlexibleLease{}; },
       {{"lease.flexible", "neither form is given: base, trigger and bonus, or share"}}},
      {"a key missing",
       [](LeaseTerms& t) { t.flexible->trigger.reset(); },
       {{"lease.flexible.trigger",
         "trigger is missing: the base plus bonus form needs base, trigger and bonus"}}},
      // The lease agreed on is not asked for its text while its terms have a fault.
      {"a key missing from the lease agreed on",
       [](LeaseTerms& t) {
         // Asking for the text of the agreed lease would need the base that is missing here. The
         // expected list therefore holds the missing base and nothing about the agreement.
         t.flexible->base.reset();
         t.agreement.agreed = "flexible";
       },
       {{"lease.flexible.base",
         "base is missing: the base plus bonus form needs base, trigger and bonus"}}},
      {"neither form of the lease agreed on",
       [](LeaseTerms& t) {
         t.flexible = FlexibleLease{};
         t.agreement.agreed = "flexible";
       },
       {{"lease.flexible", "neither form is given: base, trigger and bonus, or share"}}},
      {"min above max",
       [](LeaseTerms& t) {
         // Both numbers are within range by themselves, so this is one fault between two terms,
         // and it is reported under min.
         t.flexible->min = 300;
         t.flexible->max = 250.5;
       },
       {{"lease.flexible.min", "min 300 is above max 250.5"}}},
      {"bonus above 100",
       [](LeaseTerms& t) { t.flexible->bonus = 120; },
       {{"lease.flexible.bonus", "bonus is 120: it must be at most 100"}}},
      {"negative base",
       [](LeaseTerms& t) { t.flexible->base = -5; },
       {{"lease.flexible.base", "base is -5: it must not be negative"}}},
      {"trigger not finite",
       [nan](LeaseTerms& t) { t.flexible->trigger = nan; },
       {{"lease.flexible.trigger", "trigger is not a finite number"}}},
      {"asking rent too high",
       [](LeaseTerms& t) { t.asking_rent = 2e6; },
       {{"lease.asking_rent", "asking_rent is 2000000: it must be at most 1000000"}}},
      {"owner share above 100",
       [](LeaseTerms& t) { t.crop_share->owner_share = 100.5; },
       {{"lease.crop_share.owner_share", "owner_share is 100.5: it must be at most 100"}}},
      {"cost share and discount",
       [](LeaseTerms& t) {
         // Two faults in one lease are both reported, in the order of the keys. The check does not
         // stop at the first.
         t.crop_share->owner_cost_share = -1;
         t.crop_share->risk_discount = 101;
       },
       {{"lease.crop_share.owner_cost_share", "owner_cost_share is -1: it must not be negative"},
        {"lease.crop_share.risk_discount", "risk_discount is 101: it must be at most 100"}}},
      {"land value 0",
       [](LeaseTerms& t) { t.land_value = 0; },
       {{"landowner.land_value", "land_value is 0: it must be above 0"}}},
      {"landowner terms without the land value",
       [](LeaseTerms& t) { t.land_value.reset(); },
       {{"landowner.return_rate", "return_rate is given without land_value"},
        {"landowner.property_tax", "property_tax is given without land_value"}}},
      {"share of gross",
       [](LeaseTerms& t) { t.share_of_gross = 140; },
       {{"landowner.share_of_gross", "share_of_gross is 140: it must be at most 100"}}},
      {"risk bounds",
       [](LeaseTerms& t) {
         // The values fill price_sd, yield_sd, correlation, draws and seed in that order. The
         // first four are out of bounds and reported together; the seed of 7 raises nothing.
         t.risk = RiskTerms{200.5, -1, -1.5, 0, 7};
       },
       {{"risk.price_sd", "price_sd is 200.5: it must be at most 200"},
        {"risk.yield_sd", "yield_sd is -1: it must not be negative"},
        {"risk.correlation", "correlation is -1.5: it must be at least -1"},
        {"risk.draws", "draws is 0: it must be from 1 to 10000000"}}},
      {"too many draws",
       [](LeaseTerms& t) { t.risk->draws = 10'000'001; },
       {{"risk.draws", "draws is 10000001: it must be from 1 to 10000000"}}},
  };
  for (const BadTerms& bad : cases) {
    // Rebuilt for each row, with every optional that a change writes through already filled. The
    // land value has to be among them, since a return rate or property tax without it is a fault
    // in itself.
    LeaseTerms terms;
    terms.asking_rent = 250;
    terms.flexible = base_plus_bonus(200, 720, 30);
    terms.crop_share = CropShareLease{50, std::nullopt, 0, {}};
    terms.land_value = 11549;
    terms.return_rate = 2.35;
    terms.property_tax = 30;
    terms.share_of_gross = 35;
    terms.risk = RiskTerms{20, 12, -0.3, 10000, 1};
    bad.change(terms);
    EXPECT_EQ(term_problems(terms), bad.expected) << bad.what;
  }
}

// Each bound is a value the terms may have: the largest and the least of each taken.
TEST(TermProblems, EachBoundItselfIsTaken) {
  // The counterpart of the fault table: each row puts terms right on a limit and expects silence,
  // so a check written with the wrong comparison, such as at least for above, fails here.
  const std::vector<std::pair<const char*, std::function<void(LeaseTerms&)>>> bounds{
      {"the most draws", [](LeaseTerms& t) { t.risk->draws = max_draws; }},
      {"one draw", [](LeaseTerms& t) { t.risk->draws = 1; }},
      {"the widest spreads and correlations",
       [](LeaseTerms& t) {
         // A correlation of 1 is taken only while the yield correlation between crops equals the
         // price one, so this row also rests on the defaults of those two agreeing.
         t.risk = RiskTerms{200, 200, 1, 10, 0};
       }},
      {"a correlation of -1", [](LeaseTerms& t) { t.risk->correlation = -1; }},
      {"no spread",
       [](LeaseTerms& t) {
         t.risk = RiskTerms{0, 0, 0, 10, 1};
       }},
      {"the highest asking rent", [](LeaseTerms& t) { t.asking_rent = 1e6; }},
      {"a bonus of 100 percent", [](LeaseTerms& t) { t.flexible->bonus = 100; }},
      {"min equal to max",
       [](LeaseTerms& t) {
         // A min equal to the max fixes the rent at one figure, which is allowed; the fault begins
         // when the min is above the max.
         t.flexible->min = 250;
         t.flexible->max = 250;
       }},
      {"the owner's whole share and costs",
       [](LeaseTerms& t) {
         // A discount of 100 percent would bring this rent to 0, and the check still takes it,
         // since it looks at the terms and not at the rent they lead to.
         t.crop_share = CropShareLease{100, 100, 100};
       }},
      {"a share of gross of 100 percent", [](LeaseTerms& t) { t.share_of_gross = 100; }},
  };
  for (const auto& [what, change] : bounds) {
    LeaseTerms terms;
    terms.asking_rent = 250;
    terms.flexible = base_plus_bonus(200, 720, 30);
    terms.crop_share = CropShareLease{50, std::nullopt, 0};
    terms.land_value = 11549;
    terms.return_rate = 2.35;
    terms.share_of_gross = 35;
    terms.risk = RiskTerms{20, 12, -0.3, 10000, 1};
    change(terms);
    // Comparing with an empty list, rather than asking whether the list is empty, makes a failure
    // print the problems that were found.
    EXPECT_EQ(term_problems(terms), std::vector<TermProblem>{}) << what;
  }
}

// One text and its outcome. An empty lease means that the text must be refused with the given
// error; a filled one goes with an empty error.
struct FlexibleText {
  const char* text;
  std::optional<FlexibleLease> lease;
  const char* error;
};

TEST(ParseFlexible, Texts) {
  FlexibleLease full = base_plus_bonus(250, 900, 30);
  full.min = 200;
  full.max = 400.25;
  FlexibleLease greater_of = share_of(32);
  greater_of.min = 250;
  greater_of.include_payments = true;
  // Keys may come in any order with spaces around the items, and payments is a flag without a
  // value. A comma ends an item wherever it stands, so a decimal comma as in base=2,5 leaves 5 to
  // be refused as an unknown key. Exponents as in 9e2 are refused too. After the items are read,
  // the terms get the same checks as elsewhere, and several faults are joined with a semicolon.
  const std::vector<FlexibleText> cases{
      {"base=250,trigger=900,bonus=30", base_plus_bonus(250, 900, 30), ""},
      {" max=400.25 , min=200,base=250,trigger=900,bonus=30", full, ""},
      {"share=32,min=250,payments", greater_of, ""},
      {"", std::nullopt, "an item is empty"},
      {"base=250,,bonus=30", std::nullopt, "an item is empty"},
      {"base=250,trigger=900,bonus=30,fee=2", std::nullopt,
       "unknown key 'fee' (the keys are base, trigger, bonus, share, min, max and payments)"},
      {"base=250,trigger=900,bonus=30,base=200", std::nullopt, "'base' is given twice"},
      {"base,trigger=900,bonus=30", std::nullopt, "base has no value (base=NUMBER)"},
      {"base=2,5,trigger=900,bonus=30", std::nullopt,
       "unknown key '5' (the keys are base, trigger, bonus, share, min, max and payments)"},
      {"base=250,trigger=9e2,bonus=30", std::nullopt, "trigger: '9e2' is not a number"},
      {"base=250,trigger=,bonus=30", std::nullopt, "trigger: a number is missing"},
      {"share=32,payments=yes", std::nullopt, "payments takes no value"},
      {"base=250,bonus=30", std::nullopt,
       "trigger is missing: the base plus bonus form needs base, trigger and bonus"},
      {"share=32,base=250,trigger=900,bonus=30", std::nullopt,
       "both forms are given (share, and base, trigger and bonus): give one"},
      {"min=100", std::nullopt, "neither form is given: base, trigger and bonus, or share"},
      {"share=32,min=300,max=200", std::nullopt, "min 300 is above max 200"},
      {"share=132,min=-1", std::nullopt,
       "share is 132: it must be at most 100; min is -1: it must not be negative"},
  };
  for (const FlexibleText& c : cases) {
    // Starts with a share of 1 so that both outcomes can be seen. A refused text must leave that 1
    // in place, and a text with base, trigger and bonus must clear it, not merely add its own
    // keys.
    FlexibleLease lease = share_of(1);
    std::string error;
    const bool read = parse_flexible(c.text, lease, error);
    EXPECT_EQ(read, c.lease.has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // The two branches give a temporary copy, which the const reference keeps alive until the end
    // of the loop body.
    const FlexibleLease& expected = c.lease ? *c.lease : share_of(1);  // untouched on error
    // The fields are compared one at a time so that a failure names the field. A field added to
    // the lease needs its own line here, or a wrong value in it goes unnoticed.
    EXPECT_EQ(lease.base, expected.base) << c.text;
    EXPECT_EQ(lease.trigger, expected.trigger) << c.text;
    EXPECT_EQ(lease.bonus, expected.bonus) << c.text;
    EXPECT_EQ(lease.share, expected.share) << c.text;
    EXPECT_EQ(lease.min, expected.min) << c.text;
    EXPECT_EQ(lease.max, expected.max) << c.text;
    EXPECT_EQ(lease.include_payments, expected.include_payments) << c.text;
  }
}

// As for the flexible texts, an empty lease marks a text that must be refused.
struct CropShareText {
  const char* text;
  std::optional<CropShareLease> lease;
  const char* error;
};

TEST(ParseCropShare, Texts) {
  // The numbers are read by position and later ones may be left off: 50 alone leaves the cost
  // share empty and the discount 0. A gap in the middle is not a way to skip one, so 50,,5 is
  // refused as a missing number.
  const std::vector<CropShareText> cases{
      {"50", CropShareLease{50, std::nullopt, 0, {}}, ""},
      {"50,40", CropShareLease{50, 40, 0, {}}, ""},
      {"33.3, 50, 5", CropShareLease{33.3, 50, 5, {}}, ""},
      {"", std::nullopt, "owner share: a number is missing"},
      {"50,40,5,1", std::nullopt, "more than three numbers (OWNER[,COST[,DISCOUNT]])"},
      {"50,x", std::nullopt, "owner cost share: 'x' is not a number"},
      {"50,,5", std::nullopt, "owner cost share: a number is missing"},
      {"150", std::nullopt, "owner_share is 150: it must be at most 100"},
      {"50,40,-5", std::nullopt, "risk_discount is -5: it must not be negative"},
  };
  for (const CropShareText& c : cases) {
    // None of these values is a default. Reading 50 must therefore clear the cost share of 2 and
    // set the discount of 3 back to 0, while a refused text must leave 1, 2 and 3.
    CropShareLease lease{1, 2, 3, {}};
    std::string error;
    EXPECT_EQ(parse_crop_share(c.text, lease, error), c.lease.has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    const CropShareLease expected = c.lease.value_or(CropShareLease{1, 2, 3, {}});
    EXPECT_EQ(lease.owner_share, expected.owner_share) << c.text;
    EXPECT_EQ(lease.owner_cost_share, expected.owner_cost_share) << c.text;
    EXPECT_EQ(lease.risk_discount, expected.risk_discount) << c.text;
  }
}

// One text, the terms it must give or none if it is refused, and the exact error.
struct RiskText {
  const char* text;
  std::optional<RiskTerms> risk;
  const char* error;
};

TEST(ParseRisk, Texts) {
  // The two spreads are required. The others fall back to correlation 0, 10,000 draws and seed 1.
  // The largest seed is 2^64 - 1, which a double cannot hold exactly, so the row that expects it
  // back in full also shows that seeds are read as whole numbers; one more is refused rather than
  // wrapped round to 0.
  const std::vector<RiskText> cases{
      {"price_sd=20,yield_sd=12", RiskTerms{20, 12, 0, 10000, 1}, ""},
      {"yield_sd=12,price_sd=20,correlation=-0.3,draws=200000,seed=18446744073709551615",
       RiskTerms{20, 12, -0.3, 200000, 18446744073709551615u}, ""},
      {"price_sd=0,yield_sd=0,draws=1,seed=0", RiskTerms{0, 0, 0, 1, 0}, ""},
      {"price_sd=20", std::nullopt, "yield_sd is missing"},
      {"yield_sd=12", std::nullopt, "price_sd is missing"},
      {"price_sd=20,yield_sd=12,sd=3", std::nullopt,
       "unknown key 'sd' (the keys are price_sd, yield_sd, correlation, price_correlation, "
       "yield_correlation, draws and seed)"},
      {"price_sd=20,yield_sd=12,price_correlation=0.8,yield_correlation=0.5",
       RiskTerms{20, 12, 0, 10000, 1, 0.8, 0.5}, ""},
      {"price_sd=20,yield_sd=12,price_correlation=-1.5", std::nullopt,
       "price_correlation is -1.5: it must be at least -1"},
      {"price_sd=20,yield_sd=12,yield_correlation=x", std::nullopt,
       "yield_correlation: 'x' is not a number"},
      // As for two crops: with correlation 1 each yield moves as its crop's price.
      {"price_sd=20,yield_sd=12,correlation=1,price_correlation=0.4,yield_correlation=0.5",
       std::nullopt,
       "yield_correlation is 0.5: with price_correlation 0.4 and correlation 1 it must equal "
       "price_correlation"},
      {"price_sd=20,yield_sd=12,price_sd=3", std::nullopt, "'price_sd' is given twice"},
      {"price_sd=20,yield_sd=12,draws=1.5", std::nullopt, "draws: '1.5' is not a whole number"},
      {"price_sd=20,yield_sd=12,draws=-3", std::nullopt, "draws: '-3' is not a whole number"},
      {"price_sd=20,yield_sd=12,seed=18446744073709551616", std::nullopt,
       "seed: '18446744073709551616' is above 18446744073709551615"},
      {"price_sd=20,yield_sd=12,seed", std::nullopt, "seed has no value (seed=NUMBER)"},
      {"price_sd=20,yield_sd=12,draws=0", std::nullopt,
       "draws is 0: it must be from 1 to 10000000"},
      {"price_sd=20,yield_sd=12,draws=20000000", std::nullopt,
       "draws is 20000000: it must be from 1 to 10000000"},
      {"price_sd=201,yield_sd=12", std::nullopt, "price_sd is 201: it must be at most 200"},
      {"price_sd=20,yield_sd=12,correlation=1.01", std::nullopt,
       "correlation is 1.01: it must be at most 1"},
      {"price_sd=twenty,yield_sd=12", std::nullopt, "price_sd: 'twenty' is not a number"},
  };
  for (const RiskText& c : cases) {
    // The starting values differ from the defaults, so a key left out of a good text must be reset
    // to its default and not keep what was there before.
    RiskTerms risk{1, 2, 0.5, 3, 4};
    std::string error;
    EXPECT_EQ(parse_risk(c.text, risk, error), c.risk.has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    const RiskTerms expected = c.risk.value_or(RiskTerms{1, 2, 0.5, 3, 4});
    EXPECT_EQ(risk.price_sd, expected.price_sd) << c.text;
    EXPECT_EQ(risk.yield_sd, expected.yield_sd) << c.text;
    EXPECT_EQ(risk.correlation, expected.correlation) << c.text;
    EXPECT_EQ(risk.draws, expected.draws) << c.text;
    EXPECT_EQ(risk.seed, expected.seed) << c.text;
    // The rows that leave out the correlations between crops compare them with the defaults of the
    // struct itself, so a text without these keys must give the same as terms built in code.
    EXPECT_EQ(risk.price_correlation, expected.price_correlation) << c.text;
    EXPECT_EQ(risk.yield_correlation, expected.yield_correlation) << c.text;
  }
}

// The correlations between crops that draws exist for, at their bounds and just past
// them, worked by hand (n crops; rho the correlation, p and y the price and yield
// correlations between crops):
//   the price normals: p >= -1/(n - 1), -0.5 for 3 crops, -1/3 for 4;
//   the yields' own parts: e = (y - rho^2 p) / (1 - rho^2) from -1/(n - 1) (-1 for two)
//   to 1, so y from rho^2 p + low (1 - rho^2) to rho^2 p + 1 - rho^2.
//   rho 0.5, p 0.2: 0.05 - 0.75 = -0.7 to 0.05 + 0.75 = 0.8.
//   rho -0.3, p 0.5 (y left at 1): 0.045 - 0.91 = -0.865 to 0.045 + 0.91 = 0.955.
//   rho 0.6, p 0.5, 3 crops: 0.18 - 0.5 x 0.64 = -0.14 to 0.18 + 0.64 = 0.82.
//   rho 1: y must be p.
struct CorrelationCase {
  double rho;
  double p;
  double y;
  // The count decides the lowest correlation allowed: more crops cannot all move against one
  // another as strongly, hence -1 for two, -0.5 for three and -1/3 for four.
  std::size_t crops;
  std::vector<TermProblem> problems;
};

TEST(CropCorrelations, DrawsExistWithinTheBoundsAndNotPastThem) {
  // Most limits come as a value taken and one just past it refused. A limit shown as -0.3333 is
  // rounded for the message; the check itself uses the finer value, as the row with sixteen digits
  // shows. A yield correlation of -0.15 fails for three crops but passes for two, where the range
  // starts at 0.18 - 0.64 = -0.46. With rho at 1 or -1 the formula for e would divide by zero, so
  // equality is asked instead. In the last row the price fault does not keep the yield fault from
  // being reported.
  const std::vector<CorrelationCase> cases{
      {0, 1, 1, 2, {}},
      {0, -1, -1, 2, {}},
      {0, -1, -1, 0, {}},   // a count not known yet: as for two
      {0.9, -1, 1, 1, {}},  // one crop has no crop to correlate with
      {0, -0.5, 1, 3, {}},
      {0,
       -0.5001,
       1,
       3,
       {{"risk.price_correlation",
         "price_correlation is -0.5001: for 3 crops it must be at "
         "least -0.5"}}},
      {0, -0.3333333333333333, 1, 4, {}},
      {0,
       -0.3334,
       1,
       4,
       {{"risk.price_correlation",
         "price_correlation is -0.3334: for 4 crops it must be at "
         "least -0.3333"}}},
      {0.5, 0.2, 0.8, 2, {}},
      {0.5, 0.2, -0.7, 2, {}},
      {0.5,
       0.2,
       0.8001,
       2,
       {{"risk.yield_correlation",
         "yield_correlation is 0.8001: with price_correlation 0.2 and "
         "correlation 0.5 it must be from -0.7 to 0.8"}}},
      {0.5,
       0.2,
       -0.7001,
       0,
       {{"risk.yield_correlation",
         "yield_correlation is -0.7001: with price_correlation 0.2 and "
         "correlation 0.5 it must be from -0.7 to 0.8"}}},
      {-0.3,
       0.5,
       1,
       2,
       {{"risk.yield_correlation",
         "yield_correlation is 1: with price_correlation 0.5 and "
         "correlation -0.3 it must be from -0.865 to 0.955"}}},
      {0.6, 0.5, -0.14, 3, {}},
      {0.6, 0.5, 0.82, 3, {}},
      {0.6,
       0.5,
       -0.15,
       3,
       {{"risk.yield_correlation",
         "yield_correlation is -0.15: for 3 crops with "
         "price_correlation 0.5 and correlation 0.6 it must be from "
         "-0.14 to 0.82"}}},
      {0.6, 0.5, -0.15, 2, {}},
      {1, 0.6, 0.6, 2, {}},
      {-1, 0.6, 0.6, 5, {}},
      {1,
       0.6,
       0.5,
       2,
       {{"risk.yield_correlation",
         "yield_correlation is 0.5: with price_correlation 0.6 and "
         "correlation 1 it must equal price_correlation"}}},
      {0,
       -0.6,
       -0.6,
       3,
       {{"risk.price_correlation",
         "price_correlation is -0.6: for 3 crops it must be at least "
         "-0.5"},
        {"risk.yield_correlation",
         "yield_correlation is -0.6: for 3 crops with "
         "price_correlation -0.6 and correlation 0 it must be from -0.5 "
         "to 1"}}},
  };
  for (const CorrelationCase& c : cases) {
    // The spreads and draws keep their defaults. Those must pass the full check, or the second
    // comparison below would find more faults than the row lists.
    RiskTerms risk;
    risk.correlation = c.rho;
    risk.price_correlation = c.p;
    risk.yield_correlation = c.y;
    EXPECT_EQ(crop_correlation_problems(risk, c.crops), c.problems)
        << c.rho << " " << c.p << " " << c.y << " " << c.crops;
    // The whole terms' check says the same.
    LeaseTerms terms;
    terms.risk = risk;
    // The count is passed on as the second argument, because these terms hold no crops of their
    // own to count.
    EXPECT_EQ(term_problems(terms, c.crops), c.problems) << c.rho << " " << c.p << " " << c.y;
  }
}

TEST(CropTerms, EachCropsSpreadsAreCheckedUnderItsNumber) {
  LeaseTerms terms;
  // The first crop's spread is good and the second has two faults, so a wrong crop number in the
  // keys would show.
  terms.crops = {CropTerms{.price_sd = 20}, CropTerms{.price_sd = 201, .yield_sd = -1}};
  // The expected list stands in parentheses because the macro would otherwise take the commas
  // between its braces as the ends of arguments.
  EXPECT_EQ(
      term_problems(terms),
      (std::vector<TermProblem>{{"crops.2.price_sd", "price_sd is 201: it must be at most 200"},
                                {"crops.2.yield_sd", "yield_sd is -1: it must not be negative"}}));
}

// Every text cut short or with one character dropped is either read, as terms that
// pass the check, or refused with a reason: never read with a reason, never refused
// without one.
TEST(ParseTerms, EveryMutilatedTextIsReadOrRefusedWithAReason) {
  const std::vector<std::string> flexible{"base=250,trigger=900,bonus=30,min=100,max=400",
                                          "share=32,min=250,payments"};
  const std::vector<std::string> crop_share{"50,40.5,5"};
  const std::vector<std::string> risk{
      "price_sd=20,yield_sd=12,correlation=-0.3,draws=10000,seed=18446744073709551615"};
  // Gives the prefixes from the empty text to the whole one, then the text with each character
  // left out in turn. For 50,40.5,5 with its 9 characters that is 10 + 9 = 19 variants.
  auto variants = [](const std::string& text) {
    std::vector<std::string> all;
    // The limit includes text.size(), so the uncut text is among the variants and must be read
    // like the rest.
    for (std::size_t i = 0; i <= text.size(); ++i)
      all.push_back(text.substr(0, i));
    // Stops one short of the size, so there is a character to drop at each position; after the
    // last one, substr(i + 1) starts at the end and gives an empty rest.
    for (std::size_t i = 0; i < text.size(); ++i)
      all.push_back(text.substr(0, i) + text.substr(i + 1));
    return all;
  };
  for (const std::string& text : flexible) {
    for (const std::string& variant : variants(text)) {
      FlexibleLease lease;
      std::string error;
      const bool read = parse_flexible(variant, lease, error);
      // One comparison covers both directions: a text that is read must leave no error, and one
      // that is refused must give one.
      EXPECT_EQ(read, error.empty()) << variant;
      LeaseTerms terms;
      terms.flexible = lease;
      // Cutting the first text to max=40 leaves a min of 100 above the max. Such a text looks well
      // formed, so the reader has to refuse it by the checks on the terms and not by its spelling.
      if (read) {
        EXPECT_TRUE(term_problems(terms).empty()) << variant;
      }
    }
  }
  for (const std::string& text : crop_share) {
    for (const std::string& variant : variants(text)) {
      // Built anew for each variant, as is the error, so a reason left from an earlier variant
      // cannot pass for one given now.
      CropShareLease lease;
      std::string error;
      const bool read = parse_crop_share(variant, lease, error);
      EXPECT_EQ(read, error.empty()) << variant;
    }
  }
  for (const std::string& text : risk) {
    for (const std::string& variant : variants(text)) {
      RiskTerms terms;
      std::string error;
      const bool read = parse_risk(variant, terms, error);
      EXPECT_EQ(read, error.empty()) << variant;
      LeaseTerms all;
      all.risk = terms;
      // Dropping the point turns a correlation of -0.3 into -03, below the lowest allowed, so a
      // reader that let it through would be caught here.
      if (read) {
        EXPECT_TRUE(term_problems(all).empty()) << variant;
      }
    }
  }
}

}  // namespace
}  // namespace acrewise::whatif

namespace acrewise::whatif {
namespace {

// One text and the insurance it must give; an empty insurance marks a text to be refused with the
// error beside it.
struct InsuranceText {
  const char* text;
  std::optional<InsuranceOption> insurance;
  const char* error;
};

TEST(ParseInsurance, Texts) {
  const InsurancePlan RP = InsurancePlan::RevenueProtection;
  // Plan and coverage are required. Coverage goes from 50 to 85 in steps of 5, so 82 fails by its
  // step and 45 and 90 by the range. Plan names are matched by case, spaces around keys and values
  // are dropped, and a premium left out is 0. The yield, the price and the crop stay empty unless
  // given.
  const std::vector<InsuranceText> cases{
      {"plan=RP,coverage=80",
       InsuranceOption{{RP, 80, std::nullopt, std::nullopt, 0}, std::nullopt}, ""},
      {" coverage = 75 , plan = RP-HPE , premium = 12.5 , crop = soy ",
       InsuranceOption{{InsurancePlan::HarvestPriceExclusion, 75, std::nullopt, std::nullopt, 12.5},
                       std::string("soy")},
       ""},
      {"plan=YP,coverage=50,aph_yield=45,projected_price=13.76",
       InsuranceOption{{InsurancePlan::YieldProtection, 50, 45, 13.76, 0}, std::nullopt}, ""},
      {"plan=RP,coverage=85",
       InsuranceOption{{RP, 85, std::nullopt, std::nullopt, 0}, std::nullopt}, ""},
      {"plan=RP", std::nullopt, "coverage is missing"},
      {"coverage=80", std::nullopt, "plan is missing"},
      {"plan=rp,coverage=80", std::nullopt, "plan: 'rp' is not RP, RP-HPE or YP"},
      {"plan=,coverage=80", std::nullopt, "plan has no value (plan=RP, RP-HPE or YP)"},
      {"plan=RP,coverage=80,crop", std::nullopt, "crop has no value (crop=WORD)"},
      {"plan=RP,coverage=82", std::nullopt, "coverage is 82: it must be 50 to 85 in steps of 5"},
      {"plan=RP,coverage=90", std::nullopt, "coverage is 90: it must be 50 to 85 in steps of 5"},
      {"plan=RP,coverage=45", std::nullopt, "coverage is 45: it must be 50 to 85 in steps of 5"},
      {"plan=RP,coverage=80,premium=-1", std::nullopt, "premium is -1: it must not be negative"},
      {"plan=RP,coverage=80,aph_yield=2000000", std::nullopt,
       "aph_yield is 2000000: it must be at most 1000000"},
      {"plan=RP,coverage=80,plan=YP", std::nullopt, "'plan' is given twice"},
      {"plan=RP,coverage=80,unit=bu", std::nullopt,
       "unknown key 'unit' (the keys are plan, coverage, premium, aph_yield, projected_price and "
       "crop)"},
      {"plan=RP,coverage=eighty", std::nullopt, "coverage: 'eighty' is not a number"},
  };
  for (const InsuranceText& c : cases) {
    // Every field starts with a value that the first row does not expect, the crop included. That
    // row passes only if the old yield, price and crop are cleared and the premium of 3 goes back
    // to 0.
    InsuranceOption insurance{{InsurancePlan::YieldProtection, 55, 1, 2, 3}, std::string("x")};
    const InsuranceOption before = insurance;
    std::string error;
    EXPECT_EQ(parse_insurance(c.text, insurance, error), c.insurance.has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // Here both branches are existing objects, so the reference binds to the row's value or to the
    // copy taken before the call, which shows a refused text changed nothing.
    const InsuranceOption& expected = c.insurance ? *c.insurance : before;
    EXPECT_EQ(insurance.terms.plan, expected.terms.plan) << c.text;
    EXPECT_EQ(insurance.terms.coverage, expected.terms.coverage) << c.text;
    EXPECT_EQ(insurance.terms.aph_yield, expected.terms.aph_yield) << c.text;
    EXPECT_EQ(insurance.terms.projected_price, expected.terms.projected_price) << c.text;
    EXPECT_EQ(insurance.terms.premium, expected.terms.premium) << c.text;
    EXPECT_EQ(insurance.crop, expected.crop) << c.text;
  }
}

TEST(CropTerms, EachCropsInsuranceIsCheckedUnderItsNumber) {
  LeaseTerms terms;
  // The first crop stays without insurance, which is no fault, and its place in the list makes the
  // faulty crop number two.
  terms.crops.resize(2);
  // Coverage of 87 is both above 85 and off the steps of 5, yet it gives a single problem. The
  // price of 4 and the premium of 0 pass.
  terms.crops[1].insurance = InsuranceTerms{InsurancePlan::YieldProtection, 87, -1, 4, 0};
  EXPECT_EQ(term_problems(terms),
            (std::vector<TermProblem>{
                {"crops.2.insurance.coverage", "coverage is 87: it must be 50 to 85 in steps of 5"},
                {"crops.2.insurance.aph_yield", "aph_yield is -1: it must not be negative"}}));
  // One insured crop is enough, and it counts even while its terms have faults: the question is
  // whether insurance is given, not whether it is valid.
  EXPECT_TRUE(has_insurance(terms));
  // With the one crop's insurance removed the answer turns to no, although both crops are still in
  // the list.
  terms.crops[1].insurance.reset();
  EXPECT_FALSE(has_insurance(terms));
}

}  // namespace
}  // namespace acrewise::whatif
