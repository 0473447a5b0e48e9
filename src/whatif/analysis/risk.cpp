#include "whatif/analysis/risk.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>

#include "dialogue/rent_bid.hpp"
#include "whatif/analysis/changed_plan.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::FarmPlan;
using dialogue::RentBidResult;

// ln 2 in two parts: the high part has 32 significant bits, so k x ln2_hi is exact for
// every k that a finite result needs.
constexpr double ln2_hi = 6.93147180369123816490e-01;
constexpr double ln2_lo = 1.90821492927058770002e-10;
constexpr double inv_ln2 = 1.44269504088896338700e+00;

// 1/n! for n = 0 .. 13: the Taylor series of e^r to within 1e-17 for |r| <= ln2/2.
constexpr std::array<double, 14> inverse_factorials = [] {
  std::array<double, 14> values{};
  double factorial = 1;
  for (std::size_t n = 0; n < values.size(); ++n) {
    if (n > 0) factorial *= static_cast<double>(n);
    values[n] = 1 / factorial;  // every n! up to 13! is exact in double
  }
  return values;
}();

// 1/(2k + 1) for k = 1 .. 11: atanh f = f (1 + f^2/3 + f^4/5 + ...) to within 1e-17
// for |f| <= 3 - 2 sqrt(2).
constexpr std::array<double, 11> inverse_odds = [] {
  std::array<double, 11> values{};
  for (std::size_t k = 0; k < values.size(); ++k)
    values[k] = 1 / static_cast<double>(2 * k + 3);
  return values;
}();

// The nearest-rank index among n sorted values of percentile p (a whole percent).
std::size_t rank_index(std::uint64_t percent, std::size_t n) {
  const std::uint64_t rank = (percent * n + 99) / 100;
  return static_cast<std::size_t>(std::max<std::uint64_t>(rank, 1) - 1);
}

// The values at the nearest ranks of `percents` (ascending) in `values`, which is
// reordered: each selection narrows the range of the next.
template <std::size_t N>
std::array<double, N> percentiles(std::span<double> values,
                                  const std::array<std::uint64_t, N>& percents) {
  std::array<double, N> found{};
  const std::size_t middle = N / 2;
  const std::size_t at_middle = rank_index(percents[middle], values.size());
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at_middle),
                   values.end());
  found[middle] = values[at_middle];
  // Below the middle rank everything is at most the middle value, above it at least.
  for (std::size_t i = 0; i < N; ++i) {
    if (i == middle) continue;
    const std::size_t at = rank_index(percents[i], values.size());
    if (at == at_middle) {
      found[i] = found[middle];
      continue;
    }
    const auto first = values.begin() + static_cast<std::ptrdiff_t>(i < middle ? 0 : at_middle + 1);
    const auto last =
        i < middle ? values.begin() + static_cast<std::ptrdiff_t>(at_middle) : values.end();
    std::nth_element(first, values.begin() + static_cast<std::ptrdiff_t>(at), last);
    found[i] = values[at];
  }
  return found;
}

// `count` points of the distribution of `values`, sorted here, less `less`: the point
// i of count is the percentile 100 i/(count - 1) by the nearest rank.
std::vector<CurvePoint> curve_of(std::span<double> values, double less, std::size_t count) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  std::vector<CurvePoint> curve;
  curve.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t rank =
        count == 1 ? n : std::max<std::size_t>(1, (i * n + count - 2) / (count - 1));
    curve.push_back({values[rank - 1] - less, static_cast<double>(rank) / static_cast<double>(n)});
  }
  return curve;
}

// The factors of normals zp and zy for spreads sp and sy (fractions, not percent).
DrawFactors factors_of(double sp, double sy, double zp, double zy) {
  const double price = portable_exp(sp * zp - sp * sp / 2);
  const double yield = std::max(0.0, 1 + sy * zy);
  return {static_cast<float>(price), static_cast<float>(yield)};
}

// The command line takes any asking rent, a negative one too; the fixed rent is only
// subtracted, so any finite one will do.
[[maybe_unused]] LeaseTerms without_asking_rent(LeaseTerms terms) {
  terms.asking_rent.reset();
  return terms;
}

