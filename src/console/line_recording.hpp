#pragma once
// A run's answers kept in a file as they are read (acrewise --record FILE), so that
// the file piped back into the program gives the same run, byte for byte. Each line
// delivered is written at once, so a run that is killed keeps the answers given.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.hpp"

namespace acrewise::console {

// The longest recorded line: a delivered line, a CR and a LF.
inline constexpr std::size_t max_recorded_line = max_line + 2;

// Puts the bytes that stand for a delivered line in a recording into `out` and
// returns their number: the line, then LF, with one more CR before it when the line
// itself ends in CR (a CR right before a LF is dropped on reading), and nothing after
// a line that the input did not end with a line feed (end of input or Ctrl-Z follow
// it, and the end of the recording stands for both).
// REQUIRES: line.size() <= max_line; out holds max_recorded_line bytes.
std::size_t recorded_line(std::string_view line, bool ended_by_line_feed, char* out);

class LineRecording final : public LineListener {
 public:
  LineRecording() = default;
  LineRecording(const LineRecording&) = delete;
  LineRecording& operator=(const LineRecording&) = delete;
  ~LineRecording() override;

  // Creates the file at `path`, or empties it. False, with failure() naming the
  // cause, when it cannot be opened for writing, or when it is the regular file that
  // the standard input reads (recording into it would destroy the answers) or that
  // the standard output writes (the recording and the output would overwrite each
  // other). A file is known by its identity, whatever path names it.
  bool open(const char* path);
  bool line_delivered(const DeliveredLine& line) override;
  // Why opening or writing failed, for one line on standard error; empty otherwise.
  std::string_view failure() const;
  bool failed() const { return error_ != 0 || refused_ != Refused::No; }

 private:
  enum class Refused : std::uint8_t { No, StandardInput, StandardOutput };
  int fd_ = -1;
  int error_ = 0;  // the errno of the failed open or write
  Refused refused_ = Refused::No;
};

}  // namespace acrewise::console
