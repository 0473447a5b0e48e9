#pragma once
// Replaying an answer file: one whole run of the dialogue in memory on the file's
// bytes, exactly as `acrewise < FILE` runs it, with its screens discarded. It hands
// back the farm plan and the figures of the run's most recent rent-bid computation,
// which are what RUN would report at the end of the run: answers changed after it
// and never computed do not count.

#include <memory>
#include <string_view>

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

// Holds the console of the replays, so that a replay allocates nothing: many files
// are replayed one after the other through one Replayer.
class Replayer {
 public:
  Replayer();
  ~Replayer();
  Replayer(const Replayer&) = delete;
  Replayer& operator=(const Replayer&) = delete;

  // Runs the dialogue on `answers`. The result stays valid until the next run.
  const Replay& run(std::string_view answers);

 private:
  struct Machine;
  std::unique_ptr<Machine> machine_;
};

}  // namespace acrewise::dialogue
