/*
 * Gives a PDF surface its title, its creator and, where the environment fixes one, its creation
 * date: set_pdf_metadata takes the seconds from source_date_epoch, splits them with utc and hands
 * cairo ISO 8601 text.
 */
#include "whatif/paint/pdf_dates.hpp"

#include <cairo-pdf.h>

#include <charconv>
#include <cstdlib>
#include <string>

namespace acrewise::whatif {

std::optional<std::time_t> source_date_epoch() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr || *epoch == '\0') return std::nullopt;
  const char* end = epoch + std::char_traits<char>::length(epoch);
  long long seconds = 0;
  // The number must reach the end of the value: "12x" stops at the x and counts as not set.
  if (std::from_chars(epoch, end, seconds).ptr != end) return std::nullopt;
  return static_cast<std::time_t>(seconds);
}

std::tm utc(std::time_t time) {
  std::tm parts{};
#ifdef _WIN32
  // The two platforms take these arguments in opposite order.
  gmtime_s(&parts, &time);
#else
  gmtime_r(&time, &parts);
#endif
  return parts;
}

void set_pdf_metadata(cairo_surface_t* surface, const char* title) {
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR,
                                 "acrewise-whatif " ACREWISE_VERSION);
  if (const std::optional<std::time_t> epoch = source_date_epoch()) {
    const std::tm parts = utc(*epoch);
    char created[32];
    std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &parts);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, created);
  }
}

}  // namespace acrewise::whatif
