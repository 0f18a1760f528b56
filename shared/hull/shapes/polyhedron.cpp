#include "hull/shapes/detail/polyhedron.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

#include "brep/geometry/tolerances.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

/// Drops the faces that have exactly the edges of another, the other way round.
void remove_faces_back_to_back(std::vector<polyhedron_face>& faces) {
  std::multimap<edge_list, polyhedron_face*> seen;
  for (polyhedron_face& face : faces) {
    if (const auto back = seen.find(reversed(face.edges)); back != seen.end()) {
      back->second->edges.clear();
      face.edges.clear();
      seen.erase(back);
    } else {
      seen.emplace(face.edges, &face);
    }
  }
  std::erase_if(faces, [](const polyhedron_face& face) { return face.edges.empty(); });
}

/// By x, then y, then z.
bool comes_first(const vector_type0& a, const vector_type0& b) {
  return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
}

/// m: well above the rounding of a corner's height over the plane of its face, well below the tolerance within which a
/// cut takes a corner for one in its plane.
constexpr double off_own_plane = 1e-12;

bool lies_in(const polyhedron_face& face, const vector_type0& point) {
  return std::abs(plane_value(face.plane, point)) <= off_own_plane;
}

/// The triangles of a face with corners off its plane, as a cut leaves a corner of the hull that it took for one in
/// its plane: a fan in the plane through the corners' shadows on it, and along each edge the strip between the edge
/// and its shadow. Together they run round the face's own edges, so the surface stays closed, and the face holds what
/// it does in its plane; a fan about a corner off the plane would tilt all of the face by that corner's height.
void add_flattened(const polyhedron_face& face, facet_mesh& mesh) {
  std::map<std::uint32_t, std::uint32_t> shadows;
  const auto shadow = [&](std::uint32_t corner) {
    const auto [entry, is_new] = shadows.try_emplace(corner, corner);
    const vector_type0 point = mesh.points[corner];
    if (is_new && !lies_in(face, point)) {
      entry->second = static_cast<std::uint32_t>(mesh.points.size());
      const double height = plane_value(face.plane, point);
      mesh.points.push_back(vector_make(point.x - height * face.plane.x, point.y - height * face.plane.y,
                                        point.z - height * face.plane.z));
    }
    return entry->second;
  };
  const std::uint32_t hub = shadow(face.edges.front().from);
  for (const auto& [from, to] : face.edges) {
    const std::uint32_t from_shadow = shadow(from);
    const std::uint32_t to_shadow = shadow(to);
    if (from_shadow != hub && to_shadow != hub) mesh.triangles.push_back({hub, from_shadow, to_shadow});
    if (to_shadow != to) mesh.triangles.push_back({from, to, to_shadow});
    if (from_shadow != from) mesh.triangles.push_back({from, to_shadow, from_shadow});
  }
}

}  // namespace

polyhedron_face polyhedron_face::reversed() const { return {plane_reversed(plane), sombrelk::reversed(edges)}; }

bool is_closed(const polyhedron& shape) {
  edge_list edges;
  for (const polyhedron_face& face : shape.faces) edges.insert(edges.end(), face.edges.begin(), face.edges.end());
  return without_opposites(std::move(edges)).empty();
}

extent bounds_of(const polyhedron& shape) {
  extent bounds;
  for (const vector_type0& point : shape.points) bounds.include(point);
  return bounds;
}

double volume_of(const polyhedron& shape) {
  const vector_type0 apex = centred_box(bounds_of(shape)).centre;
  const facet_mesh mesh = facets_of(shape);
  const auto corner = [&](std::uint32_t point) { return vector_subtract(mesh.points[point], apex); };
  double cones = 0;
  for (const auto& [a, b, c] : mesh.triangles)
    cones += vector_dot_product(corner(a), vector_cross_product(corner(b), corner(c)));
  return cones / 6;
}

void remove_unused_points(polyhedron& shape) {
  constexpr auto unused = std::numeric_limits<std::uint32_t>::max();
  const std::vector<vector_type0> all = std::exchange(shape.points, {});
  std::vector<std::uint32_t> numbers(all.size(), unused);
  const auto renumbered = [&](std::uint32_t point) {
    if (numbers[point] == unused) {
      numbers[point] = static_cast<std::uint32_t>(shape.points.size());
      shape.points.push_back(all[point]);
    }
    return numbers[point];
  };
  for (polyhedron_face& face : shape.faces) {
    for (directed_edge& edge : face.edges) edge = {renumbered(edge.from), renumbered(edge.to)};
  }
}

