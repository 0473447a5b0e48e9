/*
 * Turns finished chart and sheet layouts into JSON shapes for a script to draw. For a tract's
 * charts, one requested width settles the area and the style, the layout functions place
 * everything within them, and chart_json lists the result. Sheets arrive already laid out, and a
 * page that holds a chart goes through the same chart_json. Shapes are painted in list order, so
 * the order of the loops decides what covers what.
 */
#include "page/panel_pictures.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "whatif/analysis/number_text.hpp"

namespace acrewise::page {
namespace {

using Json = nlohmann::ordered_json;

std::string css_colour(const whatif::Colour& colour) {
  // Each part is a fraction of 1: 0.5 gives 127.5, which lround takes to 128.
  const auto channel = [](double part) { return std::to_string(std::lround(part * 255)); };
  return "rgb(" + channel(colour.red) + "," + channel(colour.green) + "," + channel(colour.blue) +
         ")";
}

Json box(const whatif::Box& b) {
  return {{"x", b.x}, {"y", b.y}, {"width", b.width}, {"height", b.height}};
}

// Each point becomes a two-number array, [x, y]; an empty list gives [] rather than null.
Json points(const std::vector<whatif::Point>& list) {
  Json all = Json::array();
  for (const whatif::Point& p : list)
    all.push_back({p.x, p.y});
  return all;
}

// Grid lines, rules and legend samples all go out as "line", so `role` is what tells them apart.
Json rule(const whatif::Rule& r, std::string_view role) {
  return {{"shape", "line"},
          {"role", role},
          {"x1", r.from.x},
          {"y1", r.from.y},
          {"x2", r.to.x},
          {"y2", r.to.y},
          {"stroke", css_colour(r.colour)},
          {"width", r.width},
          {"dashed", r.dashed}};
}

Json text(const whatif::Text& t) {
  return {{"shape", "text"},      {"text", t.text},       {"box", box(t.box)},
          {"size", t.style.size}, {"bold", t.style.bold}, {"fill", css_colour(t.colour)},
          {"upright", t.upright}};
}

// These words are the "kind" in the output, so the script's drawing depends on them; a Circle goes
// out as "base".
std::string_view marker_shape(whatif::Marker::Shape shape) {
  switch (shape) {
    case whatif::Marker::Shape::Dot:
      return "dot";
    case whatif::Marker::Shape::Circle:
      return "base";
    case whatif::Marker::Shape::Diamond:
      return "break-even";
  }
  return "dot";
}

}  // namespace

whatif::Box chart_area(double width) {
  // A width that is not finite becomes 640 before the clamp, since NaN compares false with both
  // bounds and would pass through it. Width 100 is held to 280 and gets height 240, as 280 x 0.8 =
  // 224 is too low; 500 gives 400; 560 gives 347.2; 1000 gives 480, the cap on 620.
  const double shown =
      std::clamp(std::isfinite(width) ? width : 640.0, narrowest_chart, widest_chart);
  return {0, 0, shown,
          shown < legend_beside_from ? std::max(240.0, shown * 0.8)
                                     : std::clamp(shown * 0.62, 240.0, 480.0)};
}

whatif::ChartStyle chart_style_at(double width) {
  whatif::ChartStyle style = chart_style;
  // Tests the clamped width, as chart_area does, so the legend moves and the height rule changes
  // at the same width.
  style.legend_below = chart_area(width).width < legend_beside_from;
  return style;
}

Json chart_json(const whatif::ChartLayout& layout) {
  Json shapes = Json::array();
  // The white ground comes first, or it would cover the shapes after it.
  shapes.push_back({{"shape", "rect"}, {"box", box(layout.area)}, {"fill", "rgb(255,255,255)"}});
  for (const whatif::Rule& r : layout.grid_lines)
    shapes.push_back(rule(r, "grid-line"));
  for (const whatif::Shade& shade : layout.shades)
    if (!shade.outline.empty())
      shapes.push_back({{"shape", "polygon"},
                        {"points", points(shade.outline)},
                        {"fill", css_colour(shade.colour)}});
  for (const whatif::Bar& bar : layout.bars)
    shapes.push_back({{"shape", "rect"}, {"box", box(bar.box)}, {"fill", css_colour(bar.colour)}});
  for (const whatif::Rule& r : layout.rules)
    shapes.push_back(rule(r, "rule"));
  for (const whatif::Series& series : layout.series) {
    if (series.points.empty()) continue;
    // A series without a name is called by its yield change, so "name" is filled in either way.
    shapes.push_back(
        {{"shape", "polyline"},
         {"points", points(series.points)},
         {"stroke", css_colour(series.colour)},
         {"width", series.width},
         {"dashed", series.dashed},
         {"name", series.name.empty() ? whatif::change_text(series.yield_change) : series.name}});
  }
  for (const whatif::Marker& m : layout.markers)
    shapes.push_back({{"shape", "marker"},
                      {"kind", marker_shape(m.shape)},
                      {"x", m.at.x},
                      {"y", m.at.y},
                      {"radius", m.radius},
                      {"fill", css_colour(m.colour)}});
  for (const whatif::LegendEntry& entry : layout.legend)
    shapes.push_back(rule(entry.sample, "legend"));
  for (const whatif::Text& label : layout.labels) {
    // The margin grows with the type size and is added on all four sides: with m = 2, a box at
    // 10,10 of 50 x 12 becomes one at 8,8 of 54 x 16.
    const double m = label.style.size * whatif::backing_margin;
    shapes.push_back({{"shape", "backing"},
                      {"box", box({label.box.x - m, label.box.y - m, label.box.width + 2 * m,
                                   label.box.height + 2 * m})}});
  }
  // Texts come last, so that no backing hides the words it is meant to set off.
  for (const whatif::Text* t : whatif::chart_texts(layout))
    shapes.push_back(text(*t));
  return {{"width", layout.area.width}, {"height", layout.area.height}, {"shapes", shapes}};
}

namespace {

// A place on the sheet to the hundredth of a point, which is all that prints: a sheet's
// pages may hold a grid of 200,000 figures.
double hundredths(double value) {
  // For example, 12.3456 becomes 1235 and then 12.35.
  return std::round(value * 100) / 100;
}

// A text of the sheet, without what it does not have (a bold face, an upright line).
Json sheet_text(const whatif::Text& t) {
  Json shape = {{"shape", "text"},
                {"text", t.text},
                {"box",
                 {{"x", hundredths(t.box.x)},
                  {"y", hundredths(t.box.y)},
                  {"width", hundredths(t.box.width)},
                  {"height", hundredths(t.box.height)}}},
                {"size", t.style.size},
                {"fill", css_colour(t.colour)}};
  // A missing key means false here, whereas a chart's text carries both keys either way.
  if (t.style.bold) shape["bold"] = true;
  if (t.upright) shape["upright"] = true;
  return shape;
}

}  // namespace

Json sheet_json(const std::vector<whatif::SheetLayout>& pages) {
  Json list = Json::array();
  for (const whatif::SheetLayout& page : pages) {
    Json shades = Json::array();
    // Shades are bare boxes; their one colour is given once for the whole sheet, as "shade".
    for (const whatif::Box& shade : page.shades)
      shades.push_back(box(shade));
    Json rules = Json::array();
    for (const whatif::Rule& r : page.rules)
      rules.push_back(rule(r, "rule"));
    Json texts = Json::array();
    for (const whatif::Text& t : page.texts)
      texts.push_back(sheet_text(t));
    list.push_back({{"shades", std::move(shades)},
                    {"rules", std::move(rules)},
                    {"texts", std::move(texts)},
                    {"chart", page.chart ? chart_json(*page.chart) : Json(nullptr)}});
  }
  // The first page's paper size stands for the whole sheet; without pages there is no front() to
  // read, so a default box is used.
  const whatif::Box paper = pages.empty() ? whatif::Box{} : pages.front().page;
  return {{"width", paper.width},
          {"height", paper.height},
          {"shade", css_colour(whatif::sheet_shade)},
          {"pages", std::move(list)}};
}

Json tract_charts(const whatif::TractAnalysis& tract, double width,
                  const whatif::TextMeasure& measure) {
  const whatif::Box area = chart_area(width);
  const whatif::ChartStyle style = chart_style_at(width);
  Json charts = Json::array();
  const auto add = [&](std::string_view kind, std::string_view title,
                       const whatif::ChartLayout& layout) {
    charts.push_back({{"kind", kind}, {"title", title}, {"chart", chart_json(layout)}});
  };
  add("bids", "Bids", whatif::layout_tract_chart(tract, area, style, measure));
  if (tract.negotiation)
    add("rents", "Rents", whatif::layout_rents_chart(tract, area, style, measure));
  // Risk terms alone are not enough: with no lease to weigh, the risk chart is left out.
  if (tract.risk && !tract.risk->leases.empty())
    add("risk", "Risk", whatif::layout_risk_chart(tract, area, style, measure));
  return charts;
}

}  // namespace acrewise::page
