#pragma once
// The what-if command's own output: standard output written in pieces as the run
// goes, its failure named for one line on standard error.

#include <string>
#include <string_view>

namespace acrewise::whatif {

// Writes all of `text` to standard output; false, with `error` holding the cause,
// when it cannot.
bool write_standard_output(std::string_view text, std::string& error);

// Writes one line to standard error (nothing to do when that fails).
void write_standard_error(std::string_view line);

// Standard output as a run writes it file by file: text appended to `text()` goes out
// once it holds 64 KiB (`pass_on`) and the rest at `flush`. After a failed write
// nothing more is written; `flush` then says why.
class StandardOutput {
 public:
  std::string& text() { return text_; }
  void pass_on() {
    if (text_.size() >= 64 << 10) send();
  }
  // False, with `error` holding the cause, when any write has failed.
  bool flush(std::string& error);

 private:
  void send();

  std::string text_;
  std::string failure_;
};

}  // namespace acrewise::whatif
