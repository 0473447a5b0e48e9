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

long read_descriptor(int fd, char* buffer, std::size_t size, int& error) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0) return static_cast<long>(got);
    int cause = errno;
    if (retry(fd, POLLIN, cause)) continue;
    error = cause;
    return -1;
  }
}

bool write_descriptor(int fd, const char* data, std::size_t size, int& error) {
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    if (done < 0) {
      int cause = errno;
      if (retry(fd, POLLOUT, cause)) continue;
      error = cause;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

StdioDevice::StdioDevice() : answers_prompts_(!input_is_regular_file()) {}

std::string_view StdioDevice::cause(int error) {
  return error == 0 ? std::string_view() : std::string_view(std::strerror(error));
}

DeviceRead StdioDevice::read(char* buffer, std::size_t size) {
  const long got = read_descriptor(STDIN_FILENO, buffer, size, read_error_);
  if (got > 0) return {DeviceReadStatus::Bytes, static_cast<std::size_t>(got)};
  if (got == 0) return {DeviceReadStatus::EndOfInput, 0};
  return {DeviceReadStatus::Failed, 0};
}

bool StdioDevice::write(const char* data, std::size_t size) {
  return write_descriptor(STDOUT_FILENO, data, size, write_error_);
}

}  // namespace acrewise::console
