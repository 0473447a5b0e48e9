#pragma once
// The sheet on paper: each tract's SheetLayout drawn into one PDF page, its text real
// text, through cairo and pango as the chart is painted, given as the PDF's bytes.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "whatif/analysis/analysis.hpp"
#include "whatif/paint/chart_paint.hpp"
#include "whatif/pictures/sheet_layout.hpp"

namespace acrewise::whatif {

// Today's date as YYYY-MM-DD: the local date, or where SOURCE_DATE_EPOCH is set (for
// reproducible output) the UTC date of that time.
std::string sheet_date();

// Paints one page per tract into `out` as a PDF, after a summary page of them all with
// `compare` (its last row the farm's, where given). cairo's cause where painting failed
// other than by a write that `out` refused; none otherwise.
std::optional<std::string> paint_sheet_picture(PictureSink& out,
                                               std::span<const TractAnalysis> tracts, Paper paper,
                                               std::string_view date, bool compare = false,
                                               const FarmTotals* farm = nullptr);

// Paints the lease summary of each tract that has one, a page each, into `out` as a
// PDF, as paint_sheet_picture does.
std::optional<std::string> paint_lease_picture(PictureSink& out,
                                               std::span<const TractAnalysis> tracts, Paper paper,
                                               std::string_view date);

}  // namespace acrewise::whatif
