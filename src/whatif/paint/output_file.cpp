/*
 * Writes a file under a temporary name in the target's own directory and renames it once the
 * content is complete. The calls go open, then write as often as needed, then commit, which closes
 * and renames. The first failed write or close is kept in failure_, which stops later writes and
 * makes commit fail. On failure or destruction, discard closes the handle and removes the
 * temporary.
 */
#include "whatif/paint/output_file.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace acrewise::whatif {
namespace {

std::string describe(int error) {
  return std::generic_category().message(error);
}

}  // namespace

bool OutputFile::open(const std::string& path, std::string& error) {
  path_ = path;
  const std::filesystem::path target(path);
  const std::string stem = target.filename().string();
  const std::filesystem::path directory = target.parent_path();
  // A name nobody else uses: "wx" creates the file or fails when it exists.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // For "out/sheet.pdf" the first name tried is "out/.sheet.pdf.part0", then ".part1" and on to
    // ".part99".
    const std::string name = "." + stem + ".part" + std::to_string(attempt);
    temporary_ = (directory / name).string();
    errno = 0;
    file_ = std::fopen(temporary_.c_str(), "wbx");
    if (file_ != nullptr) return true;
    // Only a name already taken is worth another number; a missing directory, say, would fail each
    // time.
    if (errno != EEXIST) break;
  }
  const int cause = errno != 0 ? errno : EEXIST;
  temporary_.clear();
  error = path + ": " + describe(cause);
  return false;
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
    // fclose flushes what is still buffered, so a full disk may show only here. An earlier write's
    // cause is not overwritten.
    if (std::fclose(file_) != 0 && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
    file_ = nullptr;
  }
  if (failure_ != 0) {
    error = path_ + ": " + describe(failure_);
    discard();
    return false;
  }
  std::error_code code;
  std::filesystem::rename(temporary_, path_, code);
  if (code) {
    error = path_ + ": " + code.message();
    discard();
    return false;
  }
  // With the name cleared, the destructor's discard has nothing to remove.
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
}

OutputFile::~OutputFile() {
  discard();
}

}  // namespace acrewise::whatif
