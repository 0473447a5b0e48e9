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
  const double price = portable_exp(price_sd_ * z.first - price_sd_ * price_sd_ / 2);
  const double yield = std::max(0.0, 1 + yield_sd_ * z2);
  return {static_cast<float>(price), static_cast<float>(yield)};
}

RiskFigures measure_risk(const FarmPlan& plan, std::span<const std::string> crops,
                         const LeaseTerms& terms, std::size_t curve_points) {
  assert(terms.risk && term_problems(without_asking_rent(terms)).empty());
  RiskFigures figures;
  figures.terms = *terms.risk;
  const auto n = static_cast<std::size_t>(terms.risk->draws);

  // The leases the terms give, found from the rents at the plan as it is. The fixed
  // rent is the same at every draw: it takes no column, and its margins' percentiles
  // are the bid's less the rent (x - rent never falls as x rises, in double too).
  RentBidResult result;
  dialogue::compute_rent_bid(plan, result);
  const Rents base = rents_of(terms, result, plan.total_acres);
  std::array<LeaseKind, lease_kind_count> drawn{};  // the leases whose rent is drawn
  std::size_t drawn_count = 0;
  for (const LeaseKind kind : {LeaseKind::Flexible, LeaseKind::ShareOfGross, LeaseKind::CropShare})
    if (rent_of(base, kind)) drawn[drawn_count++] = kind;

  // Columns of n: the bid, each drawn lease's rent, then room for one figure's selection.
  std::vector<double> buffer((drawn_count + (drawn_count > 0 ? 2 : 1)) * n);
  const std::span<double> bids(buffer.data(), n);
  auto rents_column = [&](std::size_t lease) {
    return std::span<double>(buffer.data() + (lease + 1) * n, n);
  };

  ChangedPlan changed(plan, crops);
  FactorDraws draws(*terms.risk);
  for (std::size_t d = 0; d < n; ++d) {
    const DrawFactors factors = draws.next();
    dialogue::compute_rent_bid(changed.with_factors(factors.price, factors.yield), result);
    const Rents rents = rents_of(terms, result, plan.total_acres);
    bids[d] = result.max_rent_bid_per_acre;
    for (std::size_t k = 0; k < drawn_count; ++k)
      rents_column(k)[d] = *rent_of(rents, drawn[k]);
  }

  const double count = static_cast<double>(n);
  // The sums of one lease over the draws, its margins written to `margins` when given.
  auto summed = [&](LeaseKind kind, auto rent_at, std::span<double> margins) {
    LeaseRisk risk;
    risk.lease = kind;
    std::size_t short_draws = 0;
    double margin_sum = 0;
    double shortfall_sum = 0;
    for (std::size_t d = 0; d < n; ++d) {
      const double rent = rent_at(d);
      const double margin = bids[d] - rent;
      if (!margins.empty()) margins[d] = margin;
      margin_sum += margin;
      if (rent > bids[d]) {
        ++short_draws;
        shortfall_sum += rent - bids[d];
      }
    }
    risk.probability_short = static_cast<double>(short_draws) / count;
    risk.mean_margin = margin_sum / count;
    risk.expected_shortfall = shortfall_sum / count;
    return risk;
  };

  std::optional<LeaseRisk> fixed;
  if (base.fixed) {
    const double rent = *base.fixed;
    fixed = summed(LeaseKind::Fixed, [rent](std::size_t) { return rent; }, {});
    fixed->owner_mean_rent = rent;
    fixed->owner_p5_rent = rent;
  }
  figures.leases.reserve(lease_kind_count);
  if (drawn_count > 0) {
    const std::span<double> scratch(buffer.data() + (drawn_count + 1) * n, n);
    for (std::size_t k = 0; k < drawn_count; ++k) {
      const std::span<double> rent = rents_column(k);
      LeaseRisk risk = summed(
          drawn[k], [rent](std::size_t d) { return rent[d]; }, scratch);
      risk.owner_mean_rent = mean_of(rent);
      double squares = 0;
      for (const double value : rent)
        squares += (value - risk.owner_mean_rent) * (value - risk.owner_mean_rent);
      risk.owner_sd_rent = std::sqrt(squares / count);
      const auto margins = percentiles(scratch, std::array<std::uint64_t, 2>{5, 50});
      risk.p5_margin = margins[0];
      risk.p50_margin = margins[1];
      // The rents are not needed in the draws' order any more.
      risk.owner_p5_rent = percentiles(rent, std::array<std::uint64_t, 1>{5})[0];
      figures.leases.push_back(risk);
      if (curve_points > 0) figures.curves.push_back(curve_of(scratch, 0, curve_points));
    }
  }

  figures.bid.mean = mean_of(bids);
  const auto bid = percentiles(bids, std::array<std::uint64_t, 3>{5, 50, 95});
  figures.bid.p5 = bid[0];
  figures.bid.p50 = bid[1];
  figures.bid.p95 = bid[2];
  if (fixed) {
    fixed->p5_margin = figures.bid.p5 - fixed->owner_mean_rent;
    fixed->p50_margin = figures.bid.p50 - fixed->owner_mean_rent;
    figures.leases.insert(figures.leases.begin(), *fixed);  // first, in LeaseKind order
    if (curve_points > 0)
      figures.curves.insert(figures.curves.begin(),
                            curve_of(bids, fixed->owner_mean_rent, curve_points));
  }
  return figures;
}

}  // namespace acrewise::whatif
