#include "whatif/analysis/risk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/rent_bid.hpp"
#include "tests/support/test_support.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "whatif/analysis/what_if.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::FarmPlan;
using dialogue::RentBidResult;

using fixtures::computed;

// The standard normal distribution function, as erfc(-x / sqrt 2) / 2. Going through erfc instead
// of 1 + erf keeps the digits of small probabilities far below 0. At x = 0 it gives 0.5.
double normal_cdf(double x) {
  return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// One crop: 100 acres of corn at 180 bu and $4.50, cash costs $400 an acre.
FarmPlan one_crop() {
  FarmPlan plan;
  plan.set_defaults();
  plan.total_acres = 100;
  plan.begin_crop_list();
  plan.add_crop(100, 180, 4.50f, 400, test_support::crop_name("CORN"));
  return plan;
}

// Shared by the tests and const: a test that needs other prices or yields changes a copy.
const FarmPlan worked = test_support::worked_plan();

// Three leases on the worked example (bid 86.24 an acre): fixed 90 (above the bid),
// flexible 60 + 40 percent above R of 90 (62.75), crop share 50/50 (61.52).
LeaseTerms three_leases(RiskTerms risk) {
  LeaseTerms terms;
  terms.asking_rent = 90;
  FlexibleLease flexible;
  flexible.base = 60;
  flexible.trigger = 90;
  flexible.bonus = 40;
  terms.flexible = flexible;
  terms.crop_share = CropShareLease{50, std::nullopt, 0, {}};
  terms.risk = risk;
  return terms;
}

// Counts the representable doubles from a to b by stepping a towards b. The count stops at 100, so
// values far apart end the loop quickly, and so does a NaN, which never equals anything and would
// otherwise loop for ever.
std::size_t ulps_apart(double a, double b) {
  std::size_t steps = 0;
  while (a != b && steps < 100) {
    a = std::nextafter(a, b);
    ++steps;
  }
  return steps;
}

TEST(PortableMath, ExpAndLogWithinTwoUlpOfTheLibrary) {
  // These two are exact, not merely close. For exp(0) the reduction leaves r = 0 and the series
  // its first term, 1. For log(1) frexp gives 0.5 with exponent 1, which is doubled back to m = 1
  // with exponent 0, so f and the whole sum are 0.
  EXPECT_EQ(portable_exp(0), 1.0);
  EXPECT_EQ(portable_log(1), 0.0);
  // The range takes the power of two k from -58 to 58, and the uneven step places the remainders
  // all over the reduced interval.
  for (double x = -40; x <= 40; x += 0.0137)
    EXPECT_LE(ulps_apart(portable_exp(x), std::exp(x)), 2u) << x;
  // A constant ratio instead of a constant step gives each power of two about 19 samples, from
  // 1e-12 up to 1e6.
  for (double x = 1e-12; x < 1e6; x *= 1.0371)
    EXPECT_LE(ulps_apart(portable_log(x), std::log(x)), 2u) << x;
  // Around 1 the exponent part is 0 and the result is the series alone. The logarithm is close to
  // 0 there, so even a tiny absolute error would be many units in the last place.
  for (double x = 0.9; x < 1.1; x += 0.000731)
    EXPECT_LE(ulps_apart(portable_log(x), std::log(x)), 2u) << x;
  // Both arguments lie beyond the early returns at 709.8 and -745.2, so neither reaches ldexp.
  EXPECT_EQ(portable_exp(800), HUGE_VAL);
  EXPECT_EQ(portable_exp(-800), 0.0);
}

TEST(Draws, NormalsAndFactorsHaveTheirMoments) {
  constexpr std::size_t n = 1'000'000;
  RiskTerms terms{20, 12, 0.5, n, 7};
  FactorDraws draws(terms);
  // Seeded like the factors, so these are the very pairs from which `draws` makes its factors.
  NormalPairs normals(7);
  double price_sum = 0;
  double yield_sum = 0;
  double z_sum = 0;
  double z_squares = 0;
  double cross = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const DrawFactors f = draws.next();
    price_sum += f.price;
    yield_sum += f.yield;
    const NormalPairs::Pair z = normals.next();
    z_sum += z.first + z.second;
    z_squares += z.first * z.first + z.second * z.second;
    cross += z.first * z.second;
  }
  // Each bound is three standard errors of the mean it checks. For the price that is 3 x 0.2020 /
  // 1000 = 0.0006. The square of a normal has variance 2, hence the 2 under the root for the 2n
  // squares.
  const double count = n;
  // The price factor's standard deviation is sqrt(e^(sp^2) - 1), the yield's sy.
  EXPECT_NEAR(price_sum / count, 1.0, 3 * std::sqrt(std::exp(0.04) - 1) / std::sqrt(count));
  EXPECT_NEAR(yield_sum / count, 1.0, 3 * 0.12 / std::sqrt(count));
  EXPECT_NEAR(z_sum / (2 * count), 0.0, 3 / std::sqrt(2 * count));
  EXPECT_NEAR(z_squares / (2 * count), 1.0, 3 * std::sqrt(2 / (2 * count)));
  EXPECT_NEAR(cross / count, 0.0, 3 / std::sqrt(count));  // the pair's two are independent
}

