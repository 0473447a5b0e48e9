#include "console/stdio_device.hpp"

#include <poll.h>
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

// A descriptor that another program left non-blocking says "try again" where a
// blocking one would wait: wait for it here instead of taking that as an error.
bool would_block(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

bool wait_until_ready(int fd, short events) {
  pollfd ready{fd, events, 0};
  for (;;) {
    const int count = ::poll(&ready, 1, -1);
    if (count > 0) return true;
    if (count < 0 && errno != EINTR) return false;
  }
}

}  // namespace

StdioDevice::StdioDevice() : answers_prompts_(!input_is_regular_file()) {}

std::size_t StdioDevice::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    if (would_block(errno) && wait_until_ready(STDIN_FILENO, POLLIN)) continue;
    return 0;  // any other read error counts as end of input
  }
}

bool StdioDevice::write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(STDOUT_FILENO, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      if (would_block(errno) && wait_until_ready(STDOUT_FILENO, POLLOUT)) continue;
      write_error_ = errno;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace acrewise::console
