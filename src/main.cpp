// ACREWISE: estimates the most cash rent a farm operator can afford to bid.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "console/console.hpp"
#include "console/stdio_device.hpp"

int main(int argc, char** argv) {
  (void)argc; (void)argv;
  using namespace acrewise::console;
  std::signal(SIGPIPE, SIG_IGN);
  StdioDevice device;
  Console console(device);
  static constexpr auto fmt_title = format_text<"(' ACREWISE - Estimates maximum cash rent that you can',    ' afford to pay')">;
  write_format(console, fmt_title);
  stop_with_message(console, "End of ACREWISE");
  return 0;
}
