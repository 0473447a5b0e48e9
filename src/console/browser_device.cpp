#include "console/browser_device.hpp"

#include <emscripten.h>

#include <algorithm>

namespace acrewise::console {
namespace {

// The page's script: Module.acrewiseRead resolves with the bytes of the next line (at
// most `size` of them), or with null at the end of the input; Module.acrewiseWrite
// takes a copy of the bytes for the terminal.
// clang-format off
EM_ASYNC_JS(int, page_read, (char* buffer, int size), {
  const bytes = await Module["acrewiseRead"](size);
  if (!bytes) return 0;
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

EM_JS(void, page_write, (const char* data, int size), {
  Module["acrewiseWrite"](HEAPU8.slice(data, data + size));
});
// clang-format on

// Pieces small enough for the int of the script's side.
constexpr std::size_t largest = 1 << 30;

}  // namespace

DeviceRead BrowserDevice::read(char* buffer, std::size_t size) {
  const int got = page_read(buffer, static_cast<int>(std::min(size, largest)));
  if (got <= 0) return {DeviceReadStatus::EndOfInput, 0};
  return {DeviceReadStatus::Bytes, static_cast<std::size_t>(got)};
}

bool BrowserDevice::write(const char* data, std::size_t size) {
  while (size > 0) {
    const std::size_t piece = std::min(size, largest);
    page_write(data, static_cast<int>(piece));
    data += piece;
    size -= piece;
  }
  return true;
}

}  // namespace acrewise::console
