/*
 * Picks a box for each label from a list of candidates, judging every one with its margin added:
 * it must lie in the plot and overlap nothing in taken_, and lines_ decides between those left. A
 * chosen label joins taken_ in its padded form, so the order of the calls matters: boxes to keep
 * clear and lines to avoid must be registered before the labels that should heed them. The free
 * functions serve the steps around this, making candidates about a point and joining a displaced
 * label back to it.
 */
#include "whatif/pictures/label_placer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace acrewise::whatif::chart_parts {
namespace {

// A label's box with the margin that its backing takes, for the tests of overlap.
Box padded(const Box& box, double margin) {
  return {box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin};
}

bool segment_crosses(const Box& box, Point a, Point b) {
  // Liang-Barsky: clip the segment to the box.
  double t0 = 0;
  double t1 = 1;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - box.x, box.right() - a.x, a.y - box.y, box.bottom() - a.y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side: no division is possible, and it is either outside
    // for its whole length or not limited by this side.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

std::optional<Box> LabelPlacer::try_place(const std::vector<Box>& candidates) {
  const Box* best = nullptr;
  int best_crossings = std::numeric_limits<int>::max();
  for (const Box& candidate : candidates) {
    const Box with_margin = padded(candidate, margin_);
    if (!plot_.contains(with_margin)) continue;
    if (std::any_of(taken_.begin(), taken_.end(),
                    [&](const Box& taken) { return taken.overlaps(with_margin); }))
      continue;
    const int crossings = static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const std::pair<Point, Point>& line) {
          return segment_crosses(with_margin, line.first, line.second);
        }));
    // Strictly fewer, so among equal candidates the earliest wins and the order of the list is a
    // preference.
    if (crossings < best_crossings) {
      best = &candidate;
      best_crossings = crossings;
    }
  }
  if (best == nullptr) return std::nullopt;
  taken_.push_back(padded(*best, margin_));
  return *best;
}

// Needs at least one candidate, and takes the first one's size for the whole search.
Box LabelPlacer::place_clear(Point at, const std::vector<Box>& candidates) {
  if (const std::optional<Box> chosen = first_clear(candidates)) return *chosen;
  const double w = candidates.front().width;
  const double h = candidates.front().height;
  std::vector<Box> scan;
  // The floor of 1 keeps the step above zero for a label without height, which would otherwise
  // never end the loops.
  const double step = std::max(h / 2, 1.0);
  // A plot thick with lines has no free place worth the search.
  const double tries = (plot_.width / step) * (plot_.height / step);
  // Bounds the segment tests: a 1000 by 600 plot with a step of 6 has about 16,700 places, so the
  // search is given up beyond roughly 3000 lines.
  if (tries * static_cast<double>(lines_.size()) > 5e7) return place(candidates);
  for (double y = plot_.y + margin_; y + h + margin_ <= plot_.bottom(); y += step) {
    for (double x = plot_.x + margin_; x + w + margin_ <= plot_.right(); x += step)
      scan.push_back({x, y, w, h});
  }
  const auto distance = [&](const Box& box) {
    const double dx = box.x + w / 2 - at.x;
    const double dy = box.y + h / 2 - at.y;
    return dx * dx + dy * dy;
  };
  // Stable, so places equally far from the point keep the scan's order, upper rows first and then
  // from the left.
  std::stable_sort(scan.begin(), scan.end(),
                   [&](const Box& a, const Box& b) { return distance(a) < distance(b); });
  if (const std::optional<Box> chosen = first_clear(scan)) return *chosen;
  return place(candidates);
}

Box LabelPlacer::place(const std::vector<Box>& candidates) {
  if (const std::optional<Box> chosen = try_place(candidates)) return *chosen;
  Box chosen = candidates.front();
  const double left = plot_.x + margin_;
  const double top = plot_.y + margin_;
  // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
  // allow; a label wider than the plot then starts at the left margin. This fallback may cover
  // earlier labels.
  chosen.x = std::clamp(chosen.x, left, std::max(left, plot_.right() - margin_ - chosen.width));
  chosen.y = std::clamp(chosen.y, top, std::max(top, plot_.bottom() - margin_ - chosen.height));
  taken_.push_back(padded(chosen, margin_));
  return chosen;
}

// Stricter than try_place: one crossed line rules a candidate out, so the first that passes is
// taken without counting.
std::optional<Box> LabelPlacer::first_clear(const std::vector<Box>& candidates) {
  for (const Box& candidate : candidates) {
    const Box with_margin = padded(candidate, margin_);
    if (!plot_.contains(with_margin)) continue;
    if (std::any_of(taken_.begin(), taken_.end(),
                    [&](const Box& taken) { return taken.overlaps(with_margin); }))
      continue;
    if (std::any_of(lines_.begin(), lines_.end(), [&](const std::pair<Point, Point>& line) {
          return segment_crosses(with_margin, line.first, line.second);
        }))
      continue;
    taken_.push_back(with_margin);
    return candidate;
  }
  return std::nullopt;
}

std::vector<Box> around(Point at, const TextSize& size, double gap) {
  const double w = size.width;
  const double h = size.height;
  std::vector<Box> boxes;
  // With a gap of 4 and a height of 10 the two rings stand 4 and 19 away. The nearer ring comes
  // first because the placers favour early candidates.
  for (double g : {gap, gap + 1.5 * h}) {
    boxes.insert(boxes.end(), {
                                  {at.x - g - w, at.y - g - h, w, h},  // above left
                                  {at.x + g, at.y - g - h, w, h},      // above right
                                  {at.x + g, at.y + g, w, h},          // below right
                                  {at.x - g - w, at.y + g, w, h},      // below left
                                  {at.x - w / 2, at.y - g - h, w, h},  // above
                                  {at.x - w / 2, at.y + g, w, h},      // below
                                  {at.x - g - w, at.y - h / 2, w, h},  // left
                                  {at.x + g, at.y - h / 2, w, h},      // right
                              });
  }
  return boxes;
}

void add_leader(ChartLayout& layout, Point at, const Box& box, double near, Colour colour) {
  // Clamping gives the box's nearest point to the label's target; a target inside the box gives
  // distance 0 and so no leader for a `near` of zero or more.
  const Point end{std::clamp(at.x, box.x, box.right()), std::clamp(at.y, box.y, box.bottom())};
  if (std::hypot(end.x - at.x, end.y - at.y) > near) layout.rules.push_back({at, end, colour, 0.8});
}

}  // namespace acrewise::whatif::chart_parts
