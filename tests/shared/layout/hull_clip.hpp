#pragma once

// A clip of the hull by a leaf's own half-spaces, made without the modeller: a box or a tetrahedron cut by half-spaces
// is a convex polytope whose volume has a closed form, and a closed mesh is the signed sum of the tetrahedra from one
// apex to its triangles.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "brep/geometry/face_planes.hpp"
#include "geom/plane.hpp"
#include "hull/bodies/facet_mesh.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// A convex polytope as its faces, each a convex ring with its outward unit normal.
struct polytope {
  /// m: well above the rounding of a corner's height over a plane through it, on a ship of a few hundred metres, and
  /// well below any piece that counts.
  static constexpr double on_plane = 1e-11;

  struct face {
    std::vector<vector_type0> ring;
    vector_type0 normal;
  };
  std::vector<face> faces;

  static polytope box(const vector_type0& low, const vector_type0& high) {
    polytope p;
    for (int axis = 0; axis < 3; ++axis) {
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      for (const double side : {-1.0, 1.0}) {
        face f;
        f.normal = vector_zero();
        f.normal[axis] = side;
        for (const auto& [a, b] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
          vector_type0 corner = vector_make(0, 0, 0);
          corner[axis] = side > 0 ? high[axis] : low[axis];
          corner[u] = a ? high[u] : low[u];
          corner[v] = b ? high[v] : low[v];
          f.ring.push_back(corner);
        }
        p.faces.push_back(f);
      }
    }
    return p;
  }

  static polytope tetrahedron(const std::array<vector_type0, 4>& corners) {
    polytope p;
    for (int skip = 0; skip < 4; ++skip) {
      face f;
      for (int i = 0; i < 4; ++i) {
        if (i != skip) f.ring.push_back(corners[static_cast<std::size_t>(i)]);
      }
      vector_type0 n = vector_normalise(
          vector_cross_product(vector_subtract(f.ring[1], f.ring[0]), vector_subtract(f.ring[2], f.ring[0])));
      if (vector_dot_product(n, vector_subtract(corners[static_cast<std::size_t>(skip)], f.ring[0])) > 0) {
        n = vector_scale(n, -1);
      }
      f.normal = vector_make(n.x, n.y, n.z, 0);
      p.faces.push_back(f);
    }
    return p;
  }

  /// The plane at unit length, as the faces that it cuts carry its normal.
  static vector_type0 unit_normal(const vector_type0& plane) {
    const double length = std::sqrt(vector_dot_product(plane, plane));
    return vector_make(plane.x / length, plane.y / length, plane.z / length, plane.w / length);
  }

  /// What lies where n·p + w <= 0, for a plane of any length. A corner within `on_plane` of it lies on it: a corner
  /// that an earlier cut left a rounding beyond a face of the box would otherwise have that face cut off again, and
  /// its part counted twice.
  void keep_below(const vector_type0& plane) {
    const vector_type0 unit = unit_normal(plane);
    const auto height = [&](const vector_type0& p) {
      const double h = vector_dot_product(unit, p) + unit.w;
      return std::abs(h) <= on_plane ? 0 : h;
    };
    const bool cuts = std::ranges::any_of(faces, [&](const face& f) {
      return std::ranges::any_of(f.ring, [&](const vector_type0& p) { return height(p) > 0; });
    });
    if (!cuts) return;
    std::vector<face> kept;
    std::vector<vector_type0> cut;
    for (const face& f : faces) {
      face clipped{{}, f.normal};
      const std::size_t n = f.ring.size();
      for (std::size_t i = 0; i < n; ++i) {
        const vector_type0& a = f.ring[i];
        const vector_type0& b = f.ring[(i + 1) % n];
        const double ha = height(a);
        const double hb = height(b);
        if (ha <= 0) clipped.ring.push_back(a);
        if ((ha < 0 && hb > 0) || (ha > 0 && hb < 0)) {
          const double t = ha / (ha - hb);
          const vector_type0 at = vector_add(a, vector_scale(vector_subtract(b, a), t));
          clipped.ring.push_back(at);
          cut.push_back(at);
        }
        if (ha == 0) cut.push_back(a);
      }
      if (clipped.ring.size() >= 3) kept.push_back(std::move(clipped));
    }
    faces = std::move(kept);
    if (cut.size() < 3) return;
    vector_type0 centre = vector_zero();
    for (const vector_type0& p : cut) centre = vector_add(centre, p);
    centre = vector_scale(centre, 1.0 / static_cast<double>(cut.size()));
    const auto [u, v] = in_plane_unit_vectors(unit);
    std::sort(cut.begin(), cut.end(), [&](const vector_type0& a, const vector_type0& b) {
      const vector_type0 da = vector_subtract(a, centre);
      const vector_type0 db = vector_subtract(b, centre);
      return std::atan2(vector_dot_product(da, v), vector_dot_product(da, u)) <
             std::atan2(vector_dot_product(db, v), vector_dot_product(db, u));
    });
    faces.push_back({cut, vector_make(unit.x, unit.y, unit.z, 0)});
  }

