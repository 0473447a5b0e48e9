// One measure of the risk figures with the number of draws given, for callgrind:
// bench/risk.sh counts the instructions of two runs and takes their difference per draw.
//   risk_draws DRAWS                 three leases
//   risk_draws DRAWS four|insured    four leases, without or with both crops insured
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/risk_fixture.hpp"
#include "whatif/analysis/risk.hpp"

int main(int argc, char** argv) {
  const std::string_view form = argc == 3 ? argv[2] : "";
  if (argc < 2 || argc > 3 || !(form.empty() || form == "four" || form == "insured")) {
    std::fputs("usage: risk_draws DRAWS [four|insured]\n", stderr);
    return 2;
  }
  const auto draws = std::strtoull(argv[1], nullptr, 10);
  const acrewise::whatif::LeaseTerms terms =
      form.empty() ? acrewise::bench::three_leases(draws)
                   : acrewise::bench::four_leases(draws, form == "insured");
  const acrewise::whatif::RiskFigures figures =
      acrewise::whatif::measure_risk(acrewise::test_support::worked_plan(), {}, terms);
  std::printf("%llu draws: bid per acre mean %.4f, p5 %.4f; fixed lease short %.4f\n",
              static_cast<unsigned long long>(draws), figures.bid.mean, figures.bid.p5,
              figures.leases[0].probability_short);
  return 0;
}
