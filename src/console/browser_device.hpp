#pragma once
// The page's console, in the WebAssembly build of the page: output goes to the page's
// terminal, and a read waits for the next line that the page's script hands over (a
// line the person typed, or one of an answer file being replayed) without blocking
// the page: the one read call suspends the program (emscripten's Asyncify) until the
// script has the line. Echo, line editing, type-ahead and the end of input are the
// page's line discipline, as a terminal's are its driver's; nothing here fails.

#include <cstddef>
#include <string_view>

#include "console/console.hpp"

namespace acrewise::console {

class BrowserDevice final : public ConsoleDevice {
 public:
  DeviceRead read(char* buffer, std::size_t size) override;
  bool write(const char* data, std::size_t size) override;
  // A person answers every prompt.
  bool answers_prompts() const override { return true; }
  std::string_view read_failure() const override { return {}; }
  std::string_view write_failure() const override { return {}; }
};

}  // namespace acrewise::console
