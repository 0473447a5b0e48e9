// Micro and whole-run benchmarks of the console engine, the readers and the dialogue,
// all in memory: the format engine on the long report, F editing, the crop-line reader
// and a whole run of the worked example with many RUN LONG / LIST cycles.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "answers/ask_values.hpp"
#include "console/console.hpp"
#include "console/editing.hpp"
#include "console/memory_device.hpp"
#include "dialogue/report_texts.hpp"
#include "dialogue/run_dialogue.hpp"
#include "tests/support/test_support.hpp"

namespace {

using namespace acrewise;
using dialogue::fmt_long_costs;
using dialogue::fmt_long_returns;

using test_support::lines;

std::string run_input(int cycles) {
  std::string input = lines({"N", "160", "10", "100 30 3.50 40 WHEAT", "50 50 2.00 35 BARLEY",
                             "STOP", "32", "45 10", "Y", "5000", "20 5", "12"});
  const std::string cycle = lines({"RUN", "LONG", "LIST", ""});
  for (int i = 0; i < cycles; ++i)
    input += cycle;
  return input;
}

// The figures of the worked example's long report.
void BM_LongReport(benchmark::State& state) {
  console::MemoryConsole screen;
  screen.device.discard_output();
  console::Console& console = screen.console;
  const double returns[4] = {15500.0, 9217.5, 720.0, 25437.5};
  const double costs[10] = {5750.0, 100.0,  100.0,   357.0,   6307.0,
                            900.0,  4432.5, 11639.5, 13798.0, 86.2375};
  for (auto _ : state) {
    write_format(console, fmt_long_returns, returns[0], returns[1], returns[2], returns[3]);
    write_format(console, fmt_long_costs, costs[0], costs[1], costs[2], costs[3], costs[4],
                 costs[5], costs[6], costs[7], costs[8], costs[9]);
  }
  state.SetItemsProcessed(state.iterations() * 14);
}
BENCHMARK(BM_LongReport);

// One F field; the argument picks a value of the worked example or an awkward one.
template <bool Single>
void BM_EditReal(benchmark::State& state) {
  constexpr double values[] = {13798.0,    86.2375,   2.675, 0.009999999776482582,
                               9999999.99, 123456.789};
  const double value = values[state.range(0)];
  char field[16];
  for (auto _ : state) {
    double v = Single ? static_cast<double>(static_cast<float>(value)) : value;
    benchmark::DoNotOptimize(&v);  // through a pointer: the register form mangles doubles
    console::edit_real(v, Single, 10, 2, field);
    benchmark::DoNotOptimize(field);
  }
}
BENCHMARK(BM_EditReal<true>)->Name("BM_EditRealSingle")->DenseRange(0, 5);
BENCHMARK(BM_EditReal<false>)->Name("BM_EditRealDouble")->DenseRange(0, 5);

// The crop line: prompt, read, four numbers, the name, the limits.
void BM_AskValuesCropLine(benchmark::State& state) {
  constexpr int count = 4096;
  std::string input;
  for (int i = 0; i < count; ++i)
    input += "100 30 3.50 40 WHEAT\n";
  constexpr float lower[4] = {1, 0, 0, 1};
  constexpr float upper[4] = {10000, 10000, 999, 1000};
  std::array<float, 4> values{};
  std::array<char, 20> name{};
  while (state.KeepRunningBatch(count)) {
    state.PauseTiming();
    console::MemoryConsole screen(input);
    screen.device.discard_output();
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      const answers::ReplyCode reply =
          answers::ask_values(screen.console, 4, lower, values, upper, 20, name, 11);
      benchmark::DoNotOptimize(reply);
      benchmark::DoNotOptimize(values);
    }
  }
}
BENCHMARK(BM_AskValuesCropLine);

// The worked example, then state.range(0) cycles of RUN LONG, LIST and its pause.
void BM_WholeRun(benchmark::State& state) {
  const std::string input = run_input(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    console::MemoryConsole screen(input);
    screen.device.discard_output();
    state.ResumeTiming();
    const dialogue::RunEnd end = dialogue::run_dialogue(screen.console);
    benchmark::DoNotOptimize(end);
  }
  const std::size_t bytes = test_support::run_whole(input).output.size();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WholeRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
