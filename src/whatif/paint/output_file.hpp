#pragma once
// A file written whole or not at all: the bytes go to a new file beside the target,
// which takes the target's name only when everything has been written, so that a
// failed or cut-short run never leaves a file that looks complete.

#include <cstddef>
#include <cstdio>
#include <string>

namespace acrewise::whatif {

class OutputFile {
 public:
  // Opens the file beside `path`; false, with `error` saying why, when it cannot.
  bool open(const std::string& path, std::string& error);
  // False once any write has failed; the first failure's cause is kept.
  bool write(const void* data, std::size_t size);
  // Closes the file and gives it the target's name; false with `error` on any failure
  // so far, and then nothing is left behind.
  bool commit(std::string& error);
  // An output that was not committed is removed.
  ~OutputFile();

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

 private:
  void discard();

  std::string path_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  int failure_ = 0;  // errno of the first failed write, 0 while all went well
};

}  // namespace acrewise::whatif
