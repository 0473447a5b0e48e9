#pragma once
// Replaying an answer file: one whole run of the dialogue in memory on the file's
// bytes, exactly as `acrewise < FILE` runs it, with its screens discarded. It hands
// back the farm plan and the figures of the run's most recent rent-bid computation,
// which are what RUN would report at the end of the run: answers changed after it
// and never computed do not count. A watcher may follow the run line by line.

#include <memory>
#include <string_view>

#include "answers/answer_observer.hpp"
#include "console/console.hpp"
#include "dialogue/farm_plan.hpp"
#include "dialogue/rent_bid.hpp"
#include "dialogue/run_dialogue.hpp"

namespace acrewise::dialogue {

struct Replay {
  RunEnd end = RunEnd::Stopped;  // how the run ended
  bool computed = false;         // a computation was made; `plan` and `result` are of the last one
  FarmPlan plan;
  RentBidResult result;
};

// Everything a replay can tell of its run, for the tools that check answer files: each
// line read, what the readers took from it, each step and each computation.
class ReplayWatcher : public console::LineListener,
                      public answers::AnswerObserver,
                      public RunObserver {};

// Holds the console of the replays, so that a replay allocates nothing: many files
// are replayed one after the other through one Replayer.
class Replayer {
 public:
  Replayer();
  ~Replayer();
  Replayer(const Replayer&) = delete;
  Replayer& operator=(const Replayer&) = delete;

  // Runs the dialogue on `answers`, telling `watcher` (if any) what it does. The result
  // stays valid until the next run.
  const Replay& run(std::string_view answers, ReplayWatcher* watcher = nullptr);

 private:
  struct Machine;
  std::unique_ptr<Machine> machine_;
};

}  // namespace acrewise::dialogue