polyhedron inside_out(polyhedron shape) {
  for (polyhedron_face& face : shape.faces) face = face.reversed();
  return shape;
}

polyhedron mirrored(polyhedron shape) {
  for (vector_type0& point : shape.points) point.y = 0 - point.y;  // unlike a negation this gives no -0
  for (auto& [plane, edges] : shape.faces) {
    plane.y = -plane.y;
    edges = reversed(std::move(edges));
  }
  return shape;
}

polyhedron moved(polyhedron shape, const vector_type0& shift, double scale) {
  for (vector_type0& point : shape.points) point = vector_add(vector_scale(point, scale), shift);
  for (auto& [plane, edges] : shape.faces) plane.w = plane.w * scale - vector_dot_product(plane, shift);
  return shape;
}

facet_mesh facets_of(const polyhedron& shape) {
  facet_mesh mesh{shape.points};
  for (const polyhedron_face& face : shape.faces) {
    const bool flat = std::ranges::all_of(
        face.edges, [&](const directed_edge& edge) { return lies_in(face, shape.points[edge.from]); });
    if (!flat) {
      add_flattened(face, mesh);
      continue;
    }
    for (const auto& [from, to] : face.edges) {
      const std::uint32_t hub = face.edges.front().from;
      if (from != hub && to != hub) mesh.triangles.push_back({hub, from, to});
    }
  }
  return mesh;
}

polyhedron polyhedron_of(const facet_mesh& mesh) {
  polyhedron_builder builder;
  for (const auto& [a, b, c] : mesh.triangles)
    builder.add_polygon(facet{mesh.points[a], mesh.points[b], mesh.points[c]});
  return std::move(builder).take();
}

void polyhedron_builder::add_polygon(std::span<const vector_type0> corners) {
  if (corners.size() < 3) return;
  if (!is_flat(corners)) {
    // The fan turns about the corner that comes first, wherever the ring starts and whichever way it runs, so that a
    // polygon and its back give triangles that are each other's back, and go together as a flat pair does.
    const auto hub = static_cast<std::size_t>(std::ranges::min_element(corners, comes_first) - corners.begin());
    const auto corner = [&](std::size_t i) { return corners[(hub + i) % corners.size()]; };
    for (std::size_t i = 2; i < corners.size(); ++i) add_polygon(facet{corner(0), corner(i - 1), corner(i)});
    return;
  }
  edge_list edges;
  std::uint32_t last = number_of(corners.back());
  for (const vector_type0& corner : corners) {
    const std::uint32_t point = number_of(corner);
    edges.push_back({std::exchange(last, point), point});
  }
  add_face(plane_of_ring(corners), std::move(edges));
}

void polyhedron_builder::add(const polyhedron& shape) {
  std::vector<std::uint32_t> numbers;
  for (const vector_type0& point : shape.points) numbers.push_back(number_of(point));
  for (auto [plane, edges] : shape.faces) {
    for (directed_edge& edge : edges) edge = {numbers[edge.from], numbers[edge.to]};
    add_face(plane, std::move(edges));
  }
}

polyhedron polyhedron_builder::take() && {
  remove_faces_back_to_back(shape_.faces);
  remove_unused_points(shape_);
  return std::move(shape_);
}

std::uint32_t polyhedron_builder::number_of(const vector_type0& point) {
  const auto [entry, is_new] = numbers_.try_emplace({point.x, point.y, point.z}, shape_.points.size());
  if (is_new) shape_.points.push_back(vector_make(point.x, point.y, point.z));
  return entry->second;
}

void polyhedron_builder::add_face(const vector_type0& plane, edge_list edges) {
  shape_.faces.push_back({plane, without_opposites(std::move(edges))});
}

polyhedron on_both_sides(const polyhedron& shape) {
  polyhedron_builder builder;
  builder.add(shape);
  builder.add(mirrored(shape));
  return std::move(builder).take();
}

vector_type0 plane_of_ring(std::span<const vector_type0> corners) {
  const vector_type0 area = ring_area_vector(corners);
  if (vector_length(area) < same_point_tolerance) return vector_all_zero();
  return plane_with_normal(vector_normalise(area), corners.front());
}

bool is_flat(std::span<const vector_type0> corners) {
  if (corners.size() <= 3) return true;
  const vector_type0 plane = plane_of_ring(corners);
  return std::ranges::all_of(
      corners, [&](const vector_type0& corner) { return std::abs(plane_value(plane, corner)) < on_plane_tolerance; });
}

}  // namespace sombrelk
