#include "whatif/inputs/answer_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/stdio_device.hpp"

namespace acrewise::whatif {
namespace {

// Read through one buffer and appended: growing the string by a whole chunk for each
// read would clear 64 KiB for every file of a few hundred bytes.
bool read_all(int fd, std::string& bytes, std::string& error, std::string_view kind) {
  static char chunk[64 << 10];
  bytes.clear();
  for (;;) {
    if (bytes.size() > max_answer_file) {
      error = "longer than 64 MiB, not ";
      error += kind;
      return false;
    }
    int cause = 0;
    const long got = console::read_descriptor(fd, chunk, sizeof chunk, cause);
    if (got < 0) {
      error = std::strerror(cause);
      return false;
    }
    if (got == 0) return true;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace

bool read_answer_file(const std::string& path, std::string& bytes, std::string& error,
                      std::string_view kind) {
  if (path == "-") return read_all(STDIN_FILENO, bytes, error, kind);
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const bool read = read_all(fd, bytes, error, kind);
  ::close(fd);
  return read;
}

}  // namespace acrewise::whatif
