#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "geom/polygon.hpp"
#include "hull/bodies/detail/box_bounds.hpp"
#include "hull/bodies/facet_mesh.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/integration.hpp"
#include "hull/solvers/volume_function.hpp"
#include "tests/support/meshes.hpp"

namespace sombrelk {

inline constexpr box_bounds barge{0, 100, -10, 10, 0, 12};

/// Triangles for the files of a failing test.
inline test_mesh mesh_of(const facet_mesh& facets) {
  test_mesh mesh;
  for (const vector_type0& point : facets.points) mesh.add_point(point.x, point.y, point.z);
  for (const auto& corners : facets.triangles) mesh.faces.push_back({corners.begin(), corners.end()});
  return mesh;
}

/// Sections (y, z) at their x, each contour a closed line, for the files of a failing test.
inline test_mesh mesh_of(const std::vector<std::pair<double, Tpoly_polygon>>& sections) {
  test_mesh mesh;
  for (const auto& [x, section] : sections) {
    for (const Tpoly_vertex_list& contour : section.contours) {
      auto& line = mesh.lines.emplace_back();
      for (const Tpoly_vertex& point : contour.vertices) line.push_back(mesh.add_point(x, point.x, point.y));
      if (!line.empty()) line.push_back(line.front());
    }
  }
  return mesh;
}

inline double radians(double degrees) { return degrees * std::numbers::pi / 180; }

/// `box` in equal pieces, each shortened at its upper ends by `gap`.
inline std::vector<box_bounds> pieces_of(const box_bounds& box, int along, int across, int up, double gap = 0) {
  std::vector<box_bounds> pieces;
  const auto x = [&](double i) { return std::lerp(box.x_from, box.x_to, i / along); };
  const auto y = [&](double j) { return std::lerp(box.y_from, box.y_to, j / across); };
  const auto z = [&](double k) { return std::lerp(box.z_from, box.z_to, k / up); };
  for (int i = 0; i < along; ++i) {
    for (int j = 0; j < across; ++j) {
      for (int k = 0; k < up; ++k) pieces.push_back({x(i), x(i + 1) - gap, y(j), y(j + 1) - gap, z(k), z(k + 1) - gap});
    }
  }
  return pieces;
}

/// The prism on a section of (y, z) corners that run from the y axis towards the z axis, in `slices` along x.
inline facet_mesh prism(const std::vector<std::array<double, 2>>& section, double aft, double fore,
                        unsigned slices = 1) {
  facet_mesh mesh;
  const auto count = static_cast<std::uint32_t>(section.size());
  for (unsigned slice = 0; slice <= slices; ++slice) {
    for (const auto& [y, z] : section) mesh.points.push_back({std::lerp(aft, fore, 1.0 * slice / slices), y, z, 1});
  }
  for (std::uint32_t a = 0; a < count * slices; ++a) {
    const std::uint32_t b = a - a % count + (a + 1) % count;
    mesh.triangles.push_back({a, b, b + count});
    mesh.triangles.push_back({a, b + count, a + count});
  }
  for (std::uint32_t i = 2, last = count * slices; i < count; ++i) {
    mesh.triangles.push_back({0, i, i - 1});
    mesh.triangles.push_back({last, last + i - 1, last + i});
  }
  return mesh;
}

/// An elliptic cylinder of the barge's length, breadth and depth, of 20,000 triangles: 100 slices of a section of 100
/// corners.
inline facet_mesh cylinder_mesh() {
  std::vector<std::array<double, 2>> section;
  for (int i = 0; i < 100; ++i)
    section.push_back({10 * std::cos(radians(3.6 * i)), 6 + 6 * std::sin(radians(3.6 * i))});
  return prism(section, 0, 100, 100);
}

/// A hull of boxes in fresh water, which is the thread's ship while it lives.
struct box_ship {
  explicit box_ship(const std::vector<box_bounds>& boxes, double length = 100)
      : hull(integ_create_boxes(boxes)), scope({hull, length}) {}

  owned_model hull;
  ship_scope scope;
  int evaluations = 0;
  volume_function buoyancy = [this](const water_surface& surface) {
    ++evaluations;
    return integ_hull_properties(hull, surface, 1);
  };
  level_function displacement = [this](const water_surface& surface) { return buoyancy(surface).weight; };
  /// The same, with its waterplane.
  waterplane_volume_function with_waterplane = [this](const water_surface& surface,
                                                      std::optional<waterplane_moments>* waterplane) {
    ++evaluations;
    return waterplane ? integ_hull_properties(hull, surface, 1, *waterplane) : integ_hull_properties(hull, surface, 1);
  };
};

/// Compares volumes to `relative` of `scale`, and moments to that at a lever of 100 m.
inline void expect_same(const volume_moments& found, const volume_moments& expected, double scale,
                        double relative = 1e-9) {
  EXPECT_NEAR(found.volume, expected.volume, relative * scale);
  EXPECT_NEAR(found.longitudinal, expected.longitudinal, relative * scale * 100);
  EXPECT_NEAR(found.transverse, expected.transverse, relative * scale * 100);
  EXPECT_NEAR(found.vertical, expected.vertical, relative * scale * 100);
}

inline volume_moments centred_at(double volume, double x, double y, double z) {
  return {volume, volume * x, volume * y, volume * z};
}

}  // namespace sombrelk
