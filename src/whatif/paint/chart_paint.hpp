#pragma once
// The paint step: draws a ChartLayout (or any placed Text) on a cairo context with
// pango's fonts, deciding nothing, and gives charts as the bytes of SVG, PNG or PDF
// files, which the program writes. The fonts are set up only when a FontSet is made,
// so nothing starts unless a picture is asked for.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "whatif/analysis/analysis.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/drawing.hpp"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

namespace acrewise::whatif {

// The fonts of every picture ("DejaVu Sans", hinting off so that a text measures the
// same on every surface), both for measuring and for drawing.
class FontSet final : public TextMeasure {
 public:
  FontSet();
  ~FontSet() override;
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  TextSize measure(std::string_view text, const TextStyle& style) const override;
  // Draws `text` in its box; a label's backing is the caller's.
  void draw(cairo_t* cr, const Text& text) const;

 private:
  PangoContext* measuring_;
  PangoContext* drawing_;
};

// Draws the whole layout, background included.
void paint_chart(cairo_t* cr, const ChartLayout& layout, const FontSet& fonts);

enum class ChartFormat { Svg, Png, Pdf };

// The format named by the extension of `path` (".svg", ".png", ".pdf", in any case).
std::optional<ChartFormat> chart_format_for(std::string_view path);

struct ChartSize {
  int width = 1200;
  int height = 750;
};

// Where a picture's bytes go as cairo makes them: the program's file, a test's memory.
class PictureSink {
 public:
  virtual ~PictureSink() = default;
  // False when the bytes cannot be taken: the picture then stops, and the sink knows why.
  virtual bool write(const void* data, std::size_t size) = 0;
};

// Paints the chart of one tract, of `kind`, or with `compare` the bars of all of them
// (and the farm's, where given), into `out` in `format`: pixels for a PNG or an SVG,
// points for a PDF. cairo's cause where painting failed other than by a write that `out`
// refused; none otherwise.
// REQUIRES for ChartKind::Risk: one tract, with risk figures and their curves.
std::optional<std::string> paint_chart_picture(PictureSink& out, ChartFormat format, ChartSize size,
                                               std::span<const TractAnalysis> tracts, bool compare,
                                               ChartKind kind = ChartKind::Bids,
                                               const FarmTotals* farm = nullptr);

}  // namespace acrewise::whatif
