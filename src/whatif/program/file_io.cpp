#include "whatif/program/file_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace acrewise::whatif {
namespace {

bool read_all(int fd, std::string& bytes, std::string& error) {
  bytes.clear();
  constexpr std::size_t chunk = 64 << 10;
  for (;;) {
    if (bytes.size() > max_answer_file) {
      error = "longer than 64 MiB, not an answer file";
      return false;
    }
    const std::size_t used = bytes.size();
    bytes.resize(used + chunk);
    const ssize_t got = ::read(fd, bytes.data() + used, chunk);
    if (got < 0) {
      bytes.resize(used);
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    bytes.resize(used + static_cast<std::size_t>(got));
    if (got == 0) return true;
  }
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t done = ::write(fd, text.data(), text.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

}  // namespace

bool read_answer_file(const std::string& path, std::string& bytes, std::string& error) {
  if (path == "-") return read_all(STDIN_FILENO, bytes, error);
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const bool read = read_all(fd, bytes, error);
  ::close(fd);
  return read;
}

bool write_standard_output(std::string_view text, std::string& error) {
  if (write_all(STDOUT_FILENO, text)) return true;
  error = std::strerror(errno);
  return false;
}

void write_standard_error(std::string_view line) {
  write_all(STDERR_FILENO, line);
}

}  // namespace acrewise::whatif
