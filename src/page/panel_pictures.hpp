#pragma once
// The pictures of the page's what-if panel as JSON for the panel's script to draw as
// SVG, every shape placed and coloured by the companion's layouts: the charts laid out
// at the width the panel shows them, with type no smaller than the page's small print.

#include <nlohmann/json.hpp>

#include "whatif/analysis/analysis.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/sheet_layout.hpp"

namespace acrewise::page {

// The charts' sizes on the page, in CSS pixels: as wide as shown (within these), a
// little more than half as high, the type at least 11 pixels; narrower than a small
// tablet, the legend under the plot.
inline constexpr double narrowest_chart = 280;
inline constexpr double widest_chart = 1200;
inline constexpr double legend_beside_from = 560;
inline constexpr whatif::ChartStyle chart_style{
    .title = 14, .axis_title = 12.5, .tick = 11.5, .label = 11.5};

// The area of a chart laid out `width` pixels wide (held within the widths above),
// before a legend under the plot makes it taller, and its style.
whatif::Box chart_area(double width);
whatif::ChartStyle chart_style_at(double width);

// The layout's shapes in the order that acrewise-whatif paints them: {"width",
// "height", "shapes"}, each shape {"shape": "rect", "polygon", "line", "polyline",
// "marker", "backing" or "text", with its place, colour and size}.
nlohmann::ordered_json chart_json(const whatif::ChartLayout& layout);

// The pages of a sheet (acrewise-whatif --sheet's layout) for the page to print:
// {"width", "height"} of the paper in points and "pages", each {"shades", "rules",
// "texts", "chart": chart_json or null}, every place in points from the page's top left.
nlohmann::ordered_json sheet_json(const std::vector<whatif::SheetLayout>& pages);

// Each chart of `tract` that its figures give, laid out `width` pixels wide: the bids
// (always), the rents (with both sides of the rent) and the risk (with risk terms), as
// {"kind", "title", "chart": chart_json}.
nlohmann::ordered_json tract_charts(const whatif::TractAnalysis& tract, double width,
                                    const whatif::TextMeasure& measure);

}  // namespace acrewise::page