  double volume() const {
    if (faces.empty() || faces.front().ring.empty()) return 0;
    const vector_type0 apex = faces.front().ring.front();
    double sum = 0;
    for (const face& f : faces) {
      vector_type0 twice = vector_zero();
      for (std::size_t i = 1; i + 1 < f.ring.size(); ++i) {
        twice = vector_add(twice, vector_cross_product(vector_subtract(f.ring[i], f.ring[0]),
                                                       vector_subtract(f.ring[i + 1], f.ring[0])));
      }
      const double area = std::sqrt(vector_dot_product(twice, twice)) / 2;
      sum += area * vector_dot_product(f.normal, vector_subtract(f.ring[0], apex)) / 3;
    }
    return sum;
  }
};

/// The half-spaces of a leaf: for each ancestor, its plane with the side of the leaf below it.
inline std::vector<vector_type0> half_spaces_of(BSP_node_type& leaf) {
  std::vector<vector_type0> planes;
  for (BSP_node_type* child = &leaf; BSP_node_type* node = child->parent; child = node) {
    const vector_type0 e = BSP_node_equation(*node);
    planes.push_back(node->positive_child.get() == child ? plane_reversed(e) : e);
  }
  return planes;
}

/// A hull and its volume cut by half-spaces.
class hull_clip {
 public:
  static hull_clip of_box(const vector_type0& low, const vector_type0& high) {
    hull_clip clip;
    clip.add(polytope::box(low, high), 1);
    return clip;
  }

  static hull_clip of_mesh(const facet_mesh& mesh) {
    hull_clip clip;
    vector_type0 apex = vector_zero();
    for (const vector_type0& p : mesh.points) apex = vector_add(apex, p);
    apex = vector_scale(apex, 1.0 / static_cast<double>(mesh.points.size()));
    for (const auto& t : mesh.triangles) {
      const std::array<vector_type0, 4> corners{apex, mesh.points[t[0]], mesh.points[t[1]], mesh.points[t[2]]};
      const double six = vector_dot_product(
          vector_subtract(corners[1], apex),
          vector_cross_product(vector_subtract(corners[2], apex), vector_subtract(corners[3], apex)));
      if (six != 0) clip.add(polytope::tetrahedron(corners), six > 0 ? 1 : -1);
    }
    return clip;
  }

