// The risk figures of a two-crop tract under three leases, by the number of draws: the
// draws, the figures' passes over them and the selections of their percentiles.
#include <benchmark/benchmark.h>

#include "bench/risk_fixture.hpp"
#include "whatif/analysis/risk.hpp"

namespace {

using namespace acrewise;

void BM_Risk(benchmark::State& state) {
  const dialogue::FarmPlan plan = test_support::worked_plan();
  const whatif::LeaseTerms terms = bench::three_leases(static_cast<std::uint64_t>(state.range(0)));
  for (auto _ : state) {
    const whatif::RiskFigures figures = whatif::measure_risk(plan, {}, terms);
    benchmark::DoNotOptimize(figures.bid.mean);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Risk)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
