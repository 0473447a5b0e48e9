#pragma once
// --to-tract and --to-answers: an answer file written as a tract file, and a tract file
// as an answer file, to standard output or with -o to a file written whole.

#include <string>

namespace acrewise::whatif {

struct ConversionRequest {
  bool to_tract = true;  // --to-tract; false for --to-answers
  std::string input;     // the file to convert; "-" is standard input
  std::string output;    // -o; empty for standard output
};

// Carries out the conversion; returns the exit status: 0 when written, 1 when the
// input cannot be read or said in the other kind of file (one line per reason on
// standard error, nothing written), 3 when the output cannot be written.
int convert(const ConversionRequest& request);

}  // namespace acrewise::whatif
