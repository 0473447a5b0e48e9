#include "whatif/program/output_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/picture_test_tools.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise::whatif {
namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using testing::ScratchDirectory;

TEST(OutputFile, TheTargetChangesOnlyWhenCommitted) {
  const ScratchDirectory dir;
  const std::string path = dir.path("out.txt");
  std::ofstream(path) << "old";
  std::string error;
  {
    OutputFile out;
    ASSERT_TRUE(out.open(path, error)) << error;
    EXPECT_TRUE(out.write("new", 3));
    EXPECT_EQ(read_file(path), "old");
  }  // dropped without commit: the old file stands and nothing else is left
  EXPECT_EQ(read_file(path), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path("")), fs::directory_iterator()), 1);
  {
    OutputFile out;
    ASSERT_TRUE(out.open(path, error)) << error;
    // A second writer beside it gets a name of its own.
    OutputFile other;
    ASSERT_TRUE(other.open(path, error)) << error;
    EXPECT_TRUE(out.write("new", 3));
    EXPECT_TRUE(out.commit(error)) << error;
  }
  EXPECT_EQ(read_file(path), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path("")), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace acrewise::whatif
