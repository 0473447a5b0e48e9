#include "console/stdio_device.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace acrewise::console {
namespace {

// Nobody answers the prompts of a run fed from a regular file, so its output may go
// out in large blocks; a terminal or a pipe may be answering.
bool input_is_regular_file() {
  struct stat status {};
  return fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

StdioDevice::StdioDevice() : answers_prompts_(!input_is_regular_file()) {}

std::size_t StdioDevice::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return 0;  // any other read error counts as end of input
  }
}

bool StdioDevice::write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(STDOUT_FILENO, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace acrewise::console
