#include "layout/exports/detail/plane_plates_stl.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "base/files/safe_save.hpp"
#include "base/project/project_name.hpp"
#include "geom/matrix.hpp"
#include "geom/polygon_clip.hpp"
#include "geom/triangulation.hpp"
#include "geom/vector.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/layout_start.hpp"

namespace sombrelk {
namespace {

struct height_band {
  const char* file;  ///< none: the file of the name given
  double lower;      ///< m
  double upper;
};

constexpr height_band height_bands[] = {
    {nullptr, -1000, 1000}, {"A", 1.0, 1.6}, {"B", 1.6, 4.4}, {"C", 4.4, 7.2}, {"d", 7.2, 100.0}};

/// A plane whose normal is this close to the vertical is parallel to the bands.
constexpr double parallel_cosine = 0.99999;

struct plate_writer {
  std::string& out;
  matrix_4x4 to_ship;
  double half_thickness;
  double scale;

  vector_type0 ship_point(const Tpoly_vertex& v, double along) const {
    vector_type0 p = vector_make(v.x, v.y, along);
    p.w = 1;
    return matrix_times_vector(to_ship, p);
  }

  vector_type0 ship_direction(double u, double v, double along) const {
    vector_type0 d = vector_make(u, v, along);
    d.w = 0;
    return matrix_times_vector(to_ship, d);
  }

  void number(double value) const { out += fmt::format("{:12.3f}", value); }

  /// The file's y runs to port, so normals are mirrored with the points. Seen from outside along the normal, the
  /// points run counter-clockwise in the file.
  void facet(const vector_type0& p1, const vector_type0& p2, const vector_type0& p3, const vector_type0& normal) const {
    const vector_type0 n = vector_normalise(normal);
    out += "  facet normal ";
    number(n.x);
    number(0.0 - n.y);  // a normal along the plane y = 0 keeps its plain zero
    number(n.z);
    out += "\n    outer loop\n";
    const vector_type0 turning = vector_cross_product(vector_subtract(p2, p1), vector_subtract(p3, p1));
    const bool along = vector_dot_product(turning, n) >= 0;
    for (const vector_type0* p : along ? std::array{&p3, &p2, &p1} : std::array{&p1, &p2, &p3}) {
      out += "      vertex ";
      number(scale * p->x);
      out += ' ';
      number(-scale * p->y);
      out += ' ';
      number(scale * p->z);
      out += '\n';
    }
    out += "    endloop\n  endfacet\n";
  }

  /// The walls round a contour whose material lies to the right of its edges.
  void walls(const Tpoly_vertex_list& contour) const {
    const std::vector<Tpoly_vertex>& v = contour.vertices;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Tpoly_vertex& a = v[i];
      const Tpoly_vertex& b = v[i == 0 ? v.size() - 1 : i - 1];
      const double du = a.x - b.x;
      const double dv = a.y - b.y;
      if (du == 0 && dv == 0) continue;
      const vector_type0 normal = ship_direction(-dv, du, 0);
      const double h = half_thickness;
      facet(ship_point(a, h), ship_point(b, h), ship_point(b, -h), normal);
      facet(ship_point(a, h), ship_point(b, -h), ship_point(a, -h), normal);
    }
  }

  void caps(const Tpoly_vertex_list& contour) const {
    const auto triangles = triangulate_contour(contour);
    if (!triangles) return;
    const vector_type0 up = ship_direction(0, 0, 1);
    const vector_type0 down = ship_direction(0, 0, -1);
    const double h = half_thickness;
    for (const contour_triangle& t : *triangles) {
      const Tpoly_vertex& a = contour.vertices[t[0]];
      const Tpoly_vertex& b = contour.vertices[t[1]];
      const Tpoly_vertex& c = contour.vertices[t[2]];
      facet(ship_point(a, h), ship_point(b, h), ship_point(c, h), up);
      facet(ship_point(c, -h), ship_point(b, -h), ship_point(a, -h), down);
    }
  }
};

/// Where two pieces of a plate meet, or a piece meets a wall, each must have the vertices of the other.
constexpr double same_level = 1e-9;  ///< m, between a cut and a vertex on it

std::vector<double> hole_levels(const Tpoly_polygon& region) {
  std::set<double> cuts;
  for (const Tpoly_vertex_list& contour : region.contours)
    if (contour.hole)
      for (const Tpoly_vertex& v : contour.vertices) cuts.insert(v.y);
  return {cuts.begin(), cuts.end()};
}

/// The contour with a vertex wherever an edge crosses one of the levels.
Tpoly_vertex_list split_at_levels(const Tpoly_vertex_list& contour, const std::vector<double>& levels) {
  Tpoly_vertex_list split;
  split.hole = contour.hole;
  const std::vector<Tpoly_vertex>& v = contour.vertices;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Tpoly_vertex& a = v[i];
    const Tpoly_vertex& b = v[(i + 1) % v.size()];
    split.vertices.push_back(a);
    std::vector<Tpoly_vertex> crossings;
    for (const double level : levels) {
      if ((level - a.y) * (level - b.y) >= 0 || std::abs(level - a.y) < same_level ||
          std::abs(level - b.y) < same_level)
        continue;
      const double t = (level - a.y) / (b.y - a.y);
      crossings.push_back({a.x + t * (b.x - a.x), level});
    }
    std::ranges::sort(crossings, [&](const Tpoly_vertex& p, const Tpoly_vertex& q) {
      return std::abs(p.y - a.y) < std::abs(q.y - a.y);
    });
    split.vertices.insert(split.vertices.end(), crossings.begin(), crossings.end());
  }
  return split;
}

