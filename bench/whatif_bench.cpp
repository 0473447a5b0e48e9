// The companion's work per answer file, in memory: the replay of the worked example
// through the dialogue, the analysis of its plan (the default grid of 49 cells, an
// asking rent with its two break-even searches, a cushion), and the CSV of a compare
// row; then all of it for one file, as acrewise-whatif --compare does it. Beside it the
// same plan as a tract file (what --to-tract writes of it): its reading alone, then
// all of it, so that the two kinds of file are timed side by side.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "dialogue/replay.hpp"
#include "tests/support/test_support.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/inputs/tract_file.hpp"
#include "whatif/inputs/tract_text.hpp"
#include "whatif/writers/output.hpp"

namespace {

using namespace acrewise;

const std::string worked =
    test_support::lines({"N", "160", "10", "100 30 3.50 40 WHEAT", "50 50 2.00 35 BARLEY", "STOP",
                         "32", "45 10", "Y", "5000", "20 5", "12", "RUN", "SHORT", "STOP"});

whatif::WhatIf questions() {
  whatif::WhatIf what_if;
  what_if.leases.asking_rent = 80;
  what_if.cushion_percent = 10;
  return what_if;
}

void BM_Replay(benchmark::State& state) {
  dialogue::Replayer replayer;
  for (auto _ : state)
    benchmark::DoNotOptimize(replayer.run(worked).result.max_rent_bid);
}
BENCHMARK(BM_Replay);

void BM_Analyse(benchmark::State& state) {
  dialogue::Replayer replayer;
  const dialogue::Replay replay = replayer.run(worked);
  const whatif::WhatIf what_if = questions();
  for (auto _ : state) {
    const whatif::TractAnalysis tract =
        whatif::analyse_tract("worked.txt", replay.plan, replay.result, what_if);
    benchmark::DoNotOptimize(tract.grid.cells.data());
  }
}
BENCHMARK(BM_Analyse);

void BM_ReplayAnalyseAndWriteCompareRow(benchmark::State& state) {
  dialogue::Replayer replayer;
  const whatif::WhatIf what_if = questions();
  const whatif::OutputShape shape{whatif::Layout::Compare, true, true};
  std::vector<whatif::TractAnalysis> tracts(1);
  std::string out;
  for (auto _ : state) {
    const dialogue::Replay& replay = replayer.run(worked);
    tracts[0] = whatif::analyse_tract("worked.txt", replay.plan, replay.result, what_if);
    out.clear();
    whatif::write_csv(tracts, shape, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReplayAnalyseAndWriteCompareRow);

// The worked example's plan as --to-tract writes it.
std::string worked_tract() {
  dialogue::Replayer replayer;
  whatif::inputs::Tract tract;
  tract.name = "worked";
  tract.plan = replayer.run(worked).plan;
  return whatif::inputs::tract_text(tract).text;
}

void BM_ReadTract(benchmark::State& state) {
  const std::string bytes = worked_tract();
  for (auto _ : state)
    benchmark::DoNotOptimize(whatif::inputs::read_tract("worked.toml", bytes).tract->plan);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadTract);

void BM_ReadTractAnalyseAndWriteCompareRow(benchmark::State& state) {
  const std::string bytes = worked_tract();
  const whatif::WhatIf what_if = questions();
  const whatif::OutputShape shape{whatif::Layout::Compare, true, true};
  std::vector<whatif::TractAnalysis> tracts(1);
  std::string out;
  for (auto _ : state) {
    const whatif::inputs::TractReading reading = whatif::inputs::read_tract("worked.toml", bytes);
    dialogue::RentBidResult result;
    dialogue::compute_rent_bid(reading.tract->plan, result);
    tracts[0] = whatif::analyse_tract("worked.toml", reading.tract->plan, result, what_if,
                                      reading.tract->terms);
    out.clear();
    whatif::write_csv(tracts, shape, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadTractAnalyseAndWriteCompareRow);

}  // namespace
