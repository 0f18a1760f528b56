#include "geom/clip/detail/grid_clipper.hpp"

#include <algorithm>
#include <clipper.hpp>
#include <cmath>
#include <cstdint>
#include <memory_resource>
#include <utility>
#include <vector>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

using ClipperLib::cInt;

/// A power of two, so that scaling loses nothing.
constexpr double finest_spacing = 0x1p-30;
/// Clipper finds crossings in doubles, which must resolve a small part of a grid step.
constexpr int grid_coordinate_bits = 48;

/// What a grid node or step stands for, and the place of its point among those taken to the grid.
template <class Key, class Value>
struct remembered {
  Key key;
  std::int32_t order;
  Value value;
};

/// Takes points to the grid, and remembers them for the way back. A node or a step that several points share stands
/// for the first of them. What it remembers is kept in arrays that are sorted once, before the way back: a clip of a
/// face takes a few dozen points, for which a tree of them costs more than the clip.
class grid_map {
 public:
  grid_map(double spacing, std::pmr::memory_resource* memory)
      : spacing_(spacing), points_(memory), xs_(memory), ys_(memory) {}

  ClipperLib::Paths to_grid(const std::vector<point_loop>& loops) {
    ClipperLib::Paths paths;
    for (const point_loop& loop : loops) {
      ClipperLib::Path& path = paths.emplace_back();
      for (const contour_point& point : loop) {
        const auto& node = path.emplace_back(std::llround(point.x / spacing_), std::llround(point.y / spacing_));
        const auto order = static_cast<std::int32_t>(points_.size());
        points_.push_back({std::pair(node.X, node.Y), order, point});
        xs_.push_back({node.X, order, point.x});
        ys_.push_back({node.Y, order, point.y});
      }
    }
    return paths;
  }

  std::vector<point_loop> from_grid(const ClipperLib::Paths& paths) {
    for_lookup(points_);
    for_lookup(xs_);
    for_lookup(ys_);
    std::vector<point_loop> loops;
    for (const ClipperLib::Path& path : paths) {
      point_loop& loop = loops.emplace_back();
      for (const ClipperLib::IntPoint& node : path) loop.push_back(point_at(node));
    }
    return loops;
  }

 private:
  template <class Key, class Value>
  using table = std::pmr::vector<remembered<Key, Value>>;

  /// Sorted by key, the first point taken to the grid first among those of one key.
  template <class Key, class Value>
  static void for_lookup(table<Key, Value>& entries) {
    std::ranges::sort(entries, {},
                      [](const remembered<Key, Value>& entry) { return std::pair(entry.key, entry.order); });
  }

  template <class Key, class Value>
  static const Value* find(const table<Key, Value>& entries, const Key& key) {
    const auto found = std::ranges::lower_bound(entries, key, {}, &remembered<Key, Value>::key);
    return found != entries.end() && found->key == key ? &found->value : nullptr;
  }

  contour_point point_at(const ClipperLib::IntPoint& node) const {
    if (const contour_point* known = find(points_, std::pair(node.X, node.Y))) return *known;
    // A crossing on an edge that runs along an axis keeps that edge's coordinate.
    return {coordinate_at(xs_, node.X), coordinate_at(ys_, node.Y)};
  }

  double coordinate_at(const table<cInt, double>& coordinates, cInt steps) const {
    const double* known = find(coordinates, steps);
    return known ? *known : static_cast<double>(steps) * spacing_;
  }

  double spacing_;
  table<std::pair<cInt, cInt>, contour_point> points_;
  table<cInt, double> xs_;
  table<cInt, double> ys_;
};

ClipperLib::ClipType clip_type(clip_operation operation) {
  if (operation == clip_operation::difference) return ClipperLib::ctDifference;
  return operation == clip_operation::intersection ? ClipperLib::ctIntersection : ClipperLib::ctUnion;
}

}  // namespace

double clip_grid_spacing(double largest_coordinate) {
  const int magnitude = std::ilogb(std::max(largest_coordinate, 1.0)) + 1;
  return std::max(finest_spacing, std::ldexp(1.0, magnitude - grid_coordinate_bits));
}

std::vector<point_loop> clip_on_grid(clip_operation operation, const std::vector<point_loop>& subject,
                                     const std::vector<point_loop>& clip, double spacing,
                                     std::pmr::memory_resource* memory) {
  grid_map grid(spacing, memory);
  // A path of the result may cross itself where two parts touch, and needs its vertex there.
  ClipperLib::Clipper clipper(ClipperLib::ioPreserveCollinear);
  const bool has_subject = clipper.AddPaths(grid.to_grid(subject), ClipperLib::ptSubject, true);
  const bool has_clip = clipper.AddPaths(grid.to_grid(clip), ClipperLib::ptClip, true);
  if (!has_subject && !has_clip) return {};

  ClipperLib::Paths result;
  if (!clipper.Execute(clip_type(operation), result, ClipperLib::pftEvenOdd)) {
    throw recoverable_error("The polygons cannot be clipped");
  }
  return grid.from_grid(result);
}

}  // namespace sombrelk
