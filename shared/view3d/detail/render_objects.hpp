#pragma once

// The objects that the 3-D view shows. They live in memory only.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "hull/files/tri_records.hpp"

namespace sombrelk {

/// A point of the ship in metres: x forward, y to starboard, z up.
struct render_point {
  double x = 0;
  double y = 0;
  double z = 0;
  friend bool operator==(const render_point&, const render_point&) = default;
};

/// The points that the facets of one or more objects refer to, by their numbers from 1.
struct opengL_coordinaten_list_type {
  std::vector<render_point> points;

  /// Point `number`, from 1; any other number is a program error.
  const render_point& at(std::int32_t number) const;
};

/// A facet of three corners.
struct openGL_driehoek_type {
  std::array<std::int32_t, 3> corners{};  ///< vertex numbers, from 1
};

/// A corner of a polygon.
struct openGL_polygoonpunt_type {
  double x = std::numeric_limits<double>::quiet_NaN();
  double y = std::numeric_limits<double>::quiet_NaN();
  double z = std::numeric_limits<double>::quiet_NaN();
  std::int32_t vertex_number = 0;  ///< from 1
  std::uint8_t flag = 0;
};

/// A facet of any other number of corners, two or fewer among them.
struct openGL_polygoon_type {
  std::array<std::uint8_t, 3> flags{};  ///< the reader sets the second on every polygon that it builds
  std::array<double, 3> reals{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::quiet_NaN()};
  std::vector<openGL_polygoonpunt_type> corners;
};

/// One object of the view: its facets on a list of points, how it is placed, and how it is drawn.
struct openGL_object_type {
  std::string text;
  bool first_flag = true;
  bool second_flag = false;  ///< a closed solid, whose back faces need not be drawn
  std::int32_t number = 0;
  float line_width = 1;  ///< pixels
  /// The object is turned so that its x and y axes point along these, and then moved by `offset`.
  std::array<float, 3> first_axis{1, 0, 0};
  std::array<float, 3> second_axis{0, 1, 0};
  std::array<float, 3> offset{};  ///< metres
  float ice_thickness = 0;        ///< centimetres
  openGL_object_parameters_type parameters;
  /// Both in the reverse order of the file.
  std::vector<openGL_driehoek_type> triangles;
  std::vector<openGL_polygoon_type> polygons;
  /// Shared by all objects of a file.
  std::shared_ptr<const opengL_coordinaten_list_type> vertices;
};

/// The objects of a view, the last read first.
using render_object_list = std::vector<openGL_object_type>;

}  // namespace sombrelk
