// libFuzzer target: any bytes as an answer file of the what-if command, with the
// properties of check_what_if; a broken property aborts with its description.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/whatif_checks.hpp"

#ifdef NDEBUG
#error "the fuzz target checks the program's assertions: build it without NDEBUG"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure =
      acrewise::fuzz::check_what_if({reinterpret_cast<const char*>(data), size});
  if (!failure.empty()) {
    std::fputs(("acrewise-whatif check failed: " + failure + "\n").c_str(), stderr);
    std::abort();
  }
  return 0;
}
