#pragma once
// An in-memory console device: scripted input bytes, recorded output bytes, and
// faults on demand. Whole runs of the program execute on it in tests, the fuzzer and
// the benchmarks.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"

namespace acrewise::console {

class MemoryDevice final : public ConsoleDevice {
 public:
  explicit MemoryDevice(std::string_view input) : input_(input) {}  // keeps a copy

  DeviceRead read(char* buffer, std::size_t size) override;
  bool write(const char* data, std::size_t size) override;
  bool answers_prompts() const override { return answers_prompts_; }
  std::string_view read_failure() const override { return read_failed_ ? read_cause : ""; }
  std::string_view write_failure() const override { return write_failed_ ? write_cause : ""; }

  // The causes that the faults below report.
  static constexpr std::string_view read_cause = "Input/output error";
  static constexpr std::string_view write_cause = "No space left on device";

  const std::string& output() const { return output_; }
  std::size_t write_calls() const { return write_calls_; }
  std::size_t read_calls() const { return read_calls_; }

  // Hand out the input in pieces of at most `size` bytes, as a pipe may.
  void set_read_size(std::size_t size) { read_size_ = size; }
  // Fail every write once `bytes` bytes have been written.
  void fail_after(std::size_t bytes) { fail_after_ = bytes; }
  // Fail every read from the one that would hand out the input byte at `offset` on
  // (at the input's size: the read that would meet its end); the bytes before it are
  // handed out first.
  void fail_reads_from(std::size_t offset) { fail_reads_from_ = offset; }
  void set_answers_prompts(bool value) { answers_prompts_ = value; }
  // How much input had been handed out, and how much output written, at each read
  // call: with a read size of 1, what the run had written when it asked for each byte.
  struct ReadMark {
    std::size_t input_offset;
    std::size_t output_size;
  };
  void record_reads() { record_reads_ = true; }
  const std::vector<ReadMark>& read_marks() const { return read_marks_; }
  // Drop the output instead of keeping it (benchmarks).
  void discard_output() { keep_output_ = false; }

 private:
  std::string input_;
  std::size_t input_at_ = 0;
  std::size_t read_size_ = static_cast<std::size_t>(-1);
  std::string output_;
  std::size_t written_ = 0;
  std::size_t fail_after_ = static_cast<std::size_t>(-1);
  std::size_t fail_reads_from_ = static_cast<std::size_t>(-1);
  bool read_failed_ = false;
  bool write_failed_ = false;
  std::size_t write_calls_ = 0;
  std::size_t read_calls_ = 0;
  bool answers_prompts_ = true;
  bool keep_output_ = true;
  bool record_reads_ = false;
  std::vector<ReadMark> read_marks_;
};

// A console on a memory device: what tests and benchmarks run a piece or a whole run on.
struct MemoryConsole {
  explicit MemoryConsole(std::string_view input = "") : device(input), console(device) {}
  // Everything written so far.
  std::string output() {
    console.flush();
    return device.output();
  }
  MemoryDevice device;
  Console console;
};

}  // namespace acrewise::console