TEST(Draws, TheCorrelationIsThatOfTheNormals) {
  constexpr std::size_t n = 200'000;
  for (const double rho : {-0.9, 0.0, 0.6}) {
    // With small standard deviations the factors are nearly linear in the normals.
    FactorDraws draws(RiskTerms{1, 1, rho, n, 3});
    double sp = 0, sy = 0, spp = 0, syy = 0, spy = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const DrawFactors f = draws.next();
      sp += f.price;
      sy += f.yield;
      // Multiplied in double: with a deviation of 1 percent the variance is about 0.0001 beside
      // squares near 1, so rounding the products to single precision would eat into the digits
      // that the subtraction below leaves.
      spp += double(f.price) * f.price;
      syy += double(f.yield) * f.yield;
      spy += double(f.price) * f.yield;
    }
    const double count = n;
    // Covariance as the mean of the products less the product of the means; dividing by both
    // standard deviations gives the correlation.
    const double cov = spy / count - sp / count * (sy / count);
    const double r = cov / std::sqrt((spp / count - sp / count * (sp / count)) *
                                     (syy / count - sy / count * (sy / count)));
    // The standard error of r is at most about 1 / sqrt(200000) = 0.0022, so 0.01 leaves more than
    // four of them.
    EXPECT_NEAR(r, rho, 0.01) << rho;
  }
}

TEST(Draws, TheYieldFactorStopsAtZero) {
  // A price deviation of 0 makes the exponent 0 and the price factor exactly 1. A yield deviation
  // of 200 percent makes the factor 1 + 2Z before the cut at 0.
  FactorDraws draws(RiskTerms{0, 200, 0, 1000, 1});
  std::size_t zeros = 0;
  for (int i = 0; i < 1000; ++i) {
    const DrawFactors f = draws.next();
    EXPECT_GE(f.yield, 0.0f);
    EXPECT_EQ(f.price, 1.0f);
    zeros += f.yield == 0;
  }
  // P(1 + 2Z < 0) = P(Z < -0.5) = 0.3085.
  EXPECT_GT(zeros, 250u);
  // The expected count is 308.5 with a standard deviation of sqrt(1000 x 0.3085 x 0.6915) = 14.6,
  // so both limits are about four deviations away.
  EXPECT_LT(zeros, 370u);
}