  /// The same hull as the signed sum of the columns below its triangles, down to beneath its lowest point: a point
  /// inside lies below one more triangle that faces up than triangles that face down. Each column stands on its
  /// triangle's shadow alone, so that a cut of a small part of a large mesh clips only the columns through that part.
  static hull_clip of_mesh_columns(const facet_mesh& mesh) {
    hull_clip clip;
    double floor = mesh.points.front().z;
    for (const vector_type0& p : mesh.points) floor = std::min(floor, p.z);
    floor -= 1;
    for (const auto& t : mesh.triangles) {
      const vector_type0& a = mesh.points[t[0]];
      const vector_type0& b = mesh.points[t[1]];
      const vector_type0& c = mesh.points[t[2]];
      vector_type0 n = vector_cross_product(vector_subtract(b, a), vector_subtract(c, a));
      if (n.z == 0) continue;
      const int sign = n.z > 0 ? 1 : -1;
      polytope column =
          polytope::box(vector_make(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), floor),
                        vector_make(std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})));
      // Below the triangle, and within the upright planes through its sides, each with its normal outward.
      n = vector_scale(n, sign);
      column.keep_below(vector_make(n.x, n.y, n.z, -vector_dot_product(n, a)));
      const std::array<vector_type0, 3> ring = sign > 0 ? std::array{a, b, c} : std::array{a, c, b};
      for (std::size_t i = 0; i < 3 && !column.faces.empty(); ++i) {
        const vector_type0& from = ring[i];
        const vector_type0& to = ring[(i + 1) % 3];
        const vector_type0 out = vector_make(to.y - from.y, from.x - to.x, 0);
        column.keep_below(vector_make(out.x, out.y, 0, -vector_dot_product(out, from)));
      }
      if (!column.faces.empty()) clip.add(std::move(column), sign);
    }
    return clip;
  }

  /// What lies of the hull within the half-spaces: each piece clipped, those that keep nothing left out. Only the
  /// pieces that reach into the box of what the half-spaces cut from the box of the hull are clipped, and only by the
  /// half-spaces that bound what they cut.
  hull_clip within(const std::vector<vector_type0>& half_spaces) const {
    hull_clip kept;
    if (pieces_.empty()) return kept;
    polytope cell = polytope::box(low_, high_);
    for (const vector_type0& plane : half_spaces) {
      cell.keep_below(plane);
      if (cell.faces.empty()) return kept;
    }
    // A half-space that bounds the cell left a face whose normal is its unit normal, to the bit; the others cut
    // nothing from it.
    std::vector<vector_type0> bounding;
    for (const vector_type0& plane : half_spaces) {
      const vector_type0 unit = polytope::unit_normal(plane);
      if (std::ranges::any_of(cell.faces, [&](const polytope::face& f) {
            return f.normal.x == unit.x && f.normal.y == unit.y && f.normal.z == unit.z;
          }))
        bounding.push_back(plane);
    }
    vector_type0 cell_low = cell.faces.front().ring.front();
    vector_type0 cell_high = cell_low;
    extend(cell, cell_low, cell_high);
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      const auto& [piece_low, piece_high] = boxes_[i];
      // Well beyond the rounding of the cut, so that nothing that the clip would keep is left out.
      constexpr double apart = 1e-6;
      bool outside = false;
      for (int axis = 0; axis < 3; ++axis) {
        outside = outside || piece_low[axis] > cell_high[axis] + apart || piece_high[axis] < cell_low[axis] - apart;
      }
      if (outside) continue;
      polytope p = pieces_[i].first;
      for (const vector_type0& plane : bounding) {
        p.keep_below(plane);
        if (p.faces.empty()) break;
      }
      if (!p.faces.empty()) kept.add(std::move(p), pieces_[i].second);
    }
    return kept;
  }

  /// The volume of the hull that lies more than `margin` (m) beyond `plane` on the side that its normal points to.
  double volume_beyond(const vector_type0& plane, double margin) const {
    const double length = vector_length(plane);
    const vector_type0 unit = vector_make(plane.x / length, plane.y / length, plane.z / length, plane.w / length);
    // The pieces whose corners all lie within the margin hold nothing beyond it.
    const bool reaches = std::ranges::any_of(pieces_, [&](const auto& piece) {
      return std::ranges::any_of(piece.first.faces, [&](const polytope::face& f) {
        return std::ranges::any_of(
            f.ring, [&](const vector_type0& p) { return vector_dot_product(unit, p) + unit.w > margin; });
      });
    });
    return reaches ? volume_within({vector_make(-unit.x, -unit.y, -unit.z, margin - unit.w)}) : 0;
  }

  double volume_within(const std::vector<vector_type0>& half_spaces) const {
    double sum = 0;
    for (const auto& [piece, sign] : pieces_) {
      polytope p = piece;
      for (const vector_type0& plane : half_spaces) {
        p.keep_below(plane);
        if (p.faces.empty()) break;
      }
      sum += sign * p.volume();
    }
    return sum;
  }

 private:
  /// Keeps the piece with its box, and widens the box of them all.
  void add(polytope piece, int sign) {
    vector_type0 low = piece.faces.front().ring.front();
    vector_type0 high = low;
    extend(piece, low, high);
    if (pieces_.empty()) {
      low_ = low;
      high_ = high;
    }
    extend_box(low, high, low_, high_);
    boxes_.emplace_back(low, high);
    pieces_.emplace_back(std::move(piece), sign);
  }

  static void extend_box(const vector_type0& low, const vector_type0& high, vector_type0& into_low,
                         vector_type0& into_high) {
    for (int axis = 0; axis < 3; ++axis) {
      into_low[axis] = std::min(into_low[axis], low[axis]);
      into_high[axis] = std::max(into_high[axis], high[axis]);
    }
  }

  /// Widens the box from `low` to `high` to hold every corner of the polytope.
  static void extend(const polytope& p, vector_type0& low, vector_type0& high) {
    for (const polytope::face& f : p.faces) {
      for (const vector_type0& corner : f.ring) {
        for (int axis = 0; axis < 3; ++axis) {
          low[axis] = std::min(low[axis], corner[axis]);
          high[axis] = std::max(high[axis], corner[axis]);
        }
      }
    }
  }

  std::vector<std::pair<polytope, int>> pieces_;
  /// Of each piece, and of them all.
  std::vector<std::pair<vector_type0, vector_type0>> boxes_;
  vector_type0 low_ = vector_zero();
  vector_type0 high_ = vector_zero();
};