double mean_of(std::span<const double> values) {
  double sum = 0;
  for (const double value : values)
    sum += value;
  return sum / static_cast<double>(values.size());
}

// Some of the leases, in the table's order: a list that allocates nothing.
class LeaseList {
 public:
  void push_back(const Lease* lease) { leases_[size_++] = lease; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Lease* operator[](std::size_t k) const { return leases_[k]; }

 private:
  std::array<const Lease*, lease_kind_count> leases_{};
  std::size_t size_ = 0;
};

// The sums of one lease over the draws, its rent at draw d rent_at(d), its margins
// written to `margins` when given.
template <class RentAt>
LeaseRisk summed(LeaseKind kind, std::span<const double> bids, RentAt rent_at,
                 std::span<double> margins) {
  LeaseRisk risk;
  risk.lease = kind;
  std::size_t short_draws = 0;
  double margin_sum = 0;
  double shortfall_sum = 0;
  for (std::size_t d = 0; d < bids.size(); ++d) {
    const double rent = rent_at(d);
    const double margin = bids[d] - rent;
    if (!margins.empty()) margins[d] = margin;
    margin_sum += margin;
    if (rent > bids[d]) {
      ++short_draws;
      shortfall_sum += rent - bids[d];
    }
  }
  const auto count = static_cast<double>(bids.size());
  risk.probability_short = static_cast<double>(short_draws) / count;
  const double p = risk.probability_short;
  risk.probability_short_se = std::sqrt(p * (1 - p) / count);
  risk.mean_margin = margin_sum / count;
  risk.expected_shortfall = shortfall_sum / count;
  return risk;
}

// A constant rent's figures but its margin's percentiles, which are the bid's less it.
LeaseRisk constant_risk(const Lease& lease, double rent, std::span<const double> bids) {
  LeaseRisk risk = summed(lease.kind, bids, [rent](std::size_t) { return rent; }, {});
  risk.owner_mean_rent = rent;
  risk.owner_p5_rent = rent;
  return risk;
}

// A drawn lease's figures from its rent at each draw (`rent`, reordered here); its
// margins are left in `scratch`, sorted for a curve when asked.
LeaseRisk drawn_risk(LeaseKind kind, std::span<const double> bids, std::span<double> rent,
                     std::span<double> scratch) {
  LeaseRisk risk = summed(
      kind, bids, [rent](std::size_t d) { return rent[d]; }, scratch);
  risk.owner_mean_rent = mean_of(rent);
  double squares = 0;
  for (const double value : rent)
    squares += (value - risk.owner_mean_rent) * (value - risk.owner_mean_rent);
  risk.owner_sd_rent = std::sqrt(squares / static_cast<double>(rent.size()));
  const auto margins = percentiles(scratch, std::array<std::uint64_t, 2>{5, 50});
  risk.p5_margin = margins[0];
  risk.p50_margin = margins[1];
  // The rents are not needed in the draws' order any more.
  risk.owner_p5_rent = percentiles(rent, std::array<std::uint64_t, 1>{5})[0];
  return risk;
}

}  // namespace

double portable_exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.8) return std::numeric_limits<double>::infinity();
  if (x < -745.2) return 0;
  const double k = std::floor(x * inv_ln2 + 0.5);
  const double r = (x - k * ln2_hi) - k * ln2_lo;
  double sum = inverse_factorials.back();
  for (std::size_t n = inverse_factorials.size() - 1; n-- > 0;)
    sum = sum * r + inverse_factorials[n];
  return std::ldexp(sum, static_cast<int>(k));
}

double portable_log(double x) {
  assert(x > 0 && std::isfinite(x));
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // exact: m in [0.5, 1)
  if (m < 0.70710678118654752440) {
    m *= 2;
    --exponent;
  }
  const double f = (m - 1) / (m + 1);
  const double s = f * f;
  double series = inverse_odds.back();
  for (std::size_t k = inverse_odds.size() - 1; k-- > 0;)
    series = series * s + inverse_odds[k];
  const double log_m = 2 * f + 2 * f * (s * series);
  const double e = exponent;
  return e * ln2_hi + (e * ln2_lo + log_m);
}

