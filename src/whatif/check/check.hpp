#pragma once
// Checking an answer file: the file replayed through the real dialogue, as the
// what-if command replays it, with a watcher that notes every line the dialogue took
// otherwise than its writer may have meant: a line refused, characters ignored, a
// comma read as a separator inside a number, a crop name taken as another kind, a
// control character, an answer stored after the last computation. Plain data, no I/O.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/replay.hpp"
#include "whatif/analysis/analysis.hpp"

namespace acrewise::whatif {

// Error and Percent are a tract file's alone: an error that keeps it from being read,
// and a percent written as if it were a fraction. A tract file's crop-kind finding is a
// crop whose name names a kind it is not taken as, its ignored one labor hours that no
// crop uses.
enum class FindingKind : std::uint8_t {
  Refused,
  Ignored,
  Comma,
  CropKind,
  Control,
  Uncomputed,
  Error,
  Percent
};

// The kind as the findings name it: "refused", "ignored", "comma", "crop-kind",
// "control", "uncomputed", "error", "percent".
std::string_view kind_name(FindingKind kind);

struct Finding {
  std::size_t line = 0;  // the file's line, from 1, as the console read them
  FindingKind kind = FindingKind::Refused;
  std::string message;
  std::size_t column = 0;  // a tract file's column, from 1; 0 for an answer file's line

  friend bool operator==(const Finding&, const Finding&) = default;
};

// Takes the findings of a check one at a time, as soon as their order is settled, so
// that a file with a finding on every line is never held as text in memory.
class FindingSink {
 public:
  virtual void finding(const Finding& finding) = 0;

 protected:
  ~FindingSink() = default;
};

// Replays `answers` through `replayer` and hands the findings to `sink`, ordered by
// line (and on one line in the order of FindingKind). Returns the replay, valid until
// `replayer` runs again.
const dialogue::Replay& check_answers(dialogue::Replayer& replayer, std::string_view answers,
                                      FindingSink& sink);

// The same, the findings appended to `findings`.
const dialogue::Replay& check_answers(dialogue::Replayer& replayer, std::string_view answers,
                                      std::vector<Finding>& findings);

// What the pictures say of `findings` (of one file): how many lines they are on, and
// the first `shown` of them as --check words them without the file's name.
AnswerNotes answer_notes(std::span<const Finding> findings, std::size_t shown = 3);

// The findings of one file (answers or tract), for the writers.
struct FileFindings {
  std::string file;  // as given on the command line
  std::vector<Finding> findings;
};

}  // namespace acrewise::whatif
