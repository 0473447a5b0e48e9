#include "whatif/program/output_target.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "whatif/analysis/name_text.hpp"

namespace acrewise::whatif {
namespace {

namespace fs = std::filesystem;

// Where a dangling symbolic link leads: the first name along its links that is no
// link (the kernel's own limit of 40 links, past which the name is left as it is).
std::string end_of_links(const std::string& path) {
  std::string at = path;
  for (int link = 0; link < 40; ++link) {
    struct stat status {};
    if (::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return at;
    std::error_code error;
    const fs::path target = fs::read_symlink(at, error);
    if (error) return at;
    at = target.is_absolute() ? target.string() : (fs::path(at).parent_path() / target).string();
  }
  return path;
}

FileIdentity identity_from(const struct stat& status) {
  FileIdentity identity;
  identity.exists = true;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  return identity;
}

// Appended, not joined with +, which g++ 12 at -O3 warns of falsely (-Wrestrict).
std::string quoted(std::string_view path) {
  std::string text = "'";
  text.append(shown_name(path)).append("'");
  return text;
}

}  // namespace

OutputTarget output_target(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return {true, {}};
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    return {false, error ? path : real.string()};
  }
  // A name that does not lead to a file yet is created, at the end of its links; any
  // other failure is the open's to report, with its cause.
  if (errno != ENOENT) return {true, {}};
  return {false, end_of_links(path)};
}

FileIdentity identity_of(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return identity_from(status);
  FileIdentity identity;
  const OutputTarget target = output_target(path);
  const std::string& created = target.in_place ? path : target.replaced;
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(fs::absolute(created, error), error);
  identity.resolved = error ? created : resolved.string();
  return identity;
}

FileIdentity identity_of_descriptor(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) == 0) return identity_from(status);
  return {};
}

std::optional<std::string> output_clash(std::span<const NamedOutput> outputs,
                                        std::span<const NamedInput> inputs) {
  std::vector<FileIdentity> written;
  written.reserve(outputs.size());
  for (const NamedOutput& output : outputs)
    written.push_back(identity_of(std::string(output.path)));
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (written[i] == written[j])
        return std::string(outputs[j].option) + " " + quoted(outputs[j].path) + " and " +
               std::string(outputs[i].option) + " " + quoted(outputs[i].path) +
               " are the same file: nothing was written";
    }
  }
  for (const NamedInput& input : inputs) {
    const FileIdentity read = input.path == "-" ? identity_of_descriptor(STDIN_FILENO)
                                                : identity_of(std::string(input.path));
    if (!read.exists) continue;  // it cannot be read, and is reported so
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      if (written[i] == read)
        return std::string(outputs[i].option) + " " + quoted(outputs[i].path) + " is the " +
               std::string(input.kind) + " " +
               (input.path == "-" ? "of standard input" : quoted(input.path)) +
               ": nothing was written";
    }
  }
  return std::nullopt;
}

}  // namespace acrewise::whatif