NormalPairs::Pair NormalPairs::next() {
  constexpr double unit = 0x1p-53;
  for (;;) {
    const double v1 = 2 * (static_cast<double>(engine_() >> 11) * unit) - 1;
    const double v2 = 2 * (static_cast<double>(engine_() >> 11) * unit) - 1;
    const double s = v1 * v1 + v2 * v2;
    if (s >= 1 || s == 0) continue;
    const double m = std::sqrt(-2 * portable_log(s) / s);
    return {v1 * m, v2 * m};
  }
}

FactorDraws::FactorDraws(const RiskTerms& terms)
    : normals_(terms.seed),
      price_sd_(terms.price_sd / 100),
      yield_sd_(terms.yield_sd / 100),
      correlation_(terms.correlation),
      independent_part_(std::sqrt(1 - terms.correlation * terms.correlation)) {}

DrawFactors FactorDraws::next() {
  const NormalPairs::Pair z = normals_.next();
  const double z2 = correlation_ * z.first + independent_part_ * z.second;
  return factors_of(price_sd_, yield_sd_, z.first, z2);
}

void equicorrelated_factor(double c, std::size_t n, std::span<double> factor) {
  assert(factor.size() >= n * n);
  constexpr double tolerance = 1e-12;
  std::fill(factor.begin(), factor.begin() + static_cast<std::ptrdiff_t>(n * n), 0.0);
  const auto at = [&](std::size_t i, std::size_t j) -> double& { return factor[i * n + j]; };
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      double sum = i == j ? 1 : c;
      for (std::size_t k = 0; k < j; ++k)
        sum -= at(i, k) * at(j, k);
      if (i == j) {
        at(i, i) = sum > tolerance ? std::sqrt(sum) : 0;
      } else {
        at(i, j) = at(j, j) > 0 ? sum / at(j, j) : 0;
      }
    }
  }
}

CropDraws::CropDraws(const RiskTerms& terms, std::span<const CropTerms> crop_terms,
                     std::size_t crops)
    : normals_(terms.seed),
      crops_(crops),
      correlation_(terms.correlation),
      independent_part_(std::sqrt(1 - terms.correlation * terms.correlation)) {
  assert(crops <= most);
  for (std::size_t i = 0; i < crops; ++i) {
    const CropTerms own = i < crop_terms.size() ? crop_terms[i] : CropTerms{};
    price_sd_[i] = own.price_sd.value_or(terms.price_sd) / 100;
    yield_sd_[i] = own.yield_sd.value_or(terms.yield_sd) / 100;
  }
  // With rho^2 = 1 the own parts count for nothing; any e will do.
  const double rho2 = terms.correlation * terms.correlation;
  const double e =
      rho2 == 1
          ? 1
          : std::clamp((terms.yield_correlation - rho2 * terms.price_correlation) / (1 - rho2),
                       crops > 2 ? -1 / static_cast<double>(crops - 1) : -1.0, 1.0);
  equicorrelated_factor(terms.price_correlation, crops, price_factor_);
  equicorrelated_factor(e, crops, own_factor_);
  for (std::size_t j = 0; j < crops; ++j)
    for (std::size_t i = j; i < crops; ++i)
      if (price_factor_[i * crops + j] != 0 || own_factor_[i * crops + j] != 0) pairs_ = j + 1;
}

std::span<const DrawFactors> CropDraws::next() {
  for (std::size_t k = 0; k < pairs_; ++k) {
    const NormalPairs::Pair z = normals_.next();
    w_[k] = z.first;
    v_[k] = z.second;
  }
  for (std::size_t i = 0; i < crops_; ++i) {
    // Row i of each factor, over the columns drawn: the first product alone, so that a
    // crop of one column takes W_1 and V_1 themselves.
    const double* price_row = &price_factor_[i * crops_];
    const double* own_row = &own_factor_[i * crops_];
    const std::size_t columns = std::min(i + 1, pairs_);
    double zp = price_row[0] * w_[0];
    double own = own_row[0] * v_[0];
    for (std::size_t j = 1; j < columns; ++j) {
      zp += price_row[j] * w_[j];
      own += own_row[j] * v_[j];
    }
    const double zy = correlation_ * zp + independent_part_ * own;
    factors_[i] = factors_of(price_sd_[i], yield_sd_[i], zp, zy);
  }
  return {factors_.data(), crops_};
}

