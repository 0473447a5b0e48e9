#pragma once
// The process's console on Windows: the standard input and output handles as raw
// bytes, read and written with the system's own calls, so that no C runtime text
// mode translates line ends (the program writes its own CR LF). A console window's
// typed lines arrive in the console's input code page with their CR LF.

#include <array>
#include <cstddef>
#include <string_view>

#include "console/console.hpp"

namespace acrewise::console {

class WindowsDevice final : public ConsoleDevice {
 public:
  WindowsDevice();

  std::size_t read(char* buffer, std::size_t size) override;
  bool write(const char* data, std::size_t size) override;
  bool answers_prompts() const override { return answers_prompts_; }
  // The cause of the write that failed, as one short line; empty while none failed.
  std::string_view write_failure() const { return write_failure_; }

 private:
  std::size_t read_console(char* buffer, std::size_t size);
  bool read_typed();

  void* input_;   // HANDLE
  void* output_;  // HANDLE
  bool input_is_console_;
  bool output_is_console_;
  bool answers_prompts_;
  // A typed character beyond the basic plane whose second half comes with the next read.
  wchar_t held_surrogate_ = 0;
  std::array<wchar_t, 4096> typed_{};
  // What was typed, in the console's input code page: at most three bytes a unit.
  std::array<char, 3 * 4096> decoded_{};
  std::size_t decoded_begin_ = 0;
  std::size_t decoded_end_ = 0;
  std::string_view write_failure_;
  std::array<char, 160> write_failure_text_{};
};

}  // namespace acrewise::console
