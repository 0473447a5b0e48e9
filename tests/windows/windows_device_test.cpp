// The Windows console device on the handles that a console program meets: pipes whose
// other end has gone, a file at its end, a handle that is not there. Run under Wine by
// the tests; prints one line for each check that fails, exit status 1 then.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "console/windows_device.hpp"

namespace {

using acrewise::console::DeviceRead;
using acrewise::console::DeviceReadStatus;
using acrewise::console::WindowsDevice;

int failures = 0;

void expect(bool holds, const char* name, std::string_view detail = {}) {
  if (holds) return;
  std::printf("FAILED: %s%s%.*s\n", name, detail.empty() ? "" : ": ",
              static_cast<int>(detail.size()), detail.data());
  ++failures;
}

const char* status_name(DeviceReadStatus status) {
  switch (status) {
    case DeviceReadStatus::Bytes:
      return "bytes";
    case DeviceReadStatus::EndOfInput:
      return "end of input";
    case DeviceReadStatus::Failed:
      return "failed";
  }
  return "?";
}

// A device on these standard handles, made as the program makes its own.
struct OnHandles {
  OnHandles(HANDLE input, HANDLE output) {
    SetStdHandle(STD_INPUT_HANDLE, input);
    SetStdHandle(STD_OUTPUT_HANDLE, output);
  }
};

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  Pipe() { CreatePipe(&read, &write, nullptr, 0); }
  ~Pipe() {
    if (read) CloseHandle(read);
    if (write) CloseHandle(write);
  }
  void close_read() {
    CloseHandle(read);
    read = nullptr;
  }
  void close_write() {
    CloseHandle(write);
    write = nullptr;
  }
};

std::string temporary_file(std::string_view content) {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "acw", 0, path);
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &done, nullptr);
  CloseHandle(file);
  return path;
}

// A pipe whose writer has written a line and gone: the line, then the end of the input
// (ReadFile fails with ERROR_BROKEN_PIPE), not a failure. Somebody may be answering a
// pipe, so the prompts go out before each read.
void pipe_writer_gone() {
  Pipe input;
  Pipe output;
  DWORD done = 0;
  WriteFile(input.write, "N\r\n", 3, &done, nullptr);
  input.close_write();
  const OnHandles handles(input.read, output.write);
  WindowsDevice device;
  expect(device.answers_prompts(), "pipe: the prompts go out before each read");
  char buffer[64];
  DeviceRead got = device.read(buffer, sizeof buffer);
  expect(got.status == DeviceReadStatus::Bytes && std::string_view(buffer, got.size) == "N\r\n",
         "pipe: the line written before the writer went", status_name(got.status));
  got = device.read(buffer, sizeof buffer);
  expect(got.status == DeviceReadStatus::EndOfInput, "pipe, writer gone: end of input",
         status_name(got.status));
  expect(device.read_failure().empty(), "pipe, writer gone: no cause of a failure",
         device.read_failure());
}

// A file: read to its end, which is the end of the input; nobody answers its prompts.
void file_to_its_end() {
  const std::string path = temporary_file("STOP\r\n");
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  Pipe output;
  {
    const OnHandles handles(file, output.write);
    WindowsDevice device;
    expect(!device.answers_prompts(), "file: the output goes out in blocks");
    char buffer[64];
    DeviceRead got = device.read(buffer, sizeof buffer);
    expect(got.status == DeviceReadStatus::Bytes && got.size == 6, "file: its bytes",
           status_name(got.status));
    got = device.read(buffer, sizeof buffer);
    expect(got.status == DeviceReadStatus::EndOfInput, "file: end of input at its end",
           status_name(got.status));
  }
  CloseHandle(file);
  DeleteFileA(path.c_str());
}

// The reader of the output has gone: the write fails, named as on POSIX systems.
void pipe_reader_gone() {
  Pipe input;
  Pipe output;
  output.close_read();
  const OnHandles handles(input.read, output.write);
  WindowsDevice device;
  expect(!device.write("ACREWISE\r\n", 10), "pipe, reader gone: the write fails");
  expect(device.write_failure() == "Broken pipe", "pipe, reader gone: cause",
         device.write_failure());
}

// No standard handles at all (a program started without them): the read and the
// write fail with a cause, the read is not taken for the end of the input.
void no_handles() {
  const OnHandles handles(nullptr, nullptr);
  WindowsDevice device;
  char buffer[64];
  const DeviceRead got = device.read(buffer, sizeof buffer);
  expect(got.status == DeviceReadStatus::Failed, "no input handle: the read fails",
         status_name(got.status));
  expect(!device.read_failure().empty(), "no input handle: a cause");
  expect(!device.write("x", 1), "no output handle: the write fails");
  expect(!device.write_failure().empty(), "no output handle: a cause");
}

}  // namespace

int main() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  pipe_writer_gone();
  file_to_its_end();
  pipe_reader_gone();
  no_handles();
  SetStdHandle(STD_INPUT_HANDLE, input);
  SetStdHandle(STD_OUTPUT_HANDLE, output);
  if (failures == 0) std::printf("windows device: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
