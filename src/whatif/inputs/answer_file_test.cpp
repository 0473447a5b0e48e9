/*
 * Runs read_answer_file on real files in a temporary directory: one at the size limit, one a byte
 * over, one absent, and a directory. Each test makes its own scratch directory, whose destructor
 * clears it even when an ASSERT returns early.
 */
#include "whatif/inputs/answer_file.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace acrewise::whatif {
namespace {

// A directory of the test's own, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "acrewise-read-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, and path_ is set only once the directory
    // exists.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    // The error_code overload reports a failure without throwing, which would end the program from
    // a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  std::string path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A file of `size` line ends at `path`.
void write_lines(const std::string& path, std::size_t size) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the caller reads them.
  std::ofstream(path, std::ios::binary) << std::string(size, '\n');
}

TEST(ReadAnswerFile, TakesAFileOfExactlyTheLimitAndRefusesOneByteMore) {
  const ScratchDirectory dir;
  const std::string path = dir.path("limit.txt");
  std::string bytes;
  std::string error;
  write_lines(path, max_answer_file);
  ASSERT_TRUE(read_answer_file(path, bytes, error)) << error;
  EXPECT_EQ(bytes.size(), max_answer_file);

  write_lines(path, max_answer_file + 1);
  EXPECT_FALSE(read_answer_file(path, bytes, error));
  EXPECT_EQ(error, "longer than 64 MiB, not an answer file");
  EXPECT_FALSE(read_answer_file(path, bytes, error, "a tract file"));
  EXPECT_EQ(error, "longer than 64 MiB, not a tract file");
}

TEST(ReadAnswerFile, SaysWhyAFileCannotBeRead) {
  const ScratchDirectory dir;
  std::string bytes;
  std::string error;
  EXPECT_FALSE(read_answer_file(dir.path("missing.txt"), bytes, error));
  EXPECT_EQ(error, "No such file or directory");
  // An empty name leaves the directory itself: opening it read-only succeeds, and the read then
  // fails.
  EXPECT_FALSE(read_answer_file(dir.path(""), bytes, error));
  EXPECT_EQ(error, "Is a directory");
}

}  // namespace
}  // namespace acrewise::whatif
