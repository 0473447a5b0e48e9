#pragma once
// The chart and the sheet as files: what the paint step gives, written whole or not at
// all (OutputFile).

#include <span>
#include <string>
#include <string_view>

#include "whatif/analysis/analysis.hpp"
#include "whatif/paint/chart_paint.hpp"
#include "whatif/paint/sheet_paint.hpp"

namespace acrewise::whatif {

// Writes the chart (paint_chart_picture) to `path`. False with `error` ("PATH: cause")
// when the file cannot be written; then no file is left at `path`.
bool write_chart(const std::string& path, ChartFormat format, ChartSize size,
                 std::span<const TractAnalysis> tracts, bool compare, std::string& error,
                 ChartKind kind = ChartKind::Bids, const FarmTotals* farm = nullptr);

// Writes the sheet (paint_sheet_picture) to `path`, the same way.
bool write_sheet(const std::string& path, std::span<const TractAnalysis> tracts, Paper paper,
                 std::string_view date, std::string& error, bool compare = false,
                 const FarmTotals* farm = nullptr);

// Writes the lease summary (paint_lease_picture) to `path`, the same way.
bool write_lease(const std::string& path, std::span<const TractAnalysis> tracts, Paper paper,
                 std::string_view date, std::string& error);

}  // namespace acrewise::whatif
