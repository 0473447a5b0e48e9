// The page's program: the dialogue of ACREWISE on the page's terminal. The page starts
// a fresh instance of the module for every run and learns how the run ended from
// Module.acrewiseEnded.
#include <emscripten.h>

#include "console/browser_device.hpp"
#include "console/console.hpp"
#include "dialogue/run_dialogue.hpp"

namespace {

EM_JS(void, page_ended, (int status), { Module["acrewiseEnded"](status); });

}  // namespace

int main() {
  // In static storage: the console's buffers are larger than a small stack.
  static acrewise::console::BrowserDevice device;
  static acrewise::console::Console console(device);
  const auto status = acrewise::dialogue::run_dialogue(console);
  console.flush();
  page_ended(static_cast<int>(status));
  return static_cast<int>(status);
}