/// A leaf whose part of the hull a full plane passes through without dividing it: a deck with a hole in it.
struct undivided_leaf {
  BSP_node_type* leaf;
  std::size_t plane;  ///< its place among the full planes given
  double below;       ///< m³ of the leaf's hull more than `crossing_depth` below the plane
  double above;       ///< m³ more than that above it
};

/// Metres: how far a plane must reach into a leaf's part of the hull, on each side, to cross it; planes that bound a
/// leaf lie within rounding of its faces, far less than this.
constexpr double crossing_depth = 1e-6;

/// Cubic metres: the least volume on each side of a crossing plane that counts, well above the rounding of a clip of
/// a piece that small, and below any space that a plate could bound.
constexpr double crossing_volume = 1e-12;

/// Adds to `found` each of `full_planes` (equations n·p + d = 0 of any length) that passes through `part`, the leaf's
/// part of the hull, by more than `crossing_depth` on both sides.
inline void planes_not_dividing(const hull_clip& part, BSP_node_type* leaf,
                                const std::vector<vector_type0>& full_planes, std::vector<undivided_leaf>& found) {
  for (std::size_t i = 0; i < full_planes.size(); ++i) {
    const double above = part.volume_beyond(full_planes[i], crossing_depth);
    if (!(above > crossing_volume)) continue;
    const double below = part.volume_beyond(plane_reversed(full_planes[i]), crossing_depth);
    if (below > crossing_volume) found.push_back({leaf, i, below, above});
  }
}

/// Every leaf whose part of the hull one of `full_planes` passes through by more than `crossing_depth` on both sides.
/// A plane that bounds the leaf has all of the leaf on one side, so none of the leaf's own planes is named; a full
/// plane must divide every leaf it crosses, so the list must be empty.
inline std::vector<undivided_leaf> leaves_not_divided(const hull_clip& clip, const std::vector<BSP_node_type*>& leaves,
                                                      const std::vector<vector_type0>& full_planes) {
  std::vector<undivided_leaf> found;
  for (BSP_node_type* leaf : leaves) planes_not_dividing(clip.within(half_spaces_of(*leaf)), leaf, full_planes, found);
  return found;
}

/// The full planes that pass through leaves without dividing them, each with how many and their volume, as a fault
/// names them; empty when every full plane divides every leaf it crosses.
inline std::string undivided_leaves(const std::vector<undivided_leaf>& found, const std::vector<vector_type0>& planes) {
  std::map<std::size_t, std::pair<int, double>> by_plane;
  for (const undivided_leaf& u : found) {
    auto& [count, volume] = by_plane[u.plane];
    ++count;
    volume += u.below + u.above;
  }
  std::string text;
  for (const auto& [i, crossed] : by_plane) {
    const vector_type0& p = planes[i];
    text += fmt::format(
        "the full plane ({:.17g}, {:.17g}, {:.17g}, {:.17g}) crosses {} leaves of {:.6g} m³ without "
        "dividing them; ",
        p.x, p.y, p.z, p.w, crossed.first, crossed.second);
  }
  return text;
}

}  // namespace sombrelk
