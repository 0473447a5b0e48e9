// The page's what-if panel as a module of its own, run in a worker beside the page (or,
// where a page cannot start one, on its thread): the panel's outputs for the fields as
// typed, of the answers the dialogue's module has read or of a tract file. The
// dialogue's module (main.cpp) waits on the terminal; this one answers at once, and
// never inside the dialogue's read.
#include <emscripten.h>

#include <string>

#include "page/whatif_panel.hpp"

namespace {

// clang-format off
// The width and height of a line of text in the page's fonts, as the chart's SVG sets it.
EM_JS(void, panel_measure_text, (const char* text, double size, int bold, double* width,
                                 double* height), {
  const measured = Module["acrewiseMeasureText"](UTF8ToString(text), size, bold !== 0);
  HEAPF64[width >> 3] = measured.width;
  HEAPF64[height >> 3] = measured.height;
});
// clang-format on

// The chart's text measured by the browser, so that the layout reserves what the page draws.
class PageMeasure final : public acrewise::whatif::TextMeasure {
 public:
  acrewise::whatif::TextSize measure(std::string_view text,
                                     const acrewise::whatif::TextStyle& style) const override {
    const std::string terminated(text);
    acrewise::whatif::TextSize size;
    panel_measure_text(terminated.c_str(), style.size, style.bold ? 1 : 0, &size.width,
                       &size.height);
    return size;
  }
};

}  // namespace

// The panel's output (0: the view, 1: CSV, 2: JSON, 3: the tract file of the answers)
// for the fields as typed (TypedFields), of the `size` bytes at `bytes`: the answers
// read so far or, with `is_tract`, a tract file; named `file`. Null where the output
// cannot be made (a field does not read, nothing has been computed yet). The text
// stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* panel_whatif(const char* fields_json, const char* file,
                                                         const char* bytes, std::size_t size,
                                                         int is_tract, int output) {
  static std::string out;
  static const PageMeasure measure;
  static acrewise::page::TypedFields typed;
  if (!typed.read(fields_json)) return nullptr;
  const acrewise::page::PanelSource source{std::string_view(bytes, size), file, is_tract != 0};
  if (!acrewise::page::panel_output(source, typed.fields(),
                                    static_cast<acrewise::page::PanelOutput>(output), measure, out))
    return nullptr;
  return out.c_str();
}
