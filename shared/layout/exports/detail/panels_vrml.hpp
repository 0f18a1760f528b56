#pragma once

// The panels as VRML 2.0 scenes for an outside panel program. Two files are written in one call: name + ".N.wrl",
// in which each panel is one face of as many sides as its outline has points, and name + ".3.wrl", in which a panel
// with a centre point is a fan of triangles about it. All faces share one list of points, so that a corner of two
// panels has one index. VRML's y is our -y.

#include <cstdint>
#include <string>
#include <vector>

#include "brep/model/solid.hpp"
#include "layout/exports/detail/compartment_panels.hpp"

namespace sombrelk {

/// A point of the hull list: an occurrence of a vertex of a compartment's net solid, and the point record that is
/// written for it. An entry without an occurrence is an empty slot.
struct vrml_hull_point {
  const halfedge_type* occurrence = nullptr;
  const panel_point_record* record = nullptr;  ///< null: the point may appear in no face
};

/// The points of the export, numbered from 1: the hull points, then the points added for panel corners that match
/// none of them.
struct vrml_points {
  std::vector<vrml_hull_point> hull;  ///< points 1..n
  std::vector<vector_type0> extra;    ///< points n+1, n+2, ...
  bool add_missing_points = false;    ///< a corner that matches no point is added; else it is left out

  std::int32_t highest_hull_index() const { return static_cast<std::int32_t>(hull.size()); }
  std::int32_t highest_index() const { return highest_hull_index() + static_cast<std::int32_t>(extra.size()); }
};

/// Points nearer than this (m) are one.
inline constexpr double vrml_point_radius = 0.01;

/// The index of the point of a panel's corner `q`, or -1: a hull point near it of the net solid of one of the
/// panel's compartments, else the last hull point near it, else the first extra point near it, else, when the points
/// may grow, a new extra point.
std::int32_t find_or_add_VRML_point(vrml_points& points, const vector_type0& q, const compartment_panel& panel);

/// Whether a face may name the point: every extra point, and a hull point whose record is written.
bool VRML_point_is_written(const vrml_points& points, std::int32_t index);

/// Writes both files for the panels of `compartment`, or of every physical plane 1..n in order when it is null. The
/// corners of all panels are found first, so that both files list every point that a face names. A file that cannot
/// be written is left out without a word. The viewpoints stand off the ship's reference length.
void write_panels_VRML(const std::string& name, const CP_compartment_class* compartment, const panel_set& panels,
                       vrml_points& points);

}  // namespace sombrelk