TEST(Risk, WithoutSpreadEveryDrawIsTheBaseCase) {
  const RentBidResult base = computed(worked);
  const double bid = base.max_rent_bid_per_acre;
  const LeaseTerms terms = three_leases(RiskTerms{0, 0, 0.4, 1000, 5});
  const Rents rents = rents_of(terms, worked, base);
  const RiskFigures risk = measure_risk(worked, {}, terms);

  EXPECT_NEAR(risk.bid.mean, bid, 1e-9);
  EXPECT_EQ(risk.bid.p5, bid);
  EXPECT_EQ(risk.bid.p50, bid);
  EXPECT_EQ(risk.bid.p95, bid);
  ASSERT_EQ(risk.leases.size(), 3u);
  const LeaseKind kinds[] = {LeaseKind::Fixed, LeaseKind::Flexible, LeaseKind::CropShare};
  for (std::size_t k = 0; k < 3; ++k) {
    const LeaseRisk& lease = risk.leases[k];
    const double rent = *rent_of(rents, kinds[k]);
    EXPECT_EQ(lease.lease, kinds[k]);
    // Only the fixed rent of 90 is above the bid.
    EXPECT_EQ(lease.probability_short, k == 0 ? 1.0 : 0.0) << k;
    EXPECT_EQ(lease.p5_margin, bid - rent) << k;
    EXPECT_EQ(lease.p50_margin, bid - rent) << k;
    EXPECT_NEAR(lease.mean_margin, bid - rent, 1e-9) << k;
    EXPECT_NEAR(lease.expected_shortfall, std::max(0.0, rent - bid), 1e-9) << k;
    EXPECT_EQ(lease.owner_p5_rent, rent) << k;
    EXPECT_NEAR(lease.owner_mean_rent, rent, 1e-9) << k;
    EXPECT_NEAR(lease.owner_sd_rent, 0.0, 1e-9) << k;
  }
}

// Short is a rent above the bid: a rent that equals it, to the last bit, is covered.
TEST(Risk, ARentEqualToTheBidIsNotShort) {
  const double bid = computed(worked).max_rent_bid_per_acre;
  for (const auto& [rent, short_fraction] :
       {std::pair{bid, 0.0}, {std::nextafter(bid, 1e9), 1.0}, {std::nextafter(bid, 0.0), 0.0}}) {
    LeaseTerms terms;
    terms.asking_rent = rent;
    terms.risk = RiskTerms{0, 0, 0, 50, 1};
    const RiskFigures risk = measure_risk(worked, {}, terms);
    ASSERT_EQ(risk.leases.size(), 1u);
    EXPECT_EQ(risk.leases[0].probability_short, short_fraction) << rent - bid;
    EXPECT_EQ(risk.leases[0].expected_shortfall == 0, short_fraction == 0) << rent - bid;
  }
}

