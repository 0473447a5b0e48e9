/*
 * Turns a computed chart layout into cairo drawing calls and streams the result to a sink as SVG,
 * PNG or PDF. The picture function makes one FontSet, lays the chart out with it as the measurer,
 * opens a surface for the format and draws with the same FontSet, so that boxes and glyphs agree.
 * The helpers share the cairo context's state: whoever sets dashes clears them again, while line
 * caps stay as last set. Errors are not checked call by call, since cairo keeps the first one in
 * the context or surface and the status is read at the end.
 */
#include "whatif/paint/chart_paint.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>

#include "whatif/paint/pdf_dates.hpp"

namespace acrewise::whatif {
namespace {

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPointer = std::unique_ptr<PangoLayout, LayoutDeleter>;

struct FontDeleter {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};

// The caller owns the returned context and must unref it; the font map belongs to pango. The
// options are copied into the context, so they are destroyed here.
PangoContext* new_context() {
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  return context;
}

// The size is absolute, in the units of the drawing, so no screen resolution scales it: size 12
// becomes 12 * 1024 = 12288 pango units. The length goes along with the text because a string_view
// need not end in a null.
LayoutPointer text_layout(PangoContext* context, std::string_view text, const TextStyle& style) {
  LayoutPointer layout(pango_layout_new(context));
  std::unique_ptr<PangoFontDescription, FontDeleter> font(pango_font_description_new());
  pango_font_description_set_family(font.get(), "DejaVu Sans");
  pango_font_description_set_weight(font.get(),
                                    style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(font.get(), style.size * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return layout;
}

void set_colour(cairo_t* cr, const Colour& colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// Dashes grow with the line: a width of 2 gives 8 on and 6 off. The cap is whatever the caller has
// set.
void stroke_rule(cairo_t* cr, const Rule& rule) {
  set_colour(cr, rule.colour);
  cairo_set_line_width(cr, rule.width);
  if (rule.dashed) {
    const double dashes[] = {rule.width * 4, rule.width * 3};
    cairo_set_dash(cr, dashes, 2, 0);
  }
  cairo_move_to(cr, rule.from.x, rule.from.y);
  cairo_line_to(cr, rule.to.x, rule.to.y);
  cairo_stroke(cr);
  // The dash pattern outlives the stroke, so without this the next solid line on the context would
  // come out dashed.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void paint_marker(cairo_t* cr, const Marker& marker) {
  const double r = marker.radius;
  switch (marker.shape) {
    case Marker::Shape::Dot:
      set_colour(cr, marker.colour);
      cairo_arc(cr, marker.at.x, marker.at.y, r, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
      break;
    case Marker::Shape::Circle:
      // With r = 10 the ring's pen is 4 wide and centred on the radius, so it covers 8 to 12 from
      // the centre, around a dot of radius 3. The fill preserves the path because the same circle
      // is then stroked.
      cairo_arc(cr, marker.at.x, marker.at.y, r, 0, 2 * std::numbers::pi);
      set_colour(cr, white);
      cairo_fill_preserve(cr);
      set_colour(cr, marker.colour);
      cairo_set_line_width(cr, r * 0.4);
      cairo_stroke(cr);
      cairo_arc(cr, marker.at.x, marker.at.y, r * 0.3, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
      break;
    case Marker::Shape::Diamond:
      cairo_move_to(cr, marker.at.x, marker.at.y - r);
      cairo_line_to(cr, marker.at.x + r, marker.at.y);
      cairo_line_to(cr, marker.at.x, marker.at.y + r);
      cairo_line_to(cr, marker.at.x - r, marker.at.y);
      cairo_close_path(cr);
      set_colour(cr, marker.colour);
      // The path is kept for a white edge, drawn after the fill so that it lies on top and sets
      // the diamond off from the lines beneath it.
      cairo_fill_preserve(cr);
      set_colour(cr, white);
      cairo_set_line_width(cr, r * 0.2);
      cairo_stroke(cr);
      break;
  }
}

// A white ground under a label that lies on the lines of the plot.
void paint_backing(cairo_t* cr, const Text& text) {
  const double m = text.style.size * backing_margin;
  cairo_rectangle(cr, text.box.x - m, text.box.y - m, text.box.width + 2 * m,
                  text.box.height + 2 * m);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.88);
  cairo_fill(cr);
}

// The closure must be a PictureSink pointer, exactly as handed to cairo. A refusal becomes a write
// error, which the painting function later tells apart from cairo's own failures.
cairo_status_t write_to(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<PictureSink*>(closure)->write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                 : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

// Two contexts, because drawing adapts its context to the target's transformation and surface;
// measuring keeps one that no drawing has touched, so sizes don't depend on what was painted
// before.
FontSet::FontSet() : measuring_(new_context()), drawing_(new_context()) {}

FontSet::~FontSet() {
  g_object_unref(measuring_);
  g_object_unref(drawing_);
}

TextSize FontSet::measure(std::string_view text, const TextStyle& style) const {
  const LayoutPointer layout = text_layout(measuring_, text, style);
  PangoRectangle logical;
  // The logical extents, not the ink: the height is that of the line, whichever letters it holds.
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE,
          static_cast<double>(logical.height) / PANGO_SCALE};
}

void FontSet::draw(cairo_t* cr, const Text& text) const {
  if (text.text.empty()) return;
  cairo_save(cr);
  if (text.upright) {
    // Upright text starts at the bottom left of its box and reads upwards: after the quarter turn
    // its x axis points up the page and its y axis to the right.
    cairo_translate(cr, text.box.x, text.box.bottom());
    cairo_rotate(cr, -std::numbers::pi / 2);
  } else {
    cairo_translate(cr, text.box.x, text.box.y);
  }
  // This must follow the translation and rotation, and come before the layout is made, so that
  // pango shapes the text for the matrix it will be drawn under.
  pango_cairo_update_context(cr, drawing_);
  const LayoutPointer layout = text_layout(drawing_, text.text, text.style);
  set_colour(cr, text.colour);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

// Later items cover earlier ones, so the order of the steps is the stacking order: grid, shades,
// bars, rules, series, markers, legend samples, label backings and last the texts.
void paint_chart(cairo_t* cr, const ChartLayout& layout, const FontSet& fonts) {
  cairo_save(cr);
  cairo_rectangle(cr, layout.area.x, layout.area.y, layout.area.width, layout.area.height);
  set_colour(cr, white);
  cairo_fill(cr);
  // Butt caps end the grid lines and rules exactly at their end points.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (const Rule& rule : layout.grid_lines)
    stroke_rule(cr, rule);
  for (const Shade& shade : layout.shades) {
    if (shade.outline.empty()) continue;
    cairo_move_to(cr, shade.outline.front().x, shade.outline.front().y);
    for (const Point& point : shade.outline)
      cairo_line_to(cr, point.x, point.y);
    cairo_close_path(cr);
    set_colour(cr, shade.colour);
    cairo_fill(cr);
  }
  for (const Bar& bar : layout.bars) {
    cairo_rectangle(cr, bar.box.x, bar.box.y, bar.box.width, bar.box.height);
    set_colour(cr, bar.colour);
    cairo_fill(cr);
  }
  for (const Rule& rule : layout.rules)
    stroke_rule(cr, rule);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Round caps hold from here on, for the legend's samples too. They lengthen each dash by half a
  // width at both ends: a series 2 wide has dashes of 6 and gaps of 4, seen as 8 and 2.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const Series& series : layout.series) {
    if (series.points.empty()) continue;
    set_colour(cr, series.colour);
    cairo_set_line_width(cr, series.width);
    if (series.dashed) {
      const double dashes[] = {series.width * 3, series.width * 2};
      cairo_set_dash(cr, dashes, 2, 0);
    }
    cairo_move_to(cr, series.points.front().x, series.points.front().y);
    // The first point is visited twice on purpose or not at no cost to a longer line; for a series
    // of one point it makes a segment of no length, which round caps show as a dot.
    for (const Point& point : series.points)
      cairo_line_to(cr, point.x, point.y);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  for (const Marker& marker : layout.markers)
    paint_marker(cr, marker);
  for (const LegendEntry& entry : layout.legend)
    stroke_rule(cr, entry.sample);
  // All the backings go down before any text, or the backing of one label could blot out a
  // neighbour.
  for (const Text& label : layout.labels)
    paint_backing(cr, label);
  for (const Text* text : chart_texts(layout))
    fonts.draw(cr, *text);
  cairo_restore(cr);
}

std::optional<ChartFormat> chart_format_for(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  // A dot before the last separator belongs to a directory: in "charts.png/bid" the dot is at 6
  // and the slash at 10, so there is no format.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::nullopt;
  std::string extension;
  for (char c : path.substr(dot + 1))
    extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "svg") return ChartFormat::Svg;
  if (extension == "png") return ChartFormat::Png;
  if (extension == "pdf") return ChartFormat::Pdf;
  return std::nullopt;
}

std::optional<std::string> paint_chart_picture(PictureSink& out, ChartFormat format, ChartSize size,
                                               std::span<const TractAnalysis> tracts, bool compare,
                                               ChartKind kind, const FarmTotals* farm) {
  const FontSet fonts;
  const double width = size.width;
  const double height = size.height;
  const Box area{0, 0, width, height};
  const ChartStyle style = chart_style_for(width, height);
  // Reads the first tract, so it may be called only when there is one; the choice below sees to
  // that. Bids leaves the switch for the chart after it.
  const auto tract_chart = [&] {
    switch (kind) {
      case ChartKind::Bids:
        break;
      case ChartKind::Rents:
        return layout_rents_chart(tracts.front(), area, style, fonts);
      case ChartKind::Risk:
        return layout_risk_chart(tracts.front(), area, style, fonts);
    }
    return layout_tract_chart(tracts.front(), area, style, fonts);
  };
  // No tracts, or several, give the comparison even without `compare`, and `kind` then has no
  // effect.
  const ChartLayout layout = compare || tracts.size() != 1
                                 ? layout_compare_chart(tracts, area, style, fonts, farm)
                                 : tract_chart();
  cairo_surface_t* surface = nullptr;
  switch (format) {
    case ChartFormat::Svg:
      surface = cairo_svg_surface_create_for_stream(write_to, &out, width, height);
      // Pixels, as for a PNG: a browser shows the picture at the size asked.
      cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
      break;
    case ChartFormat::Pdf:
      surface = cairo_pdf_surface_create_for_stream(write_to, &out, width, height);
      set_pdf_metadata(surface, layout.title.text.c_str());
      break;
    case ChartFormat::Png:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
      break;
  }
  // A surface that could not be made gives a context already in error: the painting then does
  // nothing and the status below tells why.
  cairo_t* cr = cairo_create(surface);
  paint_chart(cr, layout, fonts);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // An image surface holds only pixels, so a PNG reaches the sink here, and only if the painting
  // went well.
  if (status == CAIRO_STATUS_SUCCESS && format == ChartFormat::Png)
    status = cairo_surface_write_to_png_stream(surface, write_to, &out);
  // SVG and PDF may hand over their last bytes only on finishing, so the surface's status is read
  // after this and before the surface is destroyed. An earlier error is kept.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // A write error means that the sink refused, so none is returned and the caller has to ask the
  // sink whether the picture is whole.
  if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR)
    return cairo_status_to_string(status);
  return std::nullopt;
}

}  // namespace acrewise::whatif
