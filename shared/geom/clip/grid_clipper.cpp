#include "geom/clip/detail/grid_clipper.hpp"

#include <algorithm>
#include <clipper.hpp>
#include <cmath>
#include <map>
#include <memory_resource>
#include <utility>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

using ClipperLib::cInt;

/// A power of two, so that scaling loses nothing.
constexpr double finest_spacing = 0x1p-30;
/// Clipper finds crossings in doubles, which must resolve a small part of a grid step.
constexpr int grid_coordinate_bits = 48;

/// Takes points to the grid, and remembers them for the way back.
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
        points_.emplace(std::pair(node.X, node.Y), point);
        xs_.emplace(node.X, point.x);
        ys_.emplace(node.Y, point.y);
      }
    }
    return paths;
  }

  std::vector<point_loop> from_grid(const ClipperLib::Paths& paths) const {
    std::vector<point_loop> loops;
    for (const ClipperLib::Path& path : paths) {
      point_loop& loop = loops.emplace_back();
      for (const ClipperLib::IntPoint& node : path) loop.push_back(point_at(node));
    }
    return loops;
  }

 private:
  contour_point point_at(const ClipperLib::IntPoint& node) const {
    if (const auto known = points_.find({node.X, node.Y}); known != points_.end()) return known->second;
    // A crossing on an edge that runs along an axis keeps that edge's coordinate.
    return {coordinate_at(xs_, node.X), coordinate_at(ys_, node.Y)};
  }

  double coordinate_at(const std::pmr::map<cInt, double>& coordinates, cInt steps) const {
    const auto known = coordinates.find(steps);
    return known != coordinates.end() ? known->second : static_cast<double>(steps) * spacing_;
  }

  double spacing_;
  std::pmr::map<std::pair<cInt, cInt>, contour_point> points_;
  std::pmr::map<cInt, double> xs_;
  std::pmr::map<cInt, double> ys_;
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