// The figures worked out draw by draw with the model's own pieces: each draw's factors
// applied to the chosen crop, the rents of every lease, the values sorted and the
// ranks picked.
TEST(Risk, FiguresAreThoseOfTheDrawsByNearestRank) {
  const LeaseKind kinds[] = {LeaseKind::Fixed, LeaseKind::Flexible, LeaseKind::CropShare};
  for (const std::size_t n : {1u, 20u, 101u}) {
    const RiskTerms terms{25, 15, -0.3, n, 11};
    const LeaseTerms lease_terms = three_leases(terms);
    const std::vector<std::string> crops{"wheat"};
    const RiskFigures risk = measure_risk(worked, crops, lease_terms);

    FactorDraws draws(terms);
    std::vector<double> bids;
    std::vector<std::vector<double>> rents(3);
    for (std::size_t d = 0; d < n; ++d) {
      const DrawFactors f = draws.next();
      FarmPlan plan = worked;
      plan.crops[0].sale_price = worked.crops[0].sale_price * f.price;
      plan.crops[0].yield_per_acre = worked.crops[0].yield_per_acre * f.yield;
      const RentBidResult result = computed(plan);
      bids.push_back(result.max_rent_bid_per_acre);
      const Rents drawn = rents_of(lease_terms, plan, result);
      for (std::size_t k = 0; k < 3; ++k)
        rents[k].push_back(*rent_of(drawn, kinds[k]));
    }
    // Ranks ceil(p n / 100): for 20 draws 1, 10 and 19; for 101 draws 6, 51 and 96.
    const auto at = [n](std::size_t percent) {
      return std::max<std::size_t>((percent * n + 99) / 100, 1) - 1;
    };
    ASSERT_EQ(risk.leases.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      std::vector<double> margins;
      std::size_t short_draws = 0;
      double shortfall = 0;
      double mean = 0;
      for (std::size_t d = 0; d < n; ++d) {
        margins.push_back(bids[d] - rents[k][d]);
        short_draws += rents[k][d] > bids[d];
        shortfall += std::max(0.0, rents[k][d] - bids[d]);
        mean += rents[k][d] / n;
      }
      double squares = 0;
      for (const double rent : rents[k])
        squares += (rent - mean) * (rent - mean) / n;
      std::vector<double> sorted_rents = rents[k];
      std::sort(sorted_rents.begin(), sorted_rents.end());
      std::sort(margins.begin(), margins.end());
      const LeaseRisk& lease = risk.leases[k];
      EXPECT_EQ(lease.lease, kinds[k]);
      EXPECT_EQ(lease.p5_margin, margins[at(5)]) << n << " " << k;
      EXPECT_EQ(lease.p50_margin, margins[at(50)]) << n << " " << k;
      EXPECT_EQ(lease.owner_p5_rent, sorted_rents[at(5)]) << n << " " << k;
      EXPECT_EQ(lease.probability_short, static_cast<double>(short_draws) / n) << n << " " << k;
      EXPECT_NEAR(lease.expected_shortfall, shortfall / n, 1e-9) << n << " " << k;
      EXPECT_NEAR(lease.owner_mean_rent, mean, 1e-9) << n << " " << k;
      EXPECT_NEAR(lease.owner_sd_rent, std::sqrt(squares), 1e-9) << n << " " << k;
    }
    double bid_mean = 0;
    for (const double bid : bids)
      bid_mean += bid / n;
    std::sort(bids.begin(), bids.end());
    EXPECT_NEAR(risk.bid.mean, bid_mean, 1e-9) << n;
    EXPECT_EQ(risk.bid.p5, bids[at(5)]) << n;
    EXPECT_EQ(risk.bid.p50, bids[at(50)]) << n;
    EXPECT_EQ(risk.bid.p95, bids[at(95)]) << n;
  }
}

TEST(Risk, OneCropPriceRiskIsTheLognormalsProbability) {
  // yield_sd 0: the bid falls below the rent exactly when the price factor is below
  // the factor f at which the bid reaches it, so P = Phi((ln f + sp^2/2) / sp). The
  // break-even search puts f between two tenths of a percent.
  const FarmPlan plan = one_crop();
  const double rent = computed(plan).max_rent_bid_per_acre - 60;
  ChangedPlan changed(plan, {});
  const std::optional<double> change = break_even_change(changed, rent, true);
  ASSERT_TRUE(change);
  const double sp = 0.20;
  // The price factor exp(sp Z - sp^2/2) is below f exactly when Z < (ln f + sp^2/2) / sp. For f =
  // 1 that is Z < 0.1, a probability of 0.54.
  const auto phi_at = [sp](double f) { return normal_cdf((std::log(f) + sp * sp / 2) / sp); };
  const double low = phi_at(change_factor(*change - 0.1));
  const double high = phi_at(change_factor(*change));

  constexpr std::size_t n = 200'000;
  LeaseTerms terms;
  terms.asking_rent = rent;
  terms.risk = RiskTerms{20, 0, 0, n, 2026};
  const double p = measure_risk(plan, {}, terms).leases[0].probability_short;
  // The standard deviation of a fraction counted over n independent draws, at most sqrt(0.25 /
  // 200000) = 0.0011.
  const double sd = std::sqrt(high * (1 - high) / n);
  EXPECT_GT(low, 0.1);  // a probability far from 0 and 1
  EXPECT_LT(high, 0.9);
  EXPECT_GE(p, low - 3 * sd);
  EXPECT_LE(p, high + 3 * sd);
}

