#pragma once
// How likely each lease is to cost the tenant more than the tract can pay: draws of a
// price factor and a yield factor applied to the chosen crops as a grid cell's factors
// are, the bid and every rent at each draw, and the figures over the draws. The draws
// are the same for the same terms and seed on every platform: the engine's sequence is
// fixed by the C++ standard, and the normals, exp and log are computed here with
// correctly rounded operations only (+, -, *, /, sqrt), never by the C library.

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "dialogue/farm_plan.hpp"
#include "whatif/analysis/lease_kinds.hpp"
#include "whatif/analysis/leases.hpp"

namespace acrewise::whatif {

// e^x and the natural logarithm in double from basic operations alone (a reduction by
// ln 2 and a fixed series, each step rounded as IEEE 754 says), to a unit or two in the
// last place: the same bits wherever the program runs, as the C libraries' are not. REQUIRES for
// portable_log: x > 0 and finite.
double portable_exp(double x);
double portable_log(double x);

// Pairs of independent standard normals by Marsaglia's polar method over
// std::mt19937_64 seeded with `seed`. Each uniform is the engine's next output x as
// (x >> 11) x 2^-53, in [0, 1); v = 2u - 1 for two of them, until 0 < s = v1^2 + v2^2 < 1;
// the pair is v1 m and v2 m with m = sqrt(-2 ln s / s).
class NormalPairs {
 public:
  explicit NormalPairs(std::uint64_t seed) : engine_(seed) {}
  struct Pair {
    double first = 0;
    double second = 0;
  };
  Pair next();

 private:
  std::mt19937_64 engine_;
};

// The factors of one draw, each rounded to single precision as a grid cell's are.
struct DrawFactors {
  float price = 1;
  float yield = 1;
};

// The draws of the model: from each normal pair (Z1, Z3), Z2 = rho Z1 + sqrt(1 - rho^2) Z3,
// the price factor exp(sp Z1 - sp^2/2) (lognormal with mean 1) and the yield factor
// max(0, 1 + sy Z2), sp and sy the standard deviations over 100.
// REQUIRES: term_problems found nothing in the terms.
class FactorDraws {
 public:
  explicit FactorDraws(const RiskTerms& terms);
  DrawFactors next();

 private:
  NormalPairs normals_;
  double price_sd_;
  double yield_sd_;
  double correlation_;
  double independent_part_;  // sqrt(1 - rho^2)
};

struct BidRisk {
  double mean = 0;
  double p5 = 0;
  double p50 = 0;
  double p95 = 0;
};

// One lease over the draws, per acre. probability_short is the fraction of the draws
// whose rent is above the bid; expected_shortfall the mean of max(0, rent - bid); the
// owner's standard deviation is that of the draws' rents (divided by the number of
// draws, not one less).
struct LeaseRisk {
  LeaseKind lease = LeaseKind::Fixed;
  double probability_short = 0;
  double mean_margin = 0;
  double p5_margin = 0;
  double p50_margin = 0;
  double expected_shortfall = 0;
  double owner_mean_rent = 0;
  double owner_sd_rent = 0;
  double owner_p5_rent = 0;
};

// A point of a lease's margin distribution: the margin of rank r among the n draws
// sorted, and r/n, the fraction of the draws whose margin is at most it.
struct CurvePoint {
  double margin = 0;
  double fraction = 0;
};

// Percentiles by the nearest rank: the value of rank ceil(p/100 x n), at least 1, among
// the n draws sorted. Sums run in the order of the draws.
struct RiskFigures {
  RiskTerms terms;
  BidRisk bid;
  std::vector<LeaseRisk> leases;  // each lease the terms give, in LeaseKind order
  // Where asked, each lease's cumulative distribution of the margin, beside `leases`:
  // point i of m is the percentile 100 i/(m - 1) by the nearest rank, so both members
  // ascend, the first is the least margin and the last the greatest, with fraction 1.
  std::vector<std::vector<CurvePoint>> curves;
};

// The risk figures of the plan under `terms`, the factors applied to the crops that
// `crops` chooses (every crop when empty). One buffer of 8 x (n + 2) bytes per draw,
// n the leases whose rent the draws move (8 bytes with none), is allocated for the
// run: 400 MB for 10,000,000 draws of three such leases. Nothing is allocated per draw.
// With `curve_points` (at least 2) each lease's margins are sorted once more for its
// curve of that many points.
// REQUIRES: terms.risk; term_problems found nothing in `terms`, the asking rent aside
// (any finite one); no acres, yield or price of the plan is negative.
RiskFigures measure_risk(const dialogue::FarmPlan& plan, std::span<const std::string> crops,
                         const LeaseTerms& terms, std::size_t curve_points = 0);

}  // namespace acrewise::whatif
