/*
 * Turns the chosen panels into two VRML scenes: one with a face for each panel, one with the
 * panels cut into triangles round their centre points. The corners are first resolved to indices,
 * counted from 1, into one point list that can grow meanwhile; only then is either scene composed,
 * so both print the same finished list. Hull points come first in the numbering and extra points
 * follow. A hull point that no face may use still takes up its line, because the indices count
 * lines.
 */
#include "layout/exports/detail/panels_vrml.hpp"

#include <fmt/format.h>

#include <map>

#include "base/files/safe_save.hpp"
#include "compat/errors.hpp"
#include "hull/models/current_ship.hpp"

namespace sombrelk {
namespace {

// Squared, so that distances can be compared without taking roots.
constexpr double point_radius_squared = vrml_point_radius * vrml_point_radius;

const solid_type* solid_of(const halfedge_type& occurrence) {
  return occurrence.loop && occurrence.loop->face ? occurrence.loop->face->solid : nullptr;
}

const solid_type* net_solid_of(const CP_compartment_class* compartment) {
  return compartment ? compartment->net_solid.solid.get() : nullptr;
}

/// The corners of the panels to export, as point indices, in the order of writing.
using panel_corners = std::vector<std::pair<const compartment_panel*, std::vector<std::int32_t>>>;

// Without a compartment the panels of all physical planes are taken, in plane order. Only the
// first section gives corners; a panel without sections still gets an entry, with an empty list.
// An index may be -1 when `points` takes no new points, and the face writer leaves such a corner
// out.
panel_corners resolve_corners(const CP_compartment_class* compartment, const panel_set& panels, vrml_points& points) {
  std::vector<const compartment_panel*> chosen;
  if (compartment) {
    for (const compartment_panel* panel : panels.of_compartment(*compartment)) chosen.push_back(panel);
  } else {
    for (std::int32_t i = 1; i <= FV_number_of_physical_planes(); ++i)
      for (const compartment_panel* panel : panels.of_plane(*FV_physical_plane(i))) chosen.push_back(panel);
  }
  panel_corners corners;
  for (const compartment_panel* panel : chosen) {
    if (!panel->flag) continue;
    std::vector<std::int32_t> indices;
    if (!panel->sections.empty())
      for (const vector_type0& q : panel->sections.front())
        indices.push_back(find_or_add_VRML_point(points, q, *panel));
    corners.emplace_back(panel, std::move(indices));
  }
  return corners;
}

std::string fixed(double value, int width, int decimals) { return fmt::format("{:{}.{}f}", value, width, decimals); }

/// x, -y and z: a y of nought stays a plain nought.
std::string point_line(double x, double y, double z) {
  // A minus sign on 0.0 would give -0.0, which prints as "-0.0000"; the subtraction gives 0.0.
  return fixed(x, 10, 4) + fixed(0.0 - y, 10, 4) + fixed(z, 10, 4) + ",\n";
}

enum class vrml_pass { polygons, triangles };

// Composes one file. `scene` moves the text out and the appearance stays marked as defined, so
// each file needs a writer of its own.
class vrml_writer {
 public:
  vrml_writer(const vrml_points& points, vrml_pass pass) : points_(points), pass_(pass) {}

  std::string scene(const panel_corners& corners) {
    const double L = integ_reference_length();
    out_ += "#VRML V2.0 utf8\n";
    out_ += "WorldInfo {info \"Ruvo converted to TNO Resist\"}\n";
    out_ += "Background{skyColor 1 1 1}\n";
    // The eye stands amidships, one ship's length away: with L = 100 the position is 50, -100, 0.
    // Starboard is on the negative side because the points are written with y reversed.
    viewpoint(" position" + fixed(L / 2, 9, 3) + fixed(-L, 9, 3) + " 0", " orientation 1 0 0 1.571", "Starboard");
    viewpoint(" position" + fixed(L / 2, 9, 3) + fixed(L, 9, 3) + " 0", " orientation 0 -0.7071 -0.7071 3.1416",
              "Portside");
    viewpoint(" position" + fixed(L / 2, 9, 3) + " 0" + fixed(-L, 9, 3), " orientation    0 1 0 3.1416", "Bottom");
    out_ += "PointLight {\non TRUE\nintensity  1\nlocation 500 100 0\ncolor 0.9 0.9 0.9\n}\n";
    out_ += "Shape {\ngeometry IndexedFaceSet{\ncoord DEF hull Coordinate {point [\n";
    // One line for each entry, even without a record, since a skipped line would shift the indices
    // of all later points. `VRML_point_is_written` keeps faces from using an entry that has no
    // record.
    for (const vrml_hull_point& entry : points_.hull) {
      const panel_point_record empty;
      const panel_point_record& record = entry.record ? *entry.record : empty;
      out_ += point_line(record.x, record.y, record.z);
    }
    for (const vector_type0& extra : points_.extra) out_ += point_line(extra.x, extra.y, extra.z);
    out_ += "]}}}\nDEF Obj1 Group {\nchildren [\n";
    out_ += std::string("WorldInfo {info \"") + (pass_ == vrml_pass::polygons ? "N" : "3") + "sided Resist panels\"}\n";
    for (const auto& [panel, indices] : corners) write_panel(*panel, indices);
    out_ += "]}\n";
    return std::move(out_);
  }