TEST(Risk, PriceAndYieldMovingTogetherRaiseTheFixedLeasesRisk) {
  // A rent below the bid: together the two spread the revenue more, against each
  // other less, so the bid falls below the rent more often with a correlation of 0.9.
  const FarmPlan plan = one_crop();
  LeaseTerms terms;
  terms.asking_rent = computed(plan).max_rent_bid_per_acre - 60;
  terms.risk = RiskTerms{20, 12, 0.9, 50'000, 1};
  const double together = measure_risk(plan, {}, terms).leases[0].probability_short;
  // The seed stays, so both runs see the same normals and the same price factors; only the yield's
  // share of the first normal changes sign. To first order the revenue's relative deviation is
  // sqrt(0.04 + 0.0144 + 0.0432) = 0.31 together and sqrt(0.04 + 0.0144 - 0.0432) = 0.11 apart.
  terms.risk->correlation = -0.9;
  const double apart = measure_risk(plan, {}, terms).leases[0].probability_short;
  EXPECT_GT(together, apart + 0.05);
}

TEST(Risk, WithoutLeasesTheBidAlone) {
  LeaseTerms terms;
  terms.risk = RiskTerms{20, 12, 0, 101, 11};
  const RiskFigures alone = measure_risk(worked, {}, terms);
  EXPECT_TRUE(alone.leases.empty());
  // The same draws as with leases: the bid's figures do not depend on them.
  const RiskFigures with = measure_risk(worked, {}, three_leases(terms.risk.value()));
  // Even the mean is equal to the last bit, because the bids are summed in the order of the draws
  // before any selection reorders them.
  EXPECT_EQ(alone.bid.mean, with.bid.mean);
  EXPECT_EQ(alone.bid.p5, with.bid.p5);
  EXPECT_EQ(alone.bid.p95, with.bid.p95);
  EXPECT_LT(alone.bid.p5, alone.bid.p50);
  EXPECT_LT(alone.bid.p50, alone.bid.p95);
}

// Compares the bid and lease figures exactly, but neither the terms nor the curves. The size check
// returns from this helper before the loop could index past the shorter list.
void expect_same(const RiskFigures& a, const RiskFigures& b) {
  EXPECT_EQ(a.bid.mean, b.bid.mean);
  EXPECT_EQ(a.bid.p5, b.bid.p5);
  EXPECT_EQ(a.bid.p50, b.bid.p50);
  EXPECT_EQ(a.bid.p95, b.bid.p95);
  ASSERT_EQ(a.leases.size(), b.leases.size());
  for (std::size_t k = 0; k < a.leases.size(); ++k) {
    EXPECT_EQ(a.leases[k].probability_short, b.leases[k].probability_short);
    EXPECT_EQ(a.leases[k].mean_margin, b.leases[k].mean_margin);
    EXPECT_EQ(a.leases[k].p5_margin, b.leases[k].p5_margin);
    EXPECT_EQ(a.leases[k].p50_margin, b.leases[k].p50_margin);
    EXPECT_EQ(a.leases[k].expected_shortfall, b.leases[k].expected_shortfall);
    EXPECT_EQ(a.leases[k].owner_mean_rent, b.leases[k].owner_mean_rent);
    EXPECT_EQ(a.leases[k].owner_sd_rent, b.leases[k].owner_sd_rent);
    EXPECT_EQ(a.leases[k].owner_p5_rent, b.leases[k].owner_p5_rent);
  }
}

// The curves are the nearest-rank percentiles at every half percent: their points 10 and
// 100 are the 5th and the 50th percentile margins; they ascend, and the last point holds
// every draw. Asking for them changes no other figure.
TEST(Risk, CurvesAreTheMarginsPercentilesAtEveryHalfPercent) {
  // With 999 draws the ranks are not whole, which tests that curve_of and percentiles round alike:
  // point 100 has rank (100 x 999 + 199) / 200 = 500 and the median (50 x 999 + 99) / 100 = 500.
  const LeaseTerms terms = three_leases(RiskTerms{30, 15, 0.2, 999, 5});
  const RiskFigures plain = measure_risk(worked, {}, terms);
  const RiskFigures with = measure_risk(worked, {}, terms, 201);
  EXPECT_TRUE(plain.curves.empty());
  ASSERT_EQ(with.leases.size(), 3u);
  ASSERT_EQ(with.curves.size(), with.leases.size());
  for (std::size_t k = 0; k < with.leases.size(); ++k) {
    const LeaseRisk& lease = with.leases[k];
    const LeaseRisk& alone = plain.leases[k];
    EXPECT_EQ(lease.p5_margin, alone.p5_margin);
    EXPECT_EQ(lease.mean_margin, alone.mean_margin);
    EXPECT_EQ(lease.owner_p5_rent, alone.owner_p5_rent);
    const std::vector<CurvePoint>& curve = with.curves[k];
    ASSERT_EQ(curve.size(), 201u);
    EXPECT_EQ(curve[10].margin, lease.p5_margin) << k;
    EXPECT_EQ(curve[100].margin, lease.p50_margin) << k;
    EXPECT_EQ(curve[10].fraction, 50.0 / 999);  // rank ceil(0.05 x 999) = 50
    EXPECT_EQ(curve.front().fraction, 1.0 / 999);
    EXPECT_EQ(curve.back().fraction, 1.0);
    for (std::size_t i = 1; i < curve.size(); ++i) {
      EXPECT_GE(curve[i].margin, curve[i - 1].margin);
      // Strict only because there are more draws than points: the rank grows by 4 or 5 from one
      // point to the next. With fewer draws neighbouring points would share a rank.
      EXPECT_GT(curve[i].fraction, curve[i - 1].fraction);
    }
    // Below the margin 0 lie the draws that fall short (none lands on 0 exactly here).
    const auto first_positive =
        std::find_if(curve.begin(), curve.end(), [](const CurvePoint& p) { return p.margin > 0; });
    // Both neighbours must exist: at begin() there is no point before, and end() cannot be read.
    if (first_positive != curve.begin() && first_positive != curve.end()) {
      EXPECT_LE((first_positive - 1)->fraction, lease.probability_short);
      EXPECT_GE(first_positive->fraction, lease.probability_short);
    }
  }
  // The fixed lease's curve sorts the bids in place, so the bid's figures have to be taken before
  // it.
  EXPECT_EQ(with.bid.p95, plain.bid.p95);
}

TEST(Risk, TheSeedFixesTheFigures) {
  const LeaseTerms terms = three_leases(RiskTerms{20, 12, -0.3, 5000, 1});
  const RiskFigures first = measure_risk(worked, {}, terms);
  expect_same(first, measure_risk(worked, {}, terms));
  // A copy, so that `terms` keeps seed 1 and the seed is all that differs.
  LeaseTerms other = terms;
  other.risk->seed = 2;
  const RiskFigures second = measure_risk(worked, {}, other);
  EXPECT_NE(first.bid.mean, second.bid.mean);
  EXPECT_NE(first.bid.p50, second.bid.p50);
  EXPECT_NE(first.leases[1].mean_margin, second.leases[1].mean_margin);
  EXPECT_NE(first.terms.seed, second.terms.seed);
}

}  // namespace
}  // namespace acrewise::whatif

