/*
 * Sends text straight to the process's output descriptors, with buffered output going through the
 * same call as one-shot output.
 */
#include "whatif/program/file_io.hpp"

#include <unistd.h>

#include <cstring>

#include "console/stdio_device.hpp"

namespace acrewise::whatif {

bool write_standard_output(std::string_view text, std::string& error) {
  int cause = 0;
  if (console::write_descriptor(STDOUT_FILENO, text.data(), text.size(), cause)) return true;
  error = std::strerror(cause);
  return false;
}

void write_standard_error(std::string_view line) {
  int cause = 0;
  console::write_descriptor(STDERR_FILENO, line.data(), line.size(), cause);
}

}  // namespace acrewise::whatif

namespace acrewise::whatif {

void StandardOutput::send() {
  // failure_ doubles as the stop flag, so the first cause is the one kept.
  if (failure_.empty()) write_standard_output(text_, failure_);
  // Cleared even after a failure, so unsent text cannot pile up through the run.
  text_.clear();
}

bool StandardOutput::flush(std::string& error) {
  send();
  error = failure_;
  return failure_.empty();
}

}  // namespace acrewise::whatif
