#pragma once
// The process's console: standard input and standard output as raw bytes, with no
// stream buffering, locale or line-ending translation of their own.

#include <cstddef>
#include <string_view>

#include "console/console.hpp"

namespace acrewise::console {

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