namespace acrewise::whatif {
namespace {

// L L^T of an n x n factor, row-major.
std::vector<double> times_transpose(const std::vector<double>& factor, std::size_t n) {
  std::vector<double> product(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < n; ++k)
        product[i * n + j] += factor[i * n + k] * factor[j * n + k];
  return product;
}

// By hand: n 2, c 0.6: [[1, 0], [0.6, 0.8]]. n 3, c -0.5 (the least): the third pivot
// 1 - 0.25 - 0.75 is 0, so its column is 0. c 1: every row [1, 0, ...].
TEST(EquicorrelatedFactor, IsTheCholeskyFactorWithZeroColumnsAtTheBounds) {
  std::vector<double> two(4);
  equicorrelated_factor(0.6, 2, two);
  EXPECT_EQ(two[0], 1.0);
  EXPECT_EQ(two[1], 0.0);
  EXPECT_EQ(two[2], 0.6);
  EXPECT_NEAR(two[3], 0.8, 1e-15);

  std::vector<double> least(9);
  equicorrelated_factor(-0.5, 3, least);
  EXPECT_NEAR(least[4], std::sqrt(0.75), 1e-15);
  EXPECT_NEAR(least[7], -std::sqrt(0.75), 1e-15);
  EXPECT_EQ(least[8], 0.0);

  std::vector<double> one(16);
  equicorrelated_factor(1, 4, one);
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 4; ++j)
      EXPECT_EQ(one[i * 4 + j], j == 0 ? 1.0 : 0.0) << i << " " << j;

