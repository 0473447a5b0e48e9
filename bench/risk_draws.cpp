// One measure of the risk figures with the number of draws given, for callgrind:
// bench/risk.sh counts the instructions of two runs and takes their difference per draw.
//   risk_draws DRAWS
#include <cstdio>
#include <cstdlib>

#include "bench/risk_fixture.hpp"
#include "whatif/analysis/risk.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: risk_draws DRAWS\n", stderr);
    return 2;
  }
  const auto draws = std::strtoull(argv[1], nullptr, 10);
  const acrewise::whatif::RiskFigures figures = acrewise::whatif::measure_risk(
      acrewise::test_support::worked_plan(), {}, acrewise::bench::three_leases(draws));
  std::printf("%llu draws: bid per acre mean %.4f, p5 %.4f; fixed lease short %.4f\n",
              static_cast<unsigned long long>(draws), figures.bid.mean, figures.bid.p5,
              figures.leases[0].probability_short);
  return 0;
}
