#include "console/line_recording.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace acrewise::console {
namespace {

#ifdef _WIN32
// Whether the two files hold the same bytes. `input` (a standard handle) is read from
// its start and left where it was.
bool same_bytes(HANDLE input, HANDLE file) {
  LARGE_INTEGER size[2];
  if (!GetFileSizeEx(input, &size[0]) || !GetFileSizeEx(file, &size[1])) return true;
  if (size[0].QuadPart != size[1].QuadPart) return false;
  const LARGE_INTEGER zero{};
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(input, zero, &position, FILE_CURRENT) ||
      !SetFilePointerEx(input, zero, nullptr, FILE_BEGIN)) {
    return true;
  }
  static char ours[2][16 * 1024];
  bool same = true;
  for (;;) {
    DWORD got[2] = {0, 0};
    if (!ReadFile(input, ours[0], sizeof ours[0], &got[0], nullptr) ||
        !ReadFile(file, ours[1], sizeof ours[1], &got[1], nullptr)) {
      break;  // taken for the same: at worst the recording is refused
    }
    if (got[0] != got[1] || std::memcmp(ours[0], ours[1], got[0]) != 0) {
      same = false;
      break;
    }
    if (got[0] == 0) break;
  }
  SetFilePointerEx(input, position, nullptr, FILE_BEGIN);
  return same;
}

// Windows has no inode numbers: a file is known by its volume and its file index.
// Where a standard handle does not tell them (Wine's handles on files redirected from
// the POSIX side), two files are taken for one when they hold the same bytes: one
// file always does, and refusing to record into a copy of the answers loses nothing.
bool same_file(HANDLE input, HANDLE file) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  if (GetFileInformationByHandle(input, &first) && GetFileInformationByHandle(file, &second)) {
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
  }
  return same_bytes(input, file);
}

// A file open on the standard handle `which` (STD_INPUT_HANDLE, STD_OUTPUT_HANDLE)
// that `path` names as well.
bool is_standard_stream(DWORD which, const char* path) {
  const HANDLE stream = GetStdHandle(which);
  if (stream == INVALID_HANDLE_VALUE || stream == nullptr || GetFileType(stream) != FILE_TYPE_DISK)
    return false;
  const HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;  // no such file yet: nothing to lose
  const bool same = same_file(stream, file);
  CloseHandle(file);
  return same;
}

bool is_standard_input(const char* path) {
  return is_standard_stream(STD_INPUT_HANDLE, path);
}

bool is_standard_output(const char* path) {
  return is_standard_stream(STD_OUTPUT_HANDLE, path);
}

int open_for_writing(const char* path) {
  return ::_open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
}

int write_some(int fd, const char* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(size));
}

void close_file(int fd) {
  ::_close(fd);
}
#else
// A regular file open on the descriptor `fd` that `path` names as well: the same
// device and inode, through any link or path.
bool is_open_on(int fd, const char* path) {
  struct stat open_file {};
  struct stat file {};
  return fstat(fd, &open_file) == 0 && S_ISREG(open_file.st_mode) && stat(path, &file) == 0 &&
         file.st_dev == open_file.st_dev && file.st_ino == open_file.st_ino;
}

bool is_standard_input(const char* path) {
  return is_open_on(STDIN_FILENO, path);
}

bool is_standard_output(const char* path) {
  return is_open_on(STDOUT_FILENO, path);
}

// Above the standard descriptors: where one of them is closed, the file would take
// its number, and the output meant for a closed standard output would go into the
// recording.
int open_for_writing(const char* path) {
  int fd = -1;
  do {
    fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

ssize_t write_some(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

void close_file(int fd) {
  ::close(fd);
}
#endif

}  // namespace

std::size_t recorded_line(std::string_view line, bool ended_by_line_feed, char* out) {
  assert(line.size() <= max_line);
  std::memcpy(out, line.data(), line.size());
  std::size_t size = line.size();
  if (!ended_by_line_feed) return size;
  if (!line.empty() && line.back() == '\r') out[size++] = '\r';
  out[size++] = '\n';
  return size;
}

std::string_view LineRecording::failure() const {
  switch (refused_) {
    case Refused::StandardInput:
      return "it is the standard input";
    case Refused::StandardOutput:
      return "it is the standard output";
    case Refused::No:
      break;
  }
  return error_ == 0 ? std::string_view() : std::string_view(std::strerror(error_));
}

LineRecording::~LineRecording() {
  if (fd_ >= 0) close_file(fd_);
}

bool LineRecording::open(const char* path) {
  if (is_standard_input(path)) {
    refused_ = Refused::StandardInput;
    return false;
  }
  if (is_standard_output(path)) {
    refused_ = Refused::StandardOutput;
    return false;
  }
  fd_ = open_for_writing(path);
  if (fd_ < 0) error_ = errno;
  return fd_ >= 0;
}

bool LineRecording::line_delivered(const DeliveredLine& line) {
  if (fd_ < 0 || failed()) return false;
  char bytes[max_recorded_line];
  std::string_view rest(bytes, recorded_line(line.bytes, line.ended_by_line_feed, bytes));
  while (!rest.empty()) {
    const auto done = write_some(fd_, rest.data(), rest.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      error_ = done < 0 ? errno : EIO;
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

}  // namespace acrewise::console
