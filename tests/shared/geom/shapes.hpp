/*
 * Builds the polygons that the geometry tests share and lets failed checks print points as
 * numbers. Randomness comes from the generator that the caller passes in, so the order of calls
 * decides what each shape looks like.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geom/polygon.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

// GoogleTest finds these printers through the namespace of their argument, so they have to stay in
// the one that holds the types.
inline void PrintTo(const vector_type0& v, std::ostream* out) { *out << vector_to_text(v, 1, 12); }
inline void PrintTo(const Tpoly_vertex& v, std::ostream* out) { *out << testing::PrintToString(std::pair(v.x, v.y)); }

inline testing::AssertionResult is_at(const vector_type0& point, double x, double y, double z) {
  if (point_distance(point, vector_make(x, y, z)) < 1e-11) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "it is at " << testing::PrintToString(point);
}

inline double uniform(std::mt19937& random, double low, double high) {
  return std::uniform_real_distribution(low, high)(random);
}

/// Clockwise.
inline Tpoly_vertex_list rectangle(double left, double bottom, double right, double top, bool hole = false) {
  return {{{left, bottom}, {left, top}, {right, top}, {right, bottom}}, hole};
}

/// A concave contour, in either orientation, whose corners are between `radius` and twice that from its centre.
inline Tpoly_vertex_list random_star(std::mt19937& random, double x, double y, double radius) {
  const int corners = 8 + static_cast<int>(random() % 20);
  // The sign chosen here decides the orientation; the directions of the corners are spread evenly,
  // 45 degrees apart when there are 8.
  const double step = (random() % 2 ? 2 : -2) * std::numbers::pi / corners;
  Tpoly_vertex_list star;
  for (int i = 0; i < corners; ++i) {
    const double reach = uniform(random, radius, 2 * radius);
    star.vertices.push_back({x + reach * std::cos(i * step), y + reach * std::sin(i * step)});
  }
  return star;
}

}  // namespace sombrelk
