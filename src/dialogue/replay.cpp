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

  console::DeviceRead read(char* buffer, std::size_t size) override {
    if (rest_.empty()) return {console::DeviceReadStatus::EndOfInput, 0};
    const std::size_t count = std::min(size, rest_.size());
    std::memcpy(buffer, rest_.data(), count);
    rest_.remove_prefix(count);
    return {console::DeviceReadStatus::Bytes, count};
  }
  bool write(const char*, std::size_t) override { return true; }
  bool answers_prompts() const override { return false; }
  std::string_view read_failure() const override { return {}; }
  std::string_view write_failure() const override { return {}; }

 private:
  std::string_view rest_;
};

}  // namespace

struct Replayer::Machine final : RunObserver {
  void computed(const FarmPlan& plan, const RentBidResult& result) override {
    replay.computed = true;
    replay.plan = plan;
    replay.result = result;
    if (watcher != nullptr) watcher->computed(plan, result);
  }
  void moving_to(Step step, const FarmPlan& plan) override {
    if (watcher != nullptr) watcher->moving_to(step, plan);
  }

  AnswerBytes device;
  // Made afresh in place for every run: a run starts from the console's first state.
  std::optional<console::Console> console;
  Replay replay;
  ReplayWatcher* watcher = nullptr;
};

Replayer::Replayer() : machine_(std::make_unique<Machine>()) {}

Replayer::~Replayer() = default;

const Replay& Replayer::run(std::string_view answers, ReplayWatcher* watcher) {
  Machine& m = *machine_;
  m.replay = Replay{};
  m.watcher = watcher;
  m.device.start(answers);
  m.console.emplace(m.device);
  m.console->set_line_listener(watcher);
  m.replay.end = run_dialogue(*m.console, &m, watcher);
  return m.replay;
}

}  // namespace acrewise::dialogue
