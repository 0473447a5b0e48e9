#pragma once
// The sheet on paper: each tract's SheetLayout drawn into one PDF page, its text real
// text, through cairo and pango as the chart is painted.

#include <span>
#include <string>
#include <string_view>

#include "whatif/analysis/analysis.hpp"
#include "whatif/pictures/sheet_layout.hpp"

namespace acrewise::whatif {

// Today's date as YYYY-MM-DD: the local date, or where SOURCE_DATE_EPOCH is set (for
// reproducible output) the UTC date of that time.
std::string sheet_date();

// Writes one page per tract to `path` as a PDF, after a summary page of them all with
// `compare`. False with `error` ("PATH: cause") when it cannot be written; then no
// file is left at `path`.
bool write_sheet(const std::string& path, std::span<const TractAnalysis> tracts, Paper paper,
                 std::string_view date, std::string& error, bool compare = false);

}  // namespace acrewise::whatif
