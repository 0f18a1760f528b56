#include "geom/polygon_clip.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory_resource>

#include "compat/errors.hpp"
#include "geom/clip/detail/grid_clipper.hpp"
#include "geom/clip/detail/outline.hpp"

namespace sombrelk {
namespace {

/// Grid steps: a crossing found by one clip must count as lying on its edges in the next.
constexpr double least_tolerance = 4;
/// The bookkeeping of a clip of a few dozen points fits in this many bytes on the stack; a larger one takes more from
/// the heap. Clips of faces come by the hundred thousand, and sets of their points from the heap cost more than the
/// clip itself.
constexpr std::size_t bookkeeping_on_stack = 16384;

std::vector<point_loop> loops_of(const Tpoly_polygon& polygon) {
  std::vector<point_loop> loops;
  for (const Tpoly_vertex_list& contour : polygon.contours) {
    point_loop& loop = loops.emplace_back();
    for (const Tpoly_vertex& vertex : contour.vertices) loop.push_back({vertex.x, vertex.y});
  }
  return loops;
}

double largest_coordinate(const Tpoly_polygon& polygon) {
  double largest = 0;
  for (const Tpoly_vertex_list& contour : polygon.contours) {
    for (const Tpoly_vertex& vertex : contour.vertices) {
      if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y)) {
        throw recoverable_error("A polygon has an undefined coordinate");
      }
      largest = std::max({largest, std::abs(vertex.x), std::abs(vertex.y)});
    }
  }
  return largest;
}

}  // namespace

Tpoly_polygon poly_polygon_clip_eps(clip_operation operation, const Tpoly_polygon& subject, const Tpoly_polygon& clip,
                                    double tolerance) {
  const double spacing = clip_grid_spacing(std::max(largest_coordinate(subject), largest_coordinate(clip)));
  tolerance = std::max(least_tolerance * spacing, tolerance);

  std::array<std::byte, bookkeeping_on_stack> stack;
  std::pmr::monotonic_buffer_resource memory(stack.data(), stack.size());
  std::vector<point_loop> subject_loops = loops_of(subject);
  std::vector<point_loop> clip_loops = loops_of(clip);
  contour_welder welder(tolerance, &memory);
  welder.merge_points(subject_loops);
  welder.merge_points(clip_loops);
  welder.split_edges(subject_loops);
  welder.split_edges(clip_loops);

  // Clipper gets the region right, but may leave it in pieces that share edges or run the wrong way round.
  std::vector<point_loop> pieces = clip_on_grid(operation, subject_loops, clip_loops, spacing, &memory);
  welder.merge_points(pieces);
  welder.split_edges(pieces);
  return trace_outline(pieces, tolerance, &memory);
}

std::optional<Tpoly_polygon> poly_clip_to_half_plane(const Tpoly_polygon& subject, double a, double b, double c) {
  if (a == 0 && b == 0) return std::nullopt;
  const double length = std::hypot(a, b);
  const auto corner = [u = a / length, v = b / length](double inward, double sideways) {
    return Tpoly_vertex{inward * u - sideways * v, inward * v + sideways * u};
  };
  const double reach = 2 * largest_coordinate(subject) + 1;
  const double edge = std::clamp(-c / length, -reach, reach);
  const Tpoly_vertex_list cover{
      {corner(edge, -reach), corner(edge, reach), corner(reach, reach), corner(reach, -reach)}};
  return poly_polygon_clip_eps(clip_operation::intersection, subject, {{cover}}, 0);
}

}  // namespace sombrelk