  for (const auto& [c, n] : std::vector<std::pair<double, std::size_t>>{
           {0, 3}, {0.3, 5}, {-0.2, 5}, {-0.25, 5}, {0.99, 4}, {-1, 2}, {0.7, 1}}) {
    std::vector<double> factor(n * n);
    equicorrelated_factor(c, n, factor);
    const std::vector<double> product = times_transpose(factor, n);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j)
        EXPECT_NEAR(product[i * n + j], i == j ? 1.0 : c, 1e-12) << c << " " << n;
  }
}

// Crops that move as one take one pair a draw, and each crop's factors are those of
// FactorDraws with its spreads, to the bit: the terms' for the first crop, the crop's
// own for the second.
TEST(CropDraws, CropsMovingAsOneAreFactorDrawsToTheBit) {
  const RiskTerms terms{20, 12, -0.3, 1000, 9};
  const std::vector<CropTerms> own{CropTerms{}, CropTerms{.price_sd = 35, .yield_sd = 4},
                                   CropTerms{.yield_sd = 30}};
  CropDraws crops(terms, own, 3);
  EXPECT_EQ(crops.pairs(), 1u);
  FactorDraws first(terms);
  FactorDraws second(RiskTerms{35, 4, -0.3, 1000, 9});
  FactorDraws third(RiskTerms{20, 30, -0.3, 1000, 9});
  for (int d = 0; d < 1000; ++d) {
    const std::span<const DrawFactors> f = crops.next();
    ASSERT_EQ(f.size(), 3u);
    const DrawFactors a = first.next();
    const DrawFactors b = second.next();
    const DrawFactors c = third.next();
    ASSERT_EQ(f[0].price, a.price) << d;
    ASSERT_EQ(f[0].yield, a.yield) << d;
    ASSERT_EQ(f[1].price, b.price) << d;
    ASSERT_EQ(f[1].yield, b.yield) << d;
    ASSERT_EQ(f[2].price, c.price) << d;
    ASSERT_EQ(f[2].yield, c.yield) << d;
  }
}

