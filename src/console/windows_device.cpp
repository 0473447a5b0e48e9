#include "console/windows_device.hpp"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <span>

namespace acrewise::console {
namespace {

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// Older consoles refuse a single write much beyond this size.
constexpr std::size_t console_piece = 16 * 1024;
constexpr std::size_t largest_piece = 1 << 30;

// The causes that the program names on POSIX systems too get the same words there, so
// that its messages read alike everywhere; any other as the system words it.
std::string_view describe(DWORD error, std::span<char> room) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return "Broken pipe";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "No space left on device";
    case ERROR_INVALID_HANDLE:
      return "Bad file descriptor";
    case ERROR_ACCESS_DENIED:
      return "Permission denied";
    default:
      break;
  }
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, error, 0, room.data(), static_cast<DWORD>(room.size()), nullptr);
  // One line without the sentence's full stop, like the others.
  while (length > 0 && (room[length - 1] == ' ' || room[length - 1] == '.' ||
                        room[length - 1] == '\r' || room[length - 1] == '\n')) {
    --length;
  }
  if (length > 0) return {room.data(), length};
  constexpr std::string_view unnamed = "Windows error ";
  std::copy(unnamed.begin(), unnamed.end(), room.begin());
  const auto end =
      std::to_chars(room.data() + unnamed.size(), room.data() + room.size(), error).ptr;
  return {room.data(), static_cast<std::size_t>(end - room.data())};
}

}  // namespace

WindowsDevice::WindowsDevice()
    : input_(GetStdHandle(STD_INPUT_HANDLE)),
      output_(GetStdHandle(STD_OUTPUT_HANDLE)),
      input_is_console_(is_console(input_)),
      output_is_console_(is_console(output_)),
      // Nobody answers the prompts of a run fed from a file, so its output may go out
      // in large blocks; a console, a pipe or a device may be answering.
      answers_prompts_(GetFileType(input_) != FILE_TYPE_DISK) {}

DeviceRead WindowsDevice::read(char* buffer, std::size_t size) {
  if (input_is_console_) return read_console(buffer, size);
  const DWORD wanted = static_cast<DWORD>(std::min(size, largest_piece));
  for (;;) {
    DWORD got = 0;
    if (ReadFile(input_, buffer, wanted, &got, nullptr)) {
      // A file or a pipe at its end reads nothing (a pipe under Wine too).
      if (got == 0) return {DeviceReadStatus::EndOfInput, 0};
      return {DeviceReadStatus::Bytes, got};
    }
    const DWORD error = GetLastError();
    switch (error) {
      case ERROR_HANDLE_EOF:
      case ERROR_BROKEN_PIPE:  // the writing end is closed
        return {DeviceReadStatus::EndOfInput, 0};
      case ERROR_OPERATION_ABORTED:  // Ctrl+C; its handler ends the process
        continue;
      case ERROR_NO_DATA:  // a pipe in the old no-wait mode, empty for now
        Sleep(1);
        continue;
      default:
        return fail_read(error);
    }
  }
}

DeviceRead WindowsDevice::fail_read(unsigned long error) {
  read_failure_ = describe(error, read_failure_text_);
  return {DeviceReadStatus::Failed, 0};
}

DeviceRead WindowsDevice::read_console(char* buffer, std::size_t size) {
  while (decoded_begin_ == decoded_end_) {
    const DeviceReadStatus status = read_typed();
    if (status != DeviceReadStatus::Bytes) return {status, 0};
  }
  const std::size_t count = std::min(size, decoded_end_ - decoded_begin_);
  std::memcpy(buffer, decoded_.data() + decoded_begin_, count);
  decoded_begin_ += count;
  return {DeviceReadStatus::Bytes, count};
}

// Read as bytes, a console in the UTF-8 code page loses every typed character beyond
// ASCII; as UTF-16 and turned into the input code page here, it gives what it shows.
// Ctrl-Z arrives as the byte 26 at the start of its line, where the console's line
// rules take it for the end of the input.
DeviceReadStatus WindowsDevice::read_typed() {
  std::size_t units = 0;
  if (held_surrogate_ != 0) {
    typed_[units++] = held_surrogate_;
    held_surrogate_ = 0;
  }
  DWORD got = 0;
  while (!ReadConsoleW(input_, typed_.data() + units, static_cast<DWORD>(typed_.size() - units),
                       &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error != ERROR_OPERATION_ABORTED) return fail_read(error).status;
  }
  if (got == 0) return DeviceReadStatus::EndOfInput;
  units += got;
  if (IS_HIGH_SURROGATE(typed_[units - 1])) held_surrogate_ = typed_[--units];
  decoded_begin_ = 0;
  decoded_end_ = 0;
  if (units == 0) return DeviceReadStatus::Bytes;  // only the first half of a character
  const int made =
      WideCharToMultiByte(GetConsoleCP(), 0, typed_.data(), static_cast<int>(units),
                          decoded_.data(), static_cast<int>(decoded_.size()), nullptr, nullptr);
  if (made <= 0) return fail_read(GetLastError()).status;
  decoded_end_ = static_cast<std::size_t>(made);
  return DeviceReadStatus::Bytes;
}

bool WindowsDevice::write(const char* data, std::size_t size) {
  const std::size_t piece = output_is_console_ ? console_piece : largest_piece;
  while (size > 0) {
    DWORD done = 0;
    if (!WriteFile(output_, data, static_cast<DWORD>(std::min(size, piece)), &done, nullptr)) {
      write_failure_ = describe(GetLastError(), write_failure_text_);
      return false;
    }
    if (done == 0) Sleep(1);  // a full pipe in the old no-wait mode takes nothing
    data += done;
    size -= done;
  }
  return true;
}

}  // namespace acrewise::console
