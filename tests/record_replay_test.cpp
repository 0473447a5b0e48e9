// A recorded run fed back in is the same run: on the transcripts' inputs cut at
// every byte, with their line ends turned into CR LF, and on inputs made at random
// from them with the bytes that a recording must keep (a CR before the line end,
// Ctrl-Z, lines past their limit, no last line feed).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "fuzz/run_checks.hpp"
#include "tests/support/test_support.hpp"

namespace acrewise {
namespace {

using test_support::first_difference;
using test_support::read_file;
using test_support::run_whole;
using test_support::StringRecording;
using test_support::visible;

std::string with_crlf(std::string_view lf) {
  std::string crlf;
  for (const char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

// Empty when the recording of a run on `input` gives that run again.
std::string replay_differs(std::string_view input) {
  StringRecording recording;
  const auto recorded = run_whole(input, {.listener = &recording});
  const auto plain = run_whole(input);
  if (recorded.output != plain.output || recorded.end != plain.end)
    return "recording changes the run: " + first_difference(recorded.output, plain.output);
  const auto replayed = run_whole(recording.bytes());
  if (replayed.end != plain.end) return "the replay ends otherwise";
  return first_difference(replayed.output, plain.output);
}

TEST(RecordReplay, TranscriptsCutAtEveryByte) {
  const auto inputs = test_support::files_in(ACREWISE_TRANSCRIPTS, ".in");
  ASSERT_FALSE(inputs.empty());
  for (const auto& path : inputs) {
    const std::string lf = read_file(path);
    for (const std::string& input : {lf, with_crlf(lf)}) {
      for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        const std::string_view prefix = std::string_view(input).substr(0, cut);
        const std::string problem = replay_differs(prefix);
        ASSERT_EQ(problem, "") << path.filename() << " cut after " << cut << " bytes: \""
                               << visible(prefix) << "\"";
      }
    }
  }
}

// One change of the kind that answer files meet, made at a random place. Single bytes
// go in as characters: g++ 12 at -O3 takes an insert of a one-byte literal for an
// overlapping copy (a false -Wrestrict).
void mutate(std::string& input, std::mt19937& random) {
  const auto pick = [&random](std::size_t n) { return n == 0 ? 0 : random() % n; };
  const std::size_t at = pick(input.size() + 1);
  switch (random() % 8) {
    case 0:  // a line end as CR LF, or a CR before one
      if (const auto lf = input.find('\n', at); lf != std::string::npos) input.insert(lf, 1, '\r');
      break;
    case 1:  // Ctrl-Z
      input.insert(at, 1, '\x1a');
      break;
    case 2:  // a line past its limit, perhaps with a CR or a Ctrl-Z beyond it
      input.insert(at, std::string(120 + pick(20), "0123456789X "[pick(12)]) +
                           std::string(pick(3), "\r\x1a"[pick(2)]));
      break;
    case 3:  // the end somewhere
      input.resize(at);
      break;
    case 4:  // a stray CR
      input.insert(at, 1, '\r');
      break;
    case 5:  // an empty line, as at a pause
      input.insert(at, 1, '\n');
      break;
    case 6:  // any byte
      input.insert(at, 1, static_cast<char>(random() & 0xff));
      break;
    default:  // a line dropped
      if (const auto lf = input.find('\n', at); lf != std::string::npos)
        input.erase(at, lf + 1 - at);
      break;
  }
}

TEST(RecordReplay, RandomInputs) {
  const auto inputs = test_support::files_in(ACREWISE_TRANSCRIPTS, ".in");
  ASSERT_FALSE(inputs.empty());
  std::mt19937 random(20261222);
  for (int round = 0; round < 2000; ++round) {
    std::string input = read_file(inputs[random() % inputs.size()]);
    for (unsigned changes = 1 + random() % 6; changes > 0; --changes)
      mutate(input, random);
    // All the properties of a run, the recording's among them.
    ASSERT_EQ(fuzz::check_whole_run(input), "") << "input \"" << visible(input) << "\"";
  }
}

}  // namespace
}  // namespace acrewise
