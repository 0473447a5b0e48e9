// libFuzzer target: one whole run of the program per input, in memory, with the
// properties of check_whole_run; a broken property aborts with its description.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/run_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure =
      acrewise::fuzz::check_whole_run({reinterpret_cast<const char*>(data), size});
  if (!failure.empty()) {
    std::fputs(("acrewise run check failed: " + failure + "\n").c_str(), stderr);
    std::abort();
  }
  return 0;
}
