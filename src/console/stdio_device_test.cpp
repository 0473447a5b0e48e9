#include "console/stdio_device.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace acrewise::console {
namespace {

// Puts one end of a fresh pipe, made non-blocking, in place of standard input or
// output for the life of the object.
class NonBlockingPipe {
 public:
  explicit NonBlockingPipe(int standard_fd) : standard_fd_(standard_fd) {
    EXPECT_EQ(::pipe(ends_), 0);
    const int mine = standard_fd == STDIN_FILENO ? ends_[0] : ends_[1];
    EXPECT_EQ(::fcntl(mine, F_SETFL, ::fcntl(mine, F_GETFL) | O_NONBLOCK), 0);
    saved_ = ::dup(standard_fd);
    ::dup2(mine, standard_fd);
    ::close(mine);
  }
  ~NonBlockingPipe() {
    restore();
    ::close(other());
  }
  NonBlockingPipe(const NonBlockingPipe&) = delete;
  NonBlockingPipe& operator=(const NonBlockingPipe&) = delete;

  void restore() {
    if (saved_ < 0) return;
    ::dup2(saved_, standard_fd_);
    ::close(saved_);
    saved_ = -1;
  }
  // The end that the test holds: the writing end for standard input, the reading
  // end for standard output.
  int other() const { return standard_fd_ == STDIN_FILENO ? ends_[1] : ends_[0]; }

 private:
  int standard_fd_;
  int ends_[2] = {-1, -1};
  int saved_ = -1;
};

// A non-blocking standard input with nothing in it yet is not the end of the input.
TEST(StdioDevice, WaitsForInputOnANonBlockingDescriptor) {
  NonBlockingPipe input(STDIN_FILENO);
  std::thread typist([&input] {
    std::this_thread::sleep_for(
        std::chrono::milliseconds(100));  // the read starts on an empty pipe
    EXPECT_EQ(::write(input.other(), "N\n", 2), 2);
  });
  StdioDevice device;
  char buffer[16];
  const DeviceRead got = device.read(buffer, sizeof buffer);
  typist.join();
  input.restore();
  EXPECT_EQ(got.status, DeviceReadStatus::Bytes);
  EXPECT_EQ(std::string(buffer, got.size), "N\n");
}

// Output into a full non-blocking pipe waits for the reader instead of failing.
TEST(StdioDevice, WaitsForRoomOnANonBlockingDescriptor) {
  NonBlockingPipe output(STDOUT_FILENO);
  std::size_t filled = 0;
  const std::string block(4096, 'x');
  for (;;) {
    const ssize_t done = ::write(STDOUT_FILENO, block.data(), block.size());
    if (done <= 0) break;
    filled += static_cast<std::size_t>(done);
  }
  const int full_error = errno;
  std::string drained;
  std::thread reader([&output, &drained] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the write starts on a full pipe
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(output.other(), buffer, sizeof buffer);
      if (got <= 0) break;
      drained.append(buffer, static_cast<std::size_t>(got));
    }
  });
  StdioDevice device;
  const bool written = device.write("End\r\n", 5);
  output.restore();  // the pipe's last writing end goes: the reader sees its end
  reader.join();
  EXPECT_EQ(full_error, EAGAIN);
  EXPECT_TRUE(written);
  EXPECT_EQ(drained.size(), filled + 5);
  EXPECT_TRUE(drained.ends_with("End\r\n"));
}

// A pipe of one page takes only part of a large write: the device goes on with the
// rest (waiting for room in between) until every byte is out, in order.
TEST(StdioDevice, ContinuesShortWrites) {
  NonBlockingPipe output(STDOUT_FILENO);
  ASSERT_EQ(::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 4096), 4096);
  std::string block(200000, ' ');
  for (std::size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<char>('a' + i * 7 % 26);
  std::string drained;
  std::thread reader([&output, &drained] {
    char buffer[1000];  // less than the pipe holds, so that the writer keeps finding it full
    for (;;) {
      const ssize_t got = ::read(output.other(), buffer, sizeof buffer);
      if (got <= 0) break;
      drained.append(buffer, static_cast<std::size_t>(got));
    }
  });
  StdioDevice device;
  const bool written = device.write(block.data(), block.size());
  output.restore();
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(device.write_failure(), "");
  EXPECT_TRUE(drained == block) << drained.size() << " bytes arrived of " << block.size();
}

// A read that fails is reported with its cause, not taken as the end of the input.
TEST(StdioDevice, FailedReadNamesItsCause) {
  const int saved = ::dup(STDIN_FILENO);
  ::close(STDIN_FILENO);
  StdioDevice device;
  char buffer[16];
  const DeviceRead got = device.read(buffer, sizeof buffer);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  EXPECT_EQ(got.status, DeviceReadStatus::Failed);
  EXPECT_EQ(device.read_failure(), "Bad file descriptor");
  EXPECT_EQ(device.write_failure(), "");
}

// The end of the input is an end, not a failure.
TEST(StdioDevice, EndOfInputIsNoFailure) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const int saved = ::dup(STDIN_FILENO);
  ::dup2(ends[0], STDIN_FILENO);
  ::close(ends[0]);
  ::close(ends[1]);
  StdioDevice device;
  char buffer[16];
  const DeviceRead got = device.read(buffer, sizeof buffer);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  EXPECT_EQ(got.status, DeviceReadStatus::EndOfInput);
  EXPECT_EQ(device.read_failure(), "");
}

}  // namespace
}  // namespace acrewise::console