/// The contour with the `points` that lie inside its edges along the levels.
Tpoly_vertex_list with_points_on_cuts(const Tpoly_vertex_list& contour, const std::vector<Tpoly_vertex>& points) {
  Tpoly_vertex_list joined;
  const std::vector<Tpoly_vertex>& v = contour.vertices;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Tpoly_vertex& a = v[i];
    const Tpoly_vertex& b = v[(i + 1) % v.size()];
    joined.vertices.push_back(a);
    if (std::abs(a.y - b.y) >= same_level) continue;
    std::vector<Tpoly_vertex> inside;
    for (const Tpoly_vertex& p : points)
      if (std::abs(p.y - a.y) < same_level && (p.x - a.x) * (p.x - b.x) < 0) inside.push_back(p);
    std::ranges::sort(inside, [&](const Tpoly_vertex& p, const Tpoly_vertex& q) {
      return std::abs(p.x - a.x) < std::abs(q.x - a.x);
    });
    joined.vertices.insert(joined.vertices.end(), inside.begin(), inside.end());
  }
  return joined;
}

/// The region cut into pieces without holes: strips between the heights of the holes' vertices, each of which a hole
/// crosses wholly or not at all. Pieces that meet along a cut share their vertices there.
std::vector<Tpoly_vertex_list> pieces_without_holes(const Tpoly_polygon& region, const std::vector<double>& levels) {
  if (levels.empty()) return region.contours;
  std::vector<Tpoly_vertex_list> pieces;
  for (std::size_t i = 0; i <= levels.size(); ++i) {
    Tpoly_polygon strip = region;
    if (i > 0) strip = poly_clip_to_half_plane(strip, 0, 1, -levels[i - 1]).value_or(strip);
    if (i < levels.size()) strip = poly_clip_to_half_plane(strip, 0, -1, levels[i]).value_or(strip);
    for (Tpoly_vertex_list& contour : strip.contours)
      if (!contour.hole) pieces.push_back(std::move(contour));
  }
  std::vector<Tpoly_vertex> on_cuts;
  for (const Tpoly_vertex_list& piece : pieces)
    for (const Tpoly_vertex& p : piece.vertices)
      if (std::ranges::any_of(levels, [&](double level) { return std::abs(p.y - level) < same_level; }))
        on_cuts.push_back(p);
  for (Tpoly_vertex_list& piece : pieces) piece = with_points_on_cuts(piece, on_cuts);
  return pieces;
}

bool reaches_into(const Tpoly_polygon& contour, const vector_type0& plane, const height_band& band) {
  const vector_type0 normal = vector_normalise(vector_make(plane.x, plane.y, plane.z));
  if (std::abs(normal.z) >= parallel_cosine) return true;
  for (const Tpoly_vertex_list& c : contour.contours)
    for (const Tpoly_vertex& v : c.vertices)
      if (v.y > band.lower && v.y < band.upper) return true;
  return false;
}

void write_plate(std::string& out, FV_physical_plane_class& plane, const height_band& band, double half_thickness,
                 double scale) {
  if (FV_plane_position_kind(plane) != plane_position::interior) return;
  const Tpoly_polygon contour = FV_plane_contour_in_plane(plane, plane_contour_mode::whole_extent);
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  if (!reaches_into(contour, equation, band)) return;
  // United with itself, the outer contours run clockwise and the holes the other way, as the walls need them.
  const Tpoly_polygon region = poly_polygon_clip_eps(clip_operation::unite, contour, contour, 0);
  out += plate_facets(region, transformation_matrix(equation).to_ship, half_thickness, scale);
}

}  // namespace

std::string plate_facets(const Tpoly_polygon& region, const matrix_4x4& to_ship, double half_thickness, double scale) {
  std::string out;
  const plate_writer writer{out, to_ship, half_thickness, scale};
  const std::vector<double> levels = hole_levels(region);
  for (const Tpoly_vertex_list& c : region.contours) writer.walls(split_at_levels(c, levels));
  for (const Tpoly_vertex_list& piece : pieces_without_holes(region, levels)) writer.caps(piece);
  return out;
}

void write_planes_STL(const std::string& name, double unit_factor, double thickness_factor) {
  const double half_thickness = thickness_factor * unit_factor / 2;
  const double scale = 1000 / unit_factor;
  for (const height_band& band : height_bands) {
    const std::string file = band.file ? std::string(band.file) + ".stl" : name + ".stl";
    std::string out = "solid #1 : " + project_name() + "\n";
    for (std::int32_t i = 1; i <= FV_number_of_physical_planes(); ++i)
      write_plate(out, *FV_physical_plane(i), band, half_thickness, scale);
    out += "endsolid\n";
    try {
      save_file(file, out);
    } catch (const recoverable_error& failure) {
      report_failed_save(file, failure);
    }
  }
}

}  // namespace sombrelk
