/*
 * Turns laid-out sheets into PDF bytes that cairo streams to a PictureSink. Both public painters
 * hand paint_pages a callback; it receives the fonts and a function that draws one SheetLayout and
 * ends its page, so the callback alone decides which pages there are and in what order. Errors are
 * gathered once, after the last page, because cairo keeps the first one and ignores drawing after
 * it.
 */
#include "whatif/paint/sheet_paint.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "whatif/paint/chart_paint.hpp"
#include "whatif/paint/pdf_dates.hpp"

namespace acrewise::whatif {

std::string sheet_date() {
  std::tm parts{};
  if (const std::optional<std::time_t> epoch = source_date_epoch()) {
    parts = utc(*epoch);
  } else {
    const std::time_t now = std::time(nullptr);
#ifdef _WIN32
    localtime_s(&parts, &now);
#else
    localtime_r(&now, &parts);
#endif
  }
  // Ten characters and the closing null fit easily, as in "2024-04-30".
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

namespace {

// A PDF of pages of the paper's size into `out`, each laid out by `pages` through the
// painter it is given; cairo's cause where painting failed other than by a write that
// `out` refused.
template <class Pages>
std::optional<std::string> paint_pages(PictureSink& out, Paper paper, const char* title,
                                       Pages pages) {
  // The same fonts measure the text during layout and draw it afterwards, so the widths planned
  // are the widths painted.
  const FontSet fonts;
  const PaperSize size = paper_size(paper);
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        // A refused write becomes cairo's write error, which the surface then keeps.
        return static_cast<PictureSink*>(closure)->write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                       : CAIRO_STATUS_WRITE_ERROR;
      },
      &out, size.width, size.height);
  set_pdf_metadata(surface, title);
  cairo_t* cr = cairo_create(surface);
  const auto paint_page = [&](const SheetLayout& layout) {
    // Shades go first, since whatever is painted later covers them: the rules and texts must stay
    // visible on top.
    for (const Box& box : layout.shades) {
      cairo_rectangle(cr, box.x, box.y, box.width, box.height);
      cairo_set_source_rgb(cr, sheet_shade.red, sheet_shade.green, sheet_shade.blue);
      cairo_fill(cr);
    }
    for (const Rule& rule : layout.rules) {
      cairo_set_source_rgb(cr, rule.colour.red, rule.colour.green, rule.colour.blue);
      cairo_set_line_width(cr, rule.width);
      cairo_move_to(cr, rule.from.x, rule.from.y);
      cairo_line_to(cr, rule.to.x, rule.to.y);
      cairo_stroke(cr);
    }
    for (const Text& text : layout.texts)
      fonts.draw(cr, text);
    if (layout.chart) paint_chart(cr, *layout.chart, fonts);
    // Emits the page and leaves a blank one for the next layout.
    cairo_show_page(cr);
  };
  pages(fonts, paint_page);
  // The status has to be read before cairo_destroy, which gives up the context it belongs to.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF through the callback, so the sink must still be
  // alive, and the surface's status is final only after this.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // A write error gives no cause here, so a caller must ask the sink whether the bytes were taken.
  if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR)
    return cairo_status_to_string(status);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> paint_sheet_picture(PictureSink& out,
                                               std::span<const TractAnalysis> tracts, Paper paper,
                                               std::string_view date, bool compare,
                                               const FarmTotals* farm) {
  return paint_pages(out, paper, "ACREWISE cash rent bid", [&](const FontSet& fonts, auto paint) {
    // The summary comes before the tracts' pages and is laid out from all of them at once.
    if (compare) paint(layout_summary_sheet(tracts, paper, date, fonts, farm));
    // A tract may take several pages; they follow one another before the next tract begins.
    for (const TractAnalysis& tract : tracts)
      for (const SheetLayout& page : layout_sheet(tract, paper, date, fonts))
        paint(page);
  });
}

std::optional<std::string> paint_lease_picture(PictureSink& out,
                                               std::span<const TractAnalysis> tracts, Paper paper,
                                               std::string_view date) {
  return paint_pages(out, paper, "ACREWISE lease summary", [&](const FontSet& fonts, auto paint) {
    // Tracts without a lease summary are passed over and leave no blank page.
    for (const TractAnalysis& tract : tracts)
      if (tract.lease_summary) paint(layout_lease_summary(tract, paper, date, fonts));
  });
}

}  // namespace acrewise::whatif
