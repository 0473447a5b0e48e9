#pragma once
// The paint step: draws a ChartLayout (or any placed Text) on a cairo context with
// pango's fonts, deciding nothing, and writes charts as SVG, PNG or PDF files. The
// fonts are set up only when a FontSet is made, so nothing starts unless a picture is
// asked for.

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

// Writes the chart of one tract, of `kind`, or with `compare` the bars of all of them,
// to `path` in `format`: pixels for a PNG or an SVG, points for a PDF. False with
// `error` ("PATH: cause") when the file cannot be written; then no file is left at
// `path`. REQUIRES for ChartKind::Risk: one tract, with risk figures and their curves.
bool write_chart(const std::string& path, ChartFormat format, ChartSize size,
                 std::span<const TractAnalysis> tracts, bool compare, std::string& error,
                 ChartKind kind = ChartKind::Bids);

}  // namespace acrewise::whatif
