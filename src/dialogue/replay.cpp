#include "dialogue/replay.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include "console/console.hpp"

namespace acrewise::dialogue {
namespace {

// The answer bytes in, the screens dropped. Nobody answers the prompts, so the
// console sends its output only when its buffer is full, and that costs nothing.
class AnswerBytes final : public console::ConsoleDevice {
 public:
  void start(std::string_view answers) { rest_ = answers; }

  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, rest_.size());
    std::memcpy(buffer, rest_.data(), count);
    rest_.remove_prefix(count);
    return count;
  }
  bool write(const char*, std::size_t) override { return true; }
  bool answers_prompts() const override { return false; }

 private:
  std::string_view rest_;
};

}  // namespace

struct Replayer::Machine final : RunObserver {
  void computed(const FarmPlan& plan, const RentBidResult& result) override {
    replay.computed = true;
    replay.plan = plan;
    replay.result = result;
  }

  AnswerBytes device;
  // Made afresh in place for every run: a run starts from the console's first state.
  std::optional<console::Console> console;
  Replay replay;
};

Replayer::Replayer() : machine_(std::make_unique<Machine>()) {}

Replayer::~Replayer() = default;

const Replay& Replayer::run(std::string_view answers) {
  Machine& m = *machine_;
  m.replay = Replay{};
  m.device.start(answers);
  m.console.emplace(m.device);
  m.replay.status = run_dialogue(*m.console, &m);
  return m.replay;
}

}  // namespace acrewise::dialogue
