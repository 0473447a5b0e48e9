#pragma once
// A file written whole or not at all: the bytes go to a new file beside the target,
// which takes the target's name only when everything has been written, so that a
// failed or cut-short run never leaves a file that looks complete. The new file's
// name, ".NAME.XXXXXXXX.part", has a random part and is created exclusively; it is
// removed when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the process; where NAME with it
// would be longer than the directory allows, NAME is cut short. A file replaced keeps
// its permission bits; a symbolic link stays one, its target replaced. A device, a
// FIFO or any other file that is not a regular one cannot be replaced: it is written
// in place (output_target.hpp).

#include <cstddef>
#include <cstdio>
#include <string>

namespace acrewise::whatif {

class OutputFile {
 public:
  // What the temporary name adds to the target's: ".", ".XXXXXXXX", ".part".
  static constexpr std::size_t temporary_name_bytes = 15;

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
  bool open_in_place(std::string& error);

  std::string path_;        // as named, for messages
  std::string renamed_to_;  // the file the temporary one replaces
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool in_place_ = false;
  int slot_ = -1;    // where the signal handler finds the temporary name
  int failure_ = 0;  // errno of the first failed write, 0 while all went well
};

}  // namespace acrewise::whatif