 private:
  void viewpoint(const std::string& position, const char* orientation, const char* description) {
    out_ += "Viewpoint{\n" + position + "\n" + orientation + "\ndescription \"" + description + "\"}\n";
  }

  // The fan pairs each corner with the one before it, and the first with the last to close the
  // ring: centre 20 with corners 7, 8, 9 gives (20,7,9), (20,8,7), (20,9,8). A panel whose centre
  // index is outside the point list is written as one polygon in the triangle file too.
  void write_panel(const compartment_panel& panel, const std::vector<std::int32_t>& corners) {
    const auto m = static_cast<std::int32_t>(corners.size());
    const std::int32_t centre = panel.centre_point_index;
    const bool fan = pass_ == vrml_pass::triangles && centre >= 1 && centre <= points_.highest_index();
    if (!fan) {
      write_face(corners);
      return;
    }
    for (std::int32_t i = 1; i <= m; ++i)
      write_face({centre, corners[static_cast<std::size_t>(i - 1)],
                  corners[static_cast<std::size_t>(i == 1 ? m - 1 : i - 2)]});
  }

  void write_face(const std::vector<std::int32_t>& vertices) {
    out_ += "Shape {\n";
    if (!appearance_defined_) {
      // DEF must come before the first USE in the same file, so the first face carries the full
      // material and later ones refer to it.
      out_ += "appearance DEF _App Appearance {material\nMaterial {\ndiffuseColor  0 0 1\n";
      out_ += "specularColor  0.85 0.85 0.85\ntransparency 0\nshininess 0.1}}\n";
      appearance_defined_ = true;
    } else {
      out_ += "appearance USE _App\n";
    }
    out_ += "geometry\nIndexedFaceSet{coordIndex[";
    bool first = true;
    for (const std::int32_t j : vertices) {
      if (!VRML_point_is_written(points_, j)) continue;
      if (!first) out_ += ',';  // between the indices written, whichever are left out
      // VRML counts points from 0, the list here from 1: the indices 3, -1, 12 are written as "
      // 2,11", provided that points 3 and 12 are written.
      out_ += fmt::format("{:>2}", j - 1);
      first = false;
    }
    out_ += "] coord USE hull\nsolid FALSE\n}},\n";
  }

  // Held by reference, so the points must outlive the writer.
  const vrml_points& points_;
  vrml_pass pass_;
  bool appearance_defined_ = false;
  std::string out_;
};

}  // namespace

// Looks for a point within the radius in order of preference: a hull point on the net solid of
// either compartment of the panel, any other near hull point, an extra point, and last a new extra
// point. Extra points are numbered on from the hull: with 10 hull points, the second extra is 12.
// The result is -1 if nothing is near and no points may be added.
std::int32_t find_or_add_VRML_point(vrml_points& points, const vector_type0& q, const compartment_panel& panel) {
  const solid_type* own = net_solid_of(panel.compartment);
  const solid_type* other = net_solid_of(panel.other_compartment);
  std::int32_t near = -1;
  for (std::int32_t i = 1; i <= points.highest_hull_index(); ++i) {
    const vrml_hull_point& entry = points.hull[static_cast<std::size_t>(i - 1)];
    if (!entry.occurrence || point_distance_squared(entry.occurrence->vertex->point, q) >= point_radius_squared)
      continue;
    const solid_type* solid = solid_of(*entry.occurrence);
    // The test for null matters: a compartment without a net solid gives a null `own` or `other`,
    // which would otherwise match an occurrence that has no solid.
    if (solid && (solid == own || solid == other)) return i;
    // Only a fallback, as a later point may still lie on the right solid; of several such points
    // the last one stays.
    near = i;
  }
  if (near != -1) return near;
  for (std::size_t k = 0; k < points.extra.size(); ++k)
    if (point_distance_squared(points.extra[k], q) < point_radius_squared)
      return points.highest_hull_index() + static_cast<std::int32_t>(k) + 1;
  if (!points.add_missing_points) return -1;
  vector_type0 added = q;
  points.extra.push_back(added);
  return points.highest_index();
}

// Extra points always count as written. A hull point needs an occurrence and a record marked as
// written. Index 0, -1 or one past the list gives false, so callers may pass a failed lookup.
bool VRML_point_is_written(const vrml_points& points, std::int32_t index) {
  if (index < 1 || index > points.highest_index()) return false;
  if (index > points.highest_hull_index()) return true;
  const vrml_hull_point& entry = points.hull[static_cast<std::size_t>(index - 1)];
  return entry.occurrence && entry.record && entry.record->written != 0;
}

void write_panels_VRML(const std::string& name, const CP_compartment_class* compartment, const panel_set& panels,
                       vrml_points& points) {
  const panel_corners corners = resolve_corners(compartment, panels, points);
  for (const auto& [suffix, pass] : {std::pair{".N.wrl", vrml_pass::polygons}, {".3.wrl", vrml_pass::triangles}}) {
    try {
      // A new writer for each pass, so that each file defines its own appearance.
      save_file(name + suffix, vrml_writer(points, pass).scene(corners));
    } catch (const recoverable_error&) {
      // A file that cannot be written is skipped; the other is still written.
    }
  }
}

}  // namespace sombrelk
