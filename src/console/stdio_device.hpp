#pragma once
// The process's console: standard input and standard output as raw bytes, with no
// stream buffering, locale or line-ending translation of their own. Also the POSIX
// reads and writes behind it, for the companion's files and standard error.

#include <cstddef>
#include <string_view>

#include "console/console.hpp"

namespace acrewise::console {

// One read of `fd`: the number of bytes placed in `buffer`, 0 at the end of the input,
// or -1 with `error` set to the errno of the read, or of the poll that waited for it.
// Interruptions and "try again" (a descriptor left non-blocking) are waited out.
long read_descriptor(int fd, char* buffer, std::size_t size, int& error);
// Writes all `size` bytes to `fd`, continuing short writes and waiting out the same;
// false with `error` set when they could not be written.
bool write_descriptor(int fd, const char* data, std::size_t size, int& error);

class StdioDevice final : public ConsoleDevice {
 public:
  StdioDevice();

  DeviceRead read(char* buffer, std::size_t size) override;
  bool write(const char* data, std::size_t size) override;
  bool answers_prompts() const override { return answers_prompts_; }
  std::string_view read_failure() const override { return cause(read_error_); }
  std::string_view write_failure() const override { return cause(write_error_); }

 private:
  static std::string_view cause(int error);

  bool answers_prompts_;
  // The errno of the read or write that failed (or of the poll that waited for it), or 0.
  int read_error_ = 0;
  int write_error_ = 0;
};

}  // namespace acrewise::console
