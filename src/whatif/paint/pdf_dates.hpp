#pragma once
// The dates of the PDF files, the sheet's and the chart's alike: SOURCE_DATE_EPOCH,
// where it is set, stands for the time of the run, so that the same files give the
// same bytes.

#include <ctime>
#include <optional>

typedef struct _cairo_surface cairo_surface_t;

namespace acrewise::whatif {

// The time that SOURCE_DATE_EPOCH gives in seconds, where it is set to one.
std::optional<std::time_t> source_date_epoch();

// `time` as a calendar time in UTC.
std::tm utc(std::time_t time);

// The title and the creator of a PDF surface, and its creation date from
// SOURCE_DATE_EPOCH where set (otherwise cairo writes the time of the run).
void set_pdf_metadata(cairo_surface_t* surface, const char* title);

}  // namespace acrewise::whatif
