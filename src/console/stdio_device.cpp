#include "console/stdio_device.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// Waits until `fd` is ready for `events`; 0, or the errno of the poll that failed.
int wait_until_ready(int fd, short events) {
  pollfd ready{fd, events, 0};
  for (;;) {
    const int count = ::poll(&ready, 1, -1);
    if (count > 0) return 0;
    if (count < 0 && errno != EINTR) return errno;
  }
}

// Retries a call that failed with `error` (after waiting, for "try again"); false
// with `error` replaced by the cause when it is not to be retried.
bool retry(int fd, short events, int& error) {
  if (error == EINTR) return true;
  if (!would_block(error)) return false;
  error = wait_until_ready(fd, events);
  return error == 0;
}

}  // namespace

StdioDevice::StdioDevice() : answers_prompts_(!input_is_regular_file()) {}

std::string_view StdioDevice::cause(int error) {
  return error == 0 ? std::string_view() : std::string_view(std::strerror(error));
}

DeviceRead StdioDevice::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got > 0) return {DeviceReadStatus::Bytes, static_cast<std::size_t>(got)};
    if (got == 0) return {DeviceReadStatus::EndOfInput, 0};
    int error = errno;
    if (retry(STDIN_FILENO, POLLIN, error)) continue;
    read_error_ = error;
    return {DeviceReadStatus::Failed, 0};
  }
}

bool StdioDevice::write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(STDOUT_FILENO, data, size);
    if (done < 0) {
      int error = errno;
      if (retry(STDOUT_FILENO, POLLOUT, error)) continue;
      write_error_ = error;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace acrewise::console
