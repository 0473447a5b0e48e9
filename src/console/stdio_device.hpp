#pragma once
// The process's console: standard input and standard output as raw bytes, with no
// stream buffering, locale or line-ending translation of their own.

#include <cstddef>

#include "console/console.hpp"

namespace acrewise::console {

class StdioDevice final : public ConsoleDevice {
 public:
  StdioDevice();

  std::size_t read(char* buffer, std::size_t size) override;
  bool write(const char* data, std::size_t size) override;
  bool answers_prompts() const override { return answers_prompts_; }
  // The errno of the write that failed, or 0.
  int write_error() const { return write_error_; }

 private:
  bool answers_prompts_;
  int write_error_ = 0;
};

}  // namespace acrewise::console
