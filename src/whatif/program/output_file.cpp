#include "whatif/program/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "whatif/analysis/name_text.hpp"
#include "whatif/program/output_target.hpp"

namespace acrewise::whatif {
namespace {

std::string describe(int error) {
  return std::generic_category().message(error);
}

// The temporary files open now, for the handler of the signals that end the process:
// it removes them, then lets the signal end the process as it would have. A slot is
// read by the handler only while `used` says its path is whole.
struct PendingFile {
  volatile std::sig_atomic_t used = 0;
  std::array<char, 4096> path{};
};
std::array<PendingFile, 4> pending_files;
constexpr std::array<int, 4> ending_signals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void remove_pending_and_end(int signal) {
  for (PendingFile& file : pending_files) {
    if (file.used != 0) ::unlink(file.path.data());
  }
  // Blocked while this handler runs, the signal ends the process once it returns.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void handle_ending_signals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal : ending_signals) {
    struct sigaction now {};
    // A signal that the caller has the process ignore (nohup) stays ignored.
    if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = remove_pending_and_end;
    sigemptyset(&action.sa_mask);
    for (const int other : ending_signals)
      sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

// The slot that now holds `path`, or -1 when all are taken or the path is too long
// (the file is then still removed by the process itself, just not on a signal).
int remember(const std::string& path) {
  if (path.size() >= PendingFile{}.path.size()) return -1;
  for (std::size_t i = 0; i < pending_files.size(); ++i) {
    PendingFile& file = pending_files[i];
    if (file.used != 0) continue;
    std::memcpy(file.path.data(), path.c_str(), path.size() + 1);
    file.used = 1;
    return static_cast<int>(i);
  }
  return -1;
}

void forget(int slot) {
  if (slot >= 0) pending_files[static_cast<std::size_t>(slot)].used = 0;
}

// Eight hex digits nobody can foresee, so that no leftover of a killed run is in the way.
std::string random_part() {
  static std::random_device device;
  static constexpr char hex[] = "0123456789abcdef";
  std::uint32_t bits = device();
  std::string text(8, '0');
  for (char& c : text) {
    c = hex[bits & 15];
    bits >>= 4;
  }
  return text;
}

}  // namespace

bool OutputFile::open(const std::string& path, std::string& error) {
  path_ = path;
  const OutputTarget target = output_target(path);
  if (target.in_place) return open_in_place(error);
  handle_ending_signals();
  const std::filesystem::path replaced(target.replaced);
  std::string stem = replaced.filename().string();
  const std::filesystem::path directory = replaced.parent_path();
  // A name too long with the temporary part gets a shorter one, in the same directory.
  const long name_max = ::pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  const std::size_t added = temporary_name_bytes;
  if (name_max > 0 && stem.size() + added > static_cast<std::size_t>(name_max))
    stem.resize(static_cast<std::size_t>(name_max) > added ? name_max - added : 0);
  // An existing file keeps its permission bits.
  struct stat existing {};
  const bool replaces = ::stat(target.replaced.c_str(), &existing) == 0;
  int fd = -1;
  int cause = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = (directory / ("." + stem + "." + random_part() + ".part")).string();
    fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0) {
    cause = errno;
    temporary_.clear();
    error = shown_name(path) + ": " + describe(cause);
    return false;
  }
  renamed_to_ = target.replaced;
  slot_ = remember(temporary_);
  if (replaces) ::fchmod(fd, existing.st_mode & 07777);
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    cause = errno;
    ::close(fd);
    discard();
    error = shown_name(path) + ": " + describe(cause);
    return false;
  }
  return true;
}

bool OutputFile::open_in_place(std::string& error) {
  in_place_ = true;
  int fd = -1;
  do {
    fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    const int cause = errno;
    if (fd >= 0) ::close(fd);
    error = shown_name(path_) + ": " + describe(cause);
    return false;
  }
  return true;
}

bool OutputFile::write(const void* data, std::size_t size) {
  if (failure_ != 0 || file_ == nullptr) return false;
  if (std::fwrite(data, 1, size, file_) != size) {
    failure_ = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

bool OutputFile::commit(std::string& error) {
  if (file_ != nullptr) {
    errno = 0;
    if (std::fclose(file_) != 0 && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
    file_ = nullptr;
  }
  if (failure_ != 0) {
    error = shown_name(path_) + ": " + describe(failure_);
    discard();
    return false;
  }
  if (in_place_) return true;
  std::error_code code;
  std::filesystem::rename(temporary_, renamed_to_, code);
  if (code) {
    error = shown_name(path_) + ": " + code.message();
    discard();
    return false;
  }
  // Forgotten only once renamed: a signal in between removes a name no longer there.
  forget(slot_);
  slot_ = -1;
  temporary_.clear();
  return true;
}

void OutputFile::discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    std::remove(temporary_.c_str());
    temporary_.clear();
  }
  forget(slot_);
  slot_ = -1;
}

OutputFile::~OutputFile() {
  discard();
}

}  // namespace acrewise::whatif
