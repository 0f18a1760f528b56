#include "hull/bodies/facet_body.hpp"

#include <algorithm>
#include <cmath>

#include "compat/errors.hpp"
#include "hull/bodies/detail/wave_surface.hpp"

namespace sombrelk {
namespace {

/// Over a triangle of unit area with these coordinates at its corners: the mean of the coordinate, and of its square.
double first_over_triangle(double a, double b, double c) { return (a + b + c) / 3; }
double second_over_triangle(double a, double b, double c) {
  return (a * a + b * b + c * c + a * b + b * c + a * c) / 6;
}

constexpr std::uint32_t facets_in_smallest_patch = 6;

/// Outwards, and twice as long as the facet is large.
[[gnu::always_inline]] inline vector_type0 normal_of(const facet& corners) {
  return vector_cross_product(vector_subtract(corners[1], corners[0]), vector_subtract(corners[2], corners[0]));
}

vector_type0 sum_of(const facet& corners) { return vector_add(vector_add(corners[0], corners[1]), corners[2]); }

/// The cone from the origin to a facet: the facet's normal (`normal_of`), the sum of its corners, and six times the
/// cone's volume.
struct facet_cone {
  vector_type0 normal;
  vector_type0 corners;
  double volume;
};

[[gnu::always_inline]] inline facet_cone cone_of(const facet& corners) {
  const vector_type0 normal = normal_of(corners);
  return {.normal = normal, .corners = sum_of(corners), .volume = vector_dot_product(corners[0], normal)};
}

/// The box of the mesh's points, each of which must be finite.
extent bounds_of(const facet_mesh& mesh) {
  extent bounds;
  for (const vector_type0& point : mesh.points) {
    require(std::isfinite(point.x + point.y + point.z), "A corner of a body is not finite");
    bounds.include(point);
  }
  return bounds;
}

/// The corners of a triangle of the mesh, taken from the origin.
facet corners_from(const facet_mesh& mesh, const std::array<std::uint32_t, 3>& triangle, const vector_type0& origin) {
  const auto corner = [&](std::uint32_t index) {
    return vector_subtract(mesh.points[checked_offset(index, mesh.points.size())], origin);
  };
  return {corner(triangle[0]), corner(triangle[1]), corner(triangle[2])};
}

}  // namespace

inline void facet_body::cones::add(double more_volume, const vector_type0& more_corners) {
  volume += more_volume;
  corners = vector_add(corners, more_corners);
}

facet_body::facet_body(facet_mesh mesh, double factor) : mesh_(std::move(mesh)), factor_(factor) {
  const extent bounds = bounds_of(mesh_);
  origin_ = centred_box(bounds).centre;
  facets_.reserve(mesh_.triangles.size());
  for (const auto& triangle : mesh_.triangles) facets_.push_back(corners_from(mesh_, triangle, origin_));
  add_patches(0, static_cast<std::uint32_t>(facets_.size()));
  normals_.reserve(facets_.size());
  for (const facet& corners : facets_) normals_.push_back(normal_of(corners));
  set_totals(in_ship_axes(patches_.front().at_origin, vector_zero()), bounds);
}

void facet_body::add_patches(std::uint32_t first_facet, std::uint32_t end_facet) {
  patch made{.first_facet = first_facet, .end_facet = end_facet};
  extent bounds;
  extent middles;
  for (std::uint32_t i = first_facet; i < end_facet; ++i) {
    const auto [normal, corners, volume] = cone_of(facets_[i]);
    made.at_origin.add(volume, vector_scale(corners, volume));
    for (int axis = 0; axis < 3; ++axis) made.per_axis[axis].add(normal[axis], vector_scale(corners, normal[axis]));
    for (const vector_type0& point : facets_[i]) bounds.include(point);
    middles.include(corners);
  }
  made.box = centred_box(bounds);
  const std::size_t place = patches_.size();
  patches_.push_back(made);

  if (end_facet - first_facet > facets_in_smallest_patch) {
    const int axis = vector_dominant_axis(centred_box(middles).half);
    const std::uint32_t middle = first_facet + (end_facet - first_facet) / 2;
    std::ranges::nth_element(facets_.begin() + first_facet, facets_.begin() + middle, facets_.begin() + end_facet, {},
                             [axis](const facet& corners) { return sum_of(corners)[axis]; });
    add_patches(first_facet, middle);
    add_patches(middle, end_facet);
  }
  patches_[place].next = static_cast<std::uint32_t>(patches_.size());
}

void facet_body::for_each_point(const point_visitor& visit) const {
  for (const vector_type0& point : mesh_.points) visit(point);
}

template <class Cut>
[[gnu::always_inline]] inline void facet_body::add_wet_part(const facet& corners, const vector_type0& normal,
                                                            const water_plane& plane, const vector_type0& apex,
                                                            cones& sum, const Cut& cut) {
  const std::array depth{plane.depth(corners[0]), plane.depth(corners[1]), plane.depth(corners[2])};
  const std::array wet{depth[0] > 0, depth[1] > 0, depth[2] > 0};
  const int wet_corners = wet[0] + wet[1] + wet[2];
  if (wet_corners == 0) return;

  const double volume = vector_dot_product(vector_subtract(corners[0], apex), normal);
  if (wet_corners >= 2) sum.add(volume, vector_scale(sum_of(corners), volume));
  if (wet_corners == 3) return;

  // The surface cuts a tip off at the corner that is alone on its side: all that is wet, or all that is dry.
  const int lone = wet[0] == wet[1] ? 2 : wet[0] == wet[2] ? 1 : 0;
  double tip_volume = wet[lone] ? volume : -volume;
  std::array<vector_type0, 2> ends;
  for (const int i : {0, 1}) {
    const int other = (lone + 1 + i) % 3;
    const double share = depth[lone] / (depth[lone] - depth[other]);
    tip_volume *= share;
    ends[i] = point_between(corners[lone], corners[other], share);
  }
  sum.add(tip_volume, vector_scale(vector_add(vector_add(corners[lone], ends[0]), ends[1]), tip_volume));
  // Along the corners, the wet part's edge on the surface runs from the first end to the second where the tip is wet.
  if (wet[lone]) {
    cut(ends[0], ends[1]);
  } else {
    cut(ends[1], ends[0]);
  }
}

template <class Cut>
facet_body::cones facet_body::cut_by(const water_plane& local, const vector_type0& apex, const Cut& cut) const {
  cones sum;
  for (std::uint32_t i = 0; i < patches_.size();) {
    const patch& here = patches_[i];
    const double depth = local.depth(here.box.centre);
    const double reach = here.box.reach(local.gradient);
    const bool is_cut = std::abs(depth) <= reach;
    if (depth > reach) {
      sum.add(here.at_origin.volume, here.at_origin.corners);
      for (int axis = 0; axis < 3; ++axis) {
        sum.add(-apex[axis] * here.per_axis[axis].volume, vector_scale(here.per_axis[axis].corners, -apex[axis]));
      }
    } else if (is_cut && here.next == i + 1) {
      for (std::uint32_t f = here.first_facet; f < here.end_facet; ++f)
        add_wet_part(facets_[f], normals_[f], local, apex, sum, cut);
    }
    i = is_cut ? i + 1 : here.next;
  }
  return sum;
}

/// The plane about the middle of the body, and the point of it nearest to that.
std::pair<water_plane, vector_type0> facet_body::about_origin(const water_plane& plane) const {
  water_plane local = plane;
  local.gradient.w = plane.depth(origin_);
  return {local, vector_scale(local.gradient, -local.gradient.w / vector_length_squared(local.gradient))};
}

volume_moments facet_body::cut_by(const water_plane& plane) const {
  const auto [local, apex] = about_origin(plane);
  return in_ship_axes(cut_by(local, apex, [](const vector_type0&, const vector_type0&) {}), apex);
}

volume_moments facet_body::cut_by(const water_plane& plane, std::optional<waterplane_moments>& waterplane) const {
  const auto [local, apex] = about_origin(plane);
  // The edges on the surface bound the waterplane, which the fan of triangles from the apex to them covers: each
  // counts by its area across the gradient, and so the waterplane's own orientation, against the wet parts' edges.
  waterplane_moments fan;
  const cones sum = cut_by(local, apex, [&](const vector_type0& from, const vector_type0& to) {
    const double area = vector_dot_product(
        local.gradient, vector_cross_product(vector_subtract(from, apex), vector_subtract(to, apex)));
    fan += area *
           waterplane_moments{1, first_over_triangle(apex.x, from.x, to.x), second_over_triangle(apex.x, from.x, to.x),
                              first_over_triangle(apex.y, from.y, to.y), second_over_triangle(apex.y, from.y, to.y)};
  });
  // The areas are twice those across the gradient, which is that long; the moments are taken back to the ship's axes.
  const double per_area = factor_ / (2 * vector_length_squared(local.gradient));
  const double x = origin_.x;
  const double y = origin_.y;
  waterplane = per_area * waterplane_moments{fan.area, fan.longitudinal + x * fan.area,
                                             fan.longitudinal_square + x * (2 * fan.longitudinal + x * fan.area),
                                             fan.transverse + y * fan.area,
                                             fan.transverse_square + y * (2 * fan.transverse + y * fan.area)};
  return in_ship_axes(sum, apex);
}

volume_moments facet_body::cut_by(const wave_surface& wave) const {
  volume_moments sum;
  for (const auto& [a, b, c] : mesh_.triangles)
    sum += wave.water_above({mesh_.points[a], mesh_.points[b], mesh_.points[c]});
  return factor_ * sum;
}

volume_moments facet_body::in_ship_axes(const cones& sum, const vector_type0& apex) const {
  return in_ship_axes(sum, apex, origin_, factor_);
}

volume_moments facet_body::in_ship_axes(const cones& sum, const vector_type0& apex, const vector_type0& origin,
                                        double factor) {
  // A cone has its centre at the mean of its apex and the corners of its base.
  const double volume = sum.volume / 6;
  const vector_type0 moments = vector_add(vector_scale(sum.corners, 1.0 / 24),
                                          vector_scale(vector_add(origin, vector_scale(apex, 0.25)), volume));
  return factor * volume_moments{volume, moments.x, moments.y, moments.z};
}

volume_moments facet_body::whole_of(const facet_mesh& mesh, double factor) {
  // The sums of the first patch, which holds every facet in the order of the mesh, before any patch is sorted.
  const vector_type0 origin = centred_box(bounds_of(mesh)).centre;
  cones sum;
  for (const auto& triangle : mesh.triangles) {
    const auto [normal, corners, volume] = cone_of(corners_from(mesh, triangle, origin));
    sum.add(volume, vector_scale(corners, volume));
  }
  return in_ship_axes(sum, vector_zero(), origin, factor);
}

}  // namespace sombrelk
