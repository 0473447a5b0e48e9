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

  DeviceRead read(char* buffer, std::size_t size) override;
  bool write(const char* data, std::size_t size) override;
  bool answers_prompts() const override { return answers_prompts_; }
  std::string_view read_failure() const override { return read_failure_; }
  std::string_view write_failure() const override { return write_failure_; }

 private:
  DeviceRead read_console(char* buffer, std::size_t size);
  DeviceReadStatus read_typed();
  DeviceRead fail_read(unsigned long error);

  void* input_;   // HANDLE
  void* output_;  // HANDLE
  bool input_is_console_;
  bool output_is_console_;
  bool answers_prompts_;
  // A console is read as UTF-16: what was typed, then the same in the console's input
  // code page (at most three bytes a unit), handed out from decoded_begin_. A typed
  // character beyond the basic plane whose second half comes with the next read is
  // held back.
  std::array<wchar_t, 4096> typed_{};
  wchar_t held_surrogate_ = 0;
  std::array<char, 3 * 4096> decoded_{};
  std::size_t decoded_begin_ = 0;
  std::size_t decoded_end_ = 0;
  // The causes of a failed read and write, in their own room.
  std::string_view read_failure_;
  std::string_view write_failure_;
  std::array<char, 160> read_failure_text_{};
  std::array<char, 160> write_failure_text_{};
};

}  // namespace acrewise::console
