#include "stability/buoyancy/detail/mesh_outline.hpp"

#include <cmath>
#include <span>

#include "base/numbers/angles.hpp"
#include "geom/polygon_clip.hpp"

namespace sombrelk {
namespace {

/// Metres. Corners this close are one, so that neighbouring triangles unite without a crack.
constexpr double same_corner = 1e-6;
/// m². A triangle that shows less is seen on edge.
constexpr double smallest_area = 1e-8;

/// By halves, which keeps the polygons that are united small for as long as possible.
Tpoly_polygon union_of(std::span<const Tpoly_polygon> polygons) {
  if (polygons.empty()) return {};
  if (polygons.size() == 1) return polygons.front();
  const std::size_t half = polygons.size() / 2;
  return poly_polygon_clip_eps(clip_operation::unite, union_of(polygons.first(half)), union_of(polygons.subspan(half)),
                               same_corner);
}

}  // namespace

Tpoly_polygon Projecteer_object(const triangle_mesh& mesh, double turn, double tilt) {
  const sine_cosine turned = sin_cos_degrees(turn);
  const sine_cosine tilted = sin_cos_degrees(tilt);
  const auto project = [&](const vector_type0& point) {
    const double y = point.x * turned.sine + point.y * turned.cosine;
    return Tpoly_vertex{point.x * turned.cosine - point.y * turned.sine, y * tilted.cosine - point.z * tilted.sine};
  };
  std::vector<Tpoly_polygon> shadows;
  for (const auto& [a, b, c] : mesh.triangles) {
    const Tpoly_vertex_list shadow{{project(a), project(b), project(c)}};
    if (std::abs(contour_signed_area(shadow)) > smallest_area) shadows.push_back({{shadow}});
  }
  return union_of(shadows);
}

}  // namespace sombrelk
