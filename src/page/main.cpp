// The page's program: the dialogue of ACREWISE on the page's terminal, its answers
// recorded as `acrewise --record` records them, and the bytes it has read, which the
// what-if panel (panel_main.cpp, in a module of its own) replays for its figures. The
// page starts a fresh instance of the module for every run and learns how the run
// ended from Module.acrewiseEnded.
#include <emscripten.h>

#include <string>

#include "console/browser_device.hpp"
#include "console/console.hpp"
#include "console/line_recording.hpp"
#include "dialogue/run_dialogue.hpp"
#include "program/exit_status.hpp"

namespace {

using acrewise::console::DeviceRead;
using acrewise::console::DeviceReadStatus;

// clang-format off
EM_JS(void, page_ended, (int status), {
  Module["acrewiseEnded"](status);
});
// clang-format on

// The page's device, keeping every byte that the run has read: replayed, they bring the
// dialogue to where the run is, which is what the what-if panel asks its questions of.
class KeptInputDevice final : public acrewise::console::ConsoleDevice {
 public:
  DeviceRead read(char* buffer, std::size_t size) override {
    const DeviceRead got = device_.read(buffer, size);
    if (got.status == DeviceReadStatus::Bytes) input_.append(buffer, got.size);
    return got;
  }
  bool write(const char* data, std::size_t size) override { return device_.write(data, size); }
  bool answers_prompts() const override { return device_.answers_prompts(); }
  std::string_view read_failure() const override { return device_.read_failure(); }
  std::string_view write_failure() const override { return device_.write_failure(); }

  const std::string& input() const { return input_; }

 private:
  acrewise::console::BrowserDevice device_;
  std::string input_;
};

// The answers as `acrewise --record` writes them into its file, kept for the page's
// download: piped into acrewise, or loaded into the page, they give the same run.
class PageRecording final : public acrewise::console::LineListener {
 public:
  bool line_delivered(const acrewise::console::DeliveredLine& line) override {
    char bytes[acrewise::console::max_recorded_line];
    answers_.append(bytes,
                    acrewise::console::recorded_line(line.bytes, line.ended_by_line_feed, bytes));
    return true;
  }
  const std::string& answers() const { return answers_; }

 private:
  std::string answers_;
};

PageRecording recording;

KeptInputDevice& device() {
  // In static storage: the console's buffers are larger than a small stack.
  static KeptInputDevice kept;
  return kept;
}

}  // namespace

// For the page's script, between reads: the bytes the run has read so far
// (page_input_size of them), the answers the what-if panel replays.
extern "C" EMSCRIPTEN_KEEPALIVE const char* page_input() {
  return device().input().data();
}
extern "C" EMSCRIPTEN_KEEPALIVE std::size_t page_input_size() {
  return device().input().size();
}

// For the page's script: the answers recorded so far (page_recording_size bytes).
extern "C" EMSCRIPTEN_KEEPALIVE const char* page_recording() {
  return recording.answers().data();
}
extern "C" EMSCRIPTEN_KEEPALIVE std::size_t page_recording_size() {
  return recording.answers().size();
}

int main() {
  static acrewise::console::Console console(device());
  console.set_line_listener(&recording);
  const acrewise::dialogue::RunEnd end = acrewise::dialogue::run_dialogue(console);
  console.flush();
  // The page shows the status that acrewise would exit with.
  const int status = static_cast<int>(
      acrewise::program::end_report(end, device().read_failure(), device().write_failure()).status);
  page_ended(status);
  return status;
}