RiskFigures measure_risk(const FarmPlan& plan, std::span<const std::string> crops,
                         const LeaseTerms& terms, std::size_t curve_points) {
  const auto crop_count = static_cast<std::size_t>(plan.crop_count);
  assert(terms.risk && term_problems(without_asking_rent(terms), crop_count).empty());
  RiskFigures figures;
  figures.terms = *terms.risk;
  figures.plan_crops = crop_count;
  for (std::size_t i = 0; i < crop_count; ++i) {
    if (!crop_chosen(plan.crops[i], crops)) continue;
    const CropTerms own = i < terms.crops.size() ? terms.crops[i] : CropTerms{};
    figures.spreads.push_back({i, own.price_sd.value_or(figures.terms.price_sd),
                               own.yield_sd.value_or(figures.terms.yield_sd),
                               own.price_sd || own.yield_sd});
  }
  const auto n = static_cast<std::size_t>(terms.risk->draws);

  // The leases the terms give, found from the rents at the plan as it is. A constant
  // rent is the same at every draw: it takes no column, and its margins' percentiles
  // are the bid's less the rent (x - rent never falls as x rises, in double too).
  RentBidResult result;
  dialogue::compute_rent_bid(plan, result);
  const Rents base = rents_of(terms, plan, result);
  LeaseList given;
  LeaseList drawn;
  for (const Lease& lease : lease_table) {
    if (!lease.rent(base)) continue;
    given.push_back(&lease);
    if (!lease.constant) drawn.push_back(&lease);
  }

  // Columns of n: the bid, each drawn lease's rent, then room for one figure's selection.
  std::vector<double> buffer((drawn.size() + (drawn.empty() ? 1 : 2)) * n);
  const std::span<double> bids(buffer.data(), n);
  const auto column = [&](std::size_t k) {
    return std::span<double>(buffer.data() + (k + 1) * n, n);
  };
  ChangedPlan changed(plan, crops);
  CropDraws draws(*terms.risk, terms.crops, crop_count);
  for (std::size_t d = 0; d < n; ++d) {
    const FarmPlan& at = changed.with_crop_factors(draws.next());
    dialogue::compute_rent_bid(at, result);
    const Rents rents = rents_of(terms, at, result);
    bids[d] = result.max_rent_bid_per_acre;
    for (std::size_t k = 0; k < drawn.size(); ++k)
      column(k)[d] = *drawn[k]->rent(rents);
  }

  // In the table's order; the constant rents' percentiles wait for the bid's.
  figures.leases.reserve(given.size());
  if (curve_points > 0) figures.curves.resize(given.size());
  const std::span<double> scratch(buffer.data() + (drawn.size() + 1) * n, drawn.empty() ? 0 : n);
  for (std::size_t g = 0, k = 0; g < given.size(); ++g) {
    if (given[g]->constant) {
      figures.leases.push_back(constant_risk(*given[g], *given[g]->rent(base), bids));
    } else {
      figures.leases.push_back(drawn_risk(given[g]->kind, bids, column(k++), scratch));
      if (curve_points > 0) figures.curves[g] = curve_of(scratch, 0, curve_points);
    }
  }

  figures.bid.mean = mean_of(bids);
  const auto bid = percentiles(bids, std::array<std::uint64_t, 3>{5, 50, 95});
  figures.bid.p5 = bid[0];
  figures.bid.p50 = bid[1];
  figures.bid.p95 = bid[2];
  for (std::size_t g = 0; g < given.size(); ++g) {
    if (!given[g]->constant) continue;
    LeaseRisk& risk = figures.leases[g];
    risk.p5_margin = figures.bid.p5 - risk.owner_mean_rent;
    risk.p50_margin = figures.bid.p50 - risk.owner_mean_rent;
    if (curve_points > 0) figures.curves[g] = curve_of(bids, risk.owner_mean_rent, curve_points);
  }
  return figures;
}

}  // namespace acrewise::whatif
