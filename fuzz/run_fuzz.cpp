// libFuzzer target: one whole run of the program per input, in memory, with the
// properties of check_whole_run, and the same bytes as records for check_records; a
// broken property aborts with its description.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/run_checks.hpp"

#ifdef NDEBUG
#error "the fuzz target checks the program's assertions: build it without NDEBUG"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const auto check : {acrewise::fuzz::check_whole_run, acrewise::fuzz::check_records}) {
    const std::string failure = check(input);
    if (!failure.empty()) {
      std::fputs(("acrewise run check failed: " + failure + "\n").c_str(), stderr);
      std::abort();
    }
  }
  return 0;
}