// The draws' correlations are the terms': between the crops' prices p, between their
// yields y, a crop's price and yield rho, a price and another crop's yield rho p. With
// spreads of 1% the factors are nearly linear in the normals.
TEST(CropDraws, TheCorrelationsAreTheTerms) {
  constexpr std::size_t n = 200'000;
  struct Case {
    double rho, p, y;
    std::size_t crops;
  };
  for (const Case& c : {Case{0.4, 0.5, 0.3, 3}, Case{0, 0, 0, 2}, Case{-0.5, 0.8, -0.2, 2},
                        Case{0, -0.5, -0.5, 3}}) {
    RiskTerms terms{1, 1, c.rho, n, 17};
    terms.price_correlation = c.p;
    terms.yield_correlation = c.y;
    ASSERT_TRUE(crop_correlation_problems(terms, c.crops).empty());
    CropDraws draws(terms, {}, c.crops);
    EXPECT_EQ(draws.pairs(), c.crops - (c.p == -0.5 && c.y == -0.5 ? 1 : 0));
    const std::size_t m = 2 * c.crops;  // the prices, then the yields
    std::vector<double> sum(m, 0.0);
    std::vector<double> cross(m * m, 0.0);
    for (std::size_t d = 0; d < n; ++d) {
      const std::span<const DrawFactors> f = draws.next();
      std::vector<double> x(m);
      for (std::size_t i = 0; i < c.crops; ++i) {
        x[i] = f[i].price;
        x[c.crops + i] = f[i].yield;
      }
      for (std::size_t i = 0; i < m; ++i) {
        sum[i] += x[i];
        for (std::size_t j = 0; j < m; ++j)
          cross[i * m + j] += x[i] * x[j];
      }
    }
    const auto covariance = [&](std::size_t i, std::size_t j) {
      return cross[i * m + j] / n - sum[i] / n * (sum[j] / n);
    };
    const auto r = [&](std::size_t i, std::size_t j) {
      return covariance(i, j) / std::sqrt(covariance(i, i) * covariance(j, j));
    };
    for (std::size_t i = 0; i < c.crops; ++i) {
      EXPECT_NEAR(r(i, c.crops + i), c.rho, 0.01) << i;
      for (std::size_t j = 0; j < c.crops; ++j) {
        if (i == j) continue;
        EXPECT_NEAR(r(i, j), c.p, 0.01) << i << " " << j;
        EXPECT_NEAR(r(c.crops + i, c.crops + j), c.y, 0.01) << i << " " << j;
        EXPECT_NEAR(r(i, c.crops + j), c.rho * c.p, 0.01) << i << " " << j;
      }
    }
  }
}

// A crop whose own spreads are 0 never moves: its draws are those of a crop the draws
// are not applied to, the other crops' draws unchanged.
TEST(Risk, ACropWithoutSpreadStandsAsAnUnchosenOne) {
  LeaseTerms still = three_leases(RiskTerms{25, 15, 0.2, 2000, 4});
  still.crops = {CropTerms{.price_sd = 0, .yield_sd = 0}};
  const std::vector<std::string> barley{"barley"};
  expect_same(measure_risk(worked, {}, still),
              measure_risk(worked, barley, three_leases(*still.risk)));
  const RiskFigures figures = measure_risk(worked, {}, still);
  ASSERT_EQ(figures.spreads.size(), 2u);
  EXPECT_EQ(figures.spreads[0].price_sd, 0);
  EXPECT_TRUE(figures.spreads[0].own);
  EXPECT_EQ(figures.spreads[1].price_sd, 25);
  EXPECT_FALSE(figures.spreads[1].own);
}

// Crops apart spread the bid less than crops that move as one: the same spreads, the
// bid's 5th and 95th percentiles nearer its median with the correlations at 0.
TEST(Risk, CropsMovingApartNarrowTheBid) {
  const LeaseTerms together = three_leases(RiskTerms{25, 15, 0, 20'000, 4});
  LeaseTerms apart = together;
  apart.risk->price_correlation = 0;
  apart.risk->yield_correlation = 0;
  const RiskFigures one = measure_risk(worked, {}, together);
  const RiskFigures two = measure_risk(worked, {}, apart);
  EXPECT_LT(two.bid.p95 - two.bid.p5, 0.9 * (one.bid.p95 - one.bid.p5));
}

// The standard error of each probability is sqrt(p (1 - p) / n) of its own p.
TEST(Risk, EachProbabilityHasItsStandardError) {
  const RiskFigures risk = measure_risk(worked, {}, three_leases(RiskTerms{25, 15, 0.2, 999, 5}));
  std::size_t between = 0;
  for (const LeaseRisk& lease : risk.leases) {
    const double p = lease.probability_short;
    EXPECT_DOUBLE_EQ(lease.probability_short_se, std::sqrt(p * (1 - p) / 999));
    between += p > 0 && p < 1;
  }
  EXPECT_GT(between, 0u);  // a probability whose error is not 0
}

}  // namespace
}  // namespace acrewise::whatif
