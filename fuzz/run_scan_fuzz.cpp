// libFuzzer target: any bytes through the tract scanner, held to toml++ (check_scan);
// a broken property aborts with its description.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/tract_checks.hpp"

#ifdef NDEBUG
#error "the fuzz target checks the program's assertions: build it without NDEBUG"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure =
      acrewise::fuzz::check_scan({reinterpret_cast<const char*>(data), size});
  if (!failure.empty()) {
    std::fputs(("tract scan check failed: " + failure + "\n").c_str(), stderr);
    std::abort();
  }
  return 0;
}
