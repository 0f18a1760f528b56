#include "layout/subdivision/detail/build.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "base/numbers/arithmetic.hpp"
#include "base/threads/parallel_for.hpp"
#include "base/threads/processors.hpp"
#include "base/time/time_stamps.hpp"
#include "brep/cuts/split.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/deferred_numbering.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/copy.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "geom/polygon_clip.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/subdivision/derived_planes.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"
#include "layout/subdivision/detail/face_corners.hpp"
#include "layout/subdivision/detail/face_memory.hpp"

namespace sombrelk {

namespace {

/// Below this, the (a, b) of an ancestor's line vanish: its plane is parallel to the node's.
constexpr double parallel_limit = 1e-15;
/// Two lines are the same line.
constexpr double same_line_direction = 1e-20;
constexpr double same_line_constant = 1e-10;
/// A solid whose vertices lie no farther than this (m) on one side of a plane only touches it there: the tolerance
/// with which the modeller cuts, so that a wedge or slab that it could cut is cut.
constexpr double touching_distance = on_plane_tolerance;
/// A face that lies farther than this (m) inside an ancestor's half-plane is not clipped by it: the clip, whose own
/// tolerance on a face frame is some ten thousand times finer, would give it back as it is.
constexpr double clear_of_line = 1e-6;
/// A face clipped in doubles by its ancestors that keeps room for a disc of this radius (m) about the mean of its
/// corners keeps three corners or more through the polygon clipper too: the clipper merges points no more than a few
/// nanometres apart, and a face clipped by a few hundred ancestors lies within a micrometre of the exact one.
constexpr double clearly_open = 1e-4;
/// The most corners that the quick clip of a face follows; a face with more is clipped to know its lines.
constexpr std::size_t most_quick_corners = 64;

/// Whether every corner of the polygon lies farther than `clear_of_line` on the side where a u + b v + c > 0.
bool lies_clear_within(const Tpoly_polygon& polygon, double a, double b, double c) {
  const double length = std::hypot(a, b);
  const double least = clear_of_line * length;
  for (const Tpoly_vertex_list& contour : polygon.contours) {
    for (const Tpoly_vertex& vertex : contour.vertices) {
      if (!(a * vertex.x + b * vertex.y + c > least)) return false;
    }
  }
  return true;
}

bool same_line(const grens_lijn_type& stored, double a, double b, double c) {
  const auto close = [&](double sa, double sb, double sc) {
    const double da = stored.line.x - sa;
    const double db = stored.line.y - sb;
    // The constants first: they tell nearly every two lines apart.
    return std::abs(stored.line.w - sc) < same_line_constant && da * da + db * db < same_line_direction;
  };
  return close(a, b, c) || close(-a, -b, -c);
}

bool has_line(const std::vector<grens_lijn_type>& lines, double a, double b, double c) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const grens_lijn_type& stored) { return same_line(stored, a, b, c); });
}

void add_line(std::vector<grens_lijn_type>& lines, double a, double b, double c, std::int32_t side,
              BSP_node_type* ancestor) {
  if (!has_line(lines, a, b, c)) lines.push_back({{a, b, c}, side, ancestor});
}

/// The lines of the square frame in which a face is clipped, in their order after the ancestors' lines: (a, b) of
/// a·u + b·v - h = 0, each with the face on its negative side.
constexpr std::array<std::array<double, 2>, 4> frame_directions{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

grens_lijn_type frame_line(std::size_t i) {
  return {{frame_directions[i][0], frame_directions[i][1], -face_frame_half_size}, -1, nullptr};
}

/// The lines of the node's face that the planes of its first `ancestors` ancestors give in the frame of its own plane,
/// nearest first, and those of the frame that none of them gives, in `lines`.
void lines_of_ancestors(BSP_node_type& node, std::int32_t ancestors, std::vector<grens_lijn_type>& lines) {
  lines.clear();
  lines.reserve(static_cast<std::size_t>(ancestors) + frame_directions.size());
  const plane_frame frame = transformation_matrix(BSP_node_equation(node));
  const BSP_node_type* child = &node;
  BSP_node_type* ancestor = node.parent;
  for (std::int32_t i = 0; i < ancestors && ancestor; ++i, child = ancestor, ancestor = ancestor->parent) {
    const vector_type0 t = vector_times_matrix(BSP_node_equation(*ancestor), frame.to_ship);
    if (std::abs(t.x) <= parallel_limit && std::abs(t.y) <= parallel_limit) continue;
    add_line(lines, t.x, t.y, t.w, ancestor->positive_child.get() == child ? 1 : -1, ancestor);
  }
  // No two lines of the frame are one line: looking among those before it is looking among the ancestors' alone.
  for (std::size_t i = 0; i < frame_directions.size(); ++i) {
    const grens_lijn_type line = frame_line(i);
    if (!has_line(lines, line.line.x, line.line.y, line.line.w)) lines.push_back(line);
  }
}

/// The node's plane as it stands. Only read: a node's plane is absolute, and resolving it writes nothing.
vector_type0 equation_of(const BSP_node_type& node) { return BSP_node_equation(const_cast<BSP_node_type&>(node)); }

/// No bound on the ancestors that a clip goes through.
constexpr std::int32_t every_ancestor = std::numeric_limits<std::int32_t>::max();

struct clipped_face {
  Tpoly_polygon polygon;
  std::int32_t ancestors = 0;  ///< that the clipping went through
};

/// The node's face in the frame of `plane`: the frame's square clipped by its ancestors' half-planes, nearest first,
/// until it keeps two corners or fewer or it went through `most` ancestors. The same ancestors give the same bits.
clipped_face clip_face(const BSP_node_type& node, const vector_type0& plane, std::int32_t most) {
  const plane_frame frame = transformation_matrix(plane);
  const double h = face_frame_half_size;
  clipped_face face{Tpoly_polygon{{Tpoly_vertex_list{{{-h, -h}, {-h, h}, {h, h}, {h, -h}}}}}};
  Tpoly_polygon& polygon = face.polygon;
  const BSP_node_type* child = &node;
  for (BSP_node_type* ancestor = node.parent; ancestor && face.ancestors < most;
       child = ancestor, ancestor = ancestor->parent, ++face.ancestors) {
    if (polygon.contours.empty() || polygon.contours.front().vertices.size() <= 2) break;
    const vector_type0 t = vector_times_matrix(BSP_node_equation(*ancestor), frame.to_ship);
    if (std::abs(t.x) <= parallel_limit && std::abs(t.y) <= parallel_limit) continue;
    const double sign = ancestor->positive_child.get() == child ? 1 : -1;
    if (!lies_clear_within(polygon, sign * t.x, sign * t.y, sign * t.w)) {
      if (auto clipped = poly_clip_to_half_plane(polygon, sign * t.x, sign * t.y, sign * t.w)) {
        polygon = std::move(*clipped);
      }
    }
  }
  return face;
}

/// A corner of a face in its plane's coordinates.
struct face_corner {
  double u;
  double v;
};

/// The distance from `m` to the segment from `p` to `q`.
double distance_to_segment(const face_corner& m, const face_corner& p, const face_corner& q) {
  const double du = q.u - p.u;
  const double dv = q.v - p.v;
  const double squared = du * du + dv * dv;
  const double along = squared > 0 ? std::clamp(((m.u - p.u) * du + (m.v - p.v) * dv) / squared, 0.0, 1.0) : 0.0;
  return std::hypot(m.u - (p.u + along * du), m.v - (p.v + along * dv));
}

/// How many ancestors the clipping of the node's face in the frame would go through, when a quick clip in doubles
/// tells that it keeps three corners or more at every step: all of them, as it stops only at a face of two corners or
/// fewer. Nothing where that cannot be told so, and the face must be clipped to know.
std::optional<std::int32_t> ancestors_of_open_face(const BSP_node_type& node, const plane_frame& frame) {
  if (!node.parent) return 0;
  const double h = face_frame_half_size;
  std::array<std::array<face_corner, most_quick_corners>, 2> rings;
  std::array<double, most_quick_corners> values;
  rings[0][0] = {-h, -h};
  rings[0][1] = {-h, h};
  rings[0][2] = {h, h};
  rings[0][3] = {h, -h};
  std::size_t count = 4;
  std::size_t current = 0;
  // The clipping stops before an ancestor at a face that the ones before it left with two corners or fewer: the
  // root's own clip, the last, cannot stop it, and is left out.
  std::int32_t ancestors = 1;
  const BSP_node_type* child = &node;
  for (BSP_node_type* ancestor = node.parent; ancestor->parent;
       child = ancestor, ancestor = ancestor->parent, ++ancestors) {
    const vector_type0 t = vector_times_matrix(BSP_node_equation(*ancestor), frame.to_ship);
    if (std::abs(t.x) <= parallel_limit && std::abs(t.y) <= parallel_limit) continue;
    const double sign = ancestor->positive_child.get() == child ? 1 : -1;
    const double a = sign * t.x;
    const double b = sign * t.y;
    const double c = sign * t.w;
    const std::array<face_corner, most_quick_corners>& ring = rings[current];
    bool all_inside = true;
    for (std::size_t i = 0; i < count; ++i) {
      values[i] = a * ring[i].u + b * ring[i].v + c;
      all_inside = all_inside && values[i] >= 0;
    }
    if (all_inside) continue;
    std::array<face_corner, most_quick_corners>& kept = rings[1 - current];
    std::size_t made = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t j = i + 1 == count ? 0 : i + 1;
      const bool inside = values[i] >= 0;
      if (inside) {
        if (made == most_quick_corners) return std::nullopt;
        kept[made++] = ring[i];
      }
      if (inside != (values[j] >= 0)) {
        if (made == most_quick_corners) return std::nullopt;
        const double f = values[i] / (values[i] - values[j]);
        kept[made++] = {ring[i].u + f * (ring[j].u - ring[i].u), ring[i].v + f * (ring[j].v - ring[i].v)};
      }
    }
    if (made < 3) return std::nullopt;
    count = made;
    current = 1 - current;
  }
  // Room for the disc about the mean of the corners: a face not finite has none.
  const std::array<face_corner, most_quick_corners>& ring = rings[current];
  face_corner mean{0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    mean.u += ring[i].u;
    mean.v += ring[i].v;
  }
  mean.u /= static_cast<double>(count);
  mean.v /= static_cast<double>(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!(distance_to_segment(mean, ring[i], ring[i + 1 == count ? 0 : i + 1]) >= clearly_open)) return std::nullopt;
  }
  return ancestors;
}

/// The face's lines are kept as they are now, and its polygon, in the node and every splitting node below it that makes
/// them again from its ancestors: a plane among those ancestors is to move while the faces stay as they were made.
void keep_face_lines_below(BSP_node_type& node) {
  BSP_for_each_node(&node, [](BSP_node_type& below) {
    if (below.line_ancestors < 0) return;
    // A polygon not made yet could no longer be made from the ancestors: it is made now.
    if (!below.face_polygon) {
      below.face_polygon = std::make_shared<const Tpoly_polygon>(
          clip_face(below, BSP_node_equation(below), below.line_ancestors).polygon);
    }
    std::vector<grens_lijn_type> lines;
    lines_of_ancestors(below, below.line_ancestors, lines);
    lines.shrink_to_fit();
    below.lines = std::make_unique<const std::vector<grens_lijn_type>>(std::move(lines));
    below.line_ancestors = -1;
  });
}

void name_child_solid(RV_solid_en_tijd_opslag_type& store, bool positive, std::int32_t level) {
  if (!store.solid) return;
  store.solid->name = std::string(positive ? "Bspsplit pos" : "Bspsplit neg") + " level=" + std::to_string(level);
}

/// The children lose their solids and take the node's new stamp, which their solids will bear.
void clear_children(BSP_node_type& node) {
  for (auto* child : {node.positive_child.get(), node.negative_child.get()}) {
    child->space_solid.solid.reset();
    child->space_solid.time = node.plane.stamp;
  }
}

/// The children's solids: the node's own cut by its plane. It reads only the node's cell and writes only the node's
/// cell and its children's solids.
void cut_children(BSP_node_type& node, const vector_type0& plane, std::int32_t level) {
  // Packed first: the copy comes from the block, which is quicker than a copy of the records.
  BSP_pack_cell_solid(node);
  owned_solid copy = BSP_clone_cell_solid(node);
  if (!copy) return;
  // A solid that the plane only touches goes whole to its side: the modeller cuts only what the plane crosses.
  const vector_type0 unit = unit_plane(plane);
  bool above = false;
  bool below = false;
  for (const vertex_type* v : vertices_of(copy.get())) {
    const double d = plane_value(unit, v->point);
    above = above || d > touching_distance;
    below = below || d < -touching_distance;
  }
  if (!above || !below) {
    (above ? node.positive_child : node.negative_child)->space_solid.solid = std::move(copy);
    name_child_solid(node.positive_child->space_solid, true, level);
    name_child_solid(node.negative_child->space_solid, false, level);
    return;
  }
  split_parts parts =
      split_solid_by_plane(copy, plane, {.cap_klasse = reinterpret_cast<intptr_t>(&node), .clean_up = false});
  if (parts.failed()) return;
  node.positive_child->space_solid.solid = std::move(parts.positive);
  node.negative_child->space_solid.solid = std::move(parts.negative);
  name_child_solid(node.positive_child->space_solid, true, level);
  name_child_solid(node.negative_child->space_solid, false, level);
}

/// The face polygon and the bounding lines of a splitting node, from the planes of its ancestors. A face that stays
/// clearly open through its clips is not clipped at all: its lines come from every ancestor, and its polygon is made
/// when it is read. Another is clipped, unless the memory keeps it; its lines are made again from as many ancestors as
/// its clipping went through. It reads only the ancestors' planes and writes only the node's face, so the faces of many
/// nodes may be made side by side.
void compute_face(const BSP_pending_faces::face& pending) {
  BSP_node_type& node = *pending.node;
  // The lines are made again from those ancestors when they are wanted.
  node.lines.reset();
  if (!BSP_face_polygons_made_with_their_cuts) {
    if (const std::optional<std::int32_t> ancestors =
            ancestors_of_open_face(node, transformation_matrix(pending.plane))) {
      node.face_polygon.reset();
      node.line_ancestors = *ancestors;
      return;
    }
  }
  // Keyed only here: of the thousands of faces that a plane makes, a few come here.
  const BSP_face_key_type key = BSP_face_key(node, pending.plane);
  if (const std::optional<std::int32_t> recalled = BSP_recall_face(node, key)) {
    node.line_ancestors = *recalled;
    return;
  }
  clipped_face face = clip_face(node, pending.plane, every_ancestor);
  node.line_ancestors = face.ancestors;
  // Shared with the memory.
  node.face_polygon = std::make_shared<const Tpoly_polygon>(std::move(face.polygon));
  BSP_remember_face(node, key, face.ancestors);
}

void compute_face_contour(BSP_node_type& node) {
  node.face_vertices.clear();
  node.face_edges.clear();
  const vector_type0 plane = BSP_node_equation(node);
  const plane_frame frame = transformation_matrix(plane);
  // A thread makes the contours of thousands of faces one after another, each in the same few lists.
  thread_local std::vector<grens_lijn_type> lines;
  thread_local std::vector<double> lengths;
  thread_local std::vector<BSP_face_corner> corners;
  BSP_face_lines(node, lines);
  const std::size_t n = lines.size();
  // Each line's normal is measured once, for the corners and the sides.
  lengths.resize(n);
  for (std::size_t i = 0; i < n; ++i) lengths[i] = std::hypot(lines[i].line.x, lines[i].line.y);
  BSP_face_corners(lines, lengths, corners);
  if (corners.size() < 3) return;
  double cu = 0;
  double cv = 0;
  for (const BSP_face_corner& c : corners) {
    cu += c.u;
    cv += c.v;
  }
  cu /= static_cast<double>(corners.size());
  cv /= static_cast<double>(corners.size());
  // In order round the centre: each corner's angle is found once, and the sort compares the angles as they come.
  thread_local std::vector<std::pair<double, BSP_face_corner>> round;
  round.clear();
  for (const BSP_face_corner& c : corners) round.push_back({std::atan2(c.v - cv, c.u - cu), c});
  std::sort(round.begin(), round.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < round.size(); ++i) corners[i] = round[i].second;
  const std::size_t k = corners.size();
  node.face_vertices.reserve(k);
  node.face_edges.reserve(k);
  for (std::size_t i = 0; i < k; ++i) {
    const vector_type0 point = vector_make(corners[i].u, corners[i].v, 0);
    node.face_vertices.push_back({matrix_times_vector(frame.to_ship, point)});
  }
  for (std::size_t i = 0; i < k; ++i) {
    const BSP_face_corner& a = corners[i];
    const BSP_face_corner& b = corners[(i + 1) % k];
    const grens_lijn_type* carrier = nullptr;
    for (std::size_t l = 0; l < n; ++l) {
      if (std::abs(BSP_inside_distance(lines[l], lengths[l], a.u, a.v)) < face_corner_on_line * 100 &&
          std::abs(BSP_inside_distance(lines[l], lengths[l], b.u, b.v)) < face_corner_on_line * 100) {
        carrier = &lines[l];
        break;
      }
    }
    node.face_edges.push_back({static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>((i + 1) % k + 1),
                               carrier ? carrier->side() : 1, carrier ? carrier->ancestor() : nullptr});
  }
}

/// Splits the node's subtree where its planes or solids changed; the faces of the nodes that it split again are left
/// to `faces`, in the order of the walk. `cut` says whether the node's own solid was cut again by this split.
void node_step(BSP_node_type& node, std::int32_t level, bool refresh, bool force, BSP_pending_faces& faces, bool cut) {
  switch (node.soort) {
    case BSP_soort_node::splitting_node: {
      bool noted = false;
      FILETIME noted_stamp;
      RV_reference_plane_equation_type was = node.plane;
      bool moved = false;
      if (refresh && node.physical_plane) {
        // The position as it resolves now: a node that kept the reference would move with the reference plane
        // before the subdivision knows of it.
        const FILETIME kept = node.plane.stamp;
        const vector_type0 equation_was = BSP_node_equation(node);
        BSP_set_node_plane(node, FV_absolute_plane_equation(*node.physical_plane));
        node.plane.stamp = kept;
        noted_stamp = node.physical_plane->plane_definition.stamp;
        noted = true;
        moved = !same_bits(equation_was, BSP_node_equation(node));
      }
      const bool recompute = force || (node.parent && stamp_is_later(node.parent->plane.stamp, node.plane.stamp)) ||
                             !noted || stamp_is_later(noted_stamp, node.plane.stamp);
      if (moved || recompute) ++BSP_tree_changes;
      if (moved && !recompute) {
        // The faces here and below stay as they were made, and so must their lines, which follow the planes.
        RV_reference_plane_equation_type resolved = node.plane;
        std::swap(node.plane, was);
        keep_face_lines_below(node);
        node.plane = resolved;
      }
      if (recompute) {
        node.plane.stamp = next_change_stamp();
        const vector_type0 plane = BSP_node_equation(node);
        clear_children(node);
        // Only a cut whose children are leaves waits: a cut below it would read the cell that it gives.
        if (faces.defer_cuts && node.positive_child->is_leaf() && node.negative_child->is_leaf()) {
          faces.cuts.push_back({&node, plane, level});
        } else {
          BSP_make_pending_cuts(faces);
          cut_children(node, plane, level);
        }
        // The face comes when the subtree is split.
        faces.faces.push_back({&node, plane});
      }
      node_step(*node.positive_child, level + 1, refresh, force, faces, recompute);
      node_step(*node.negative_child, level + 1, refresh, force, faces, recompute);
      break;
    }
    case BSP_soort_node::owned_leaf:
      // A refresh leaves most solids as they were, and the shapes classified from them as they were classified: only
      // the spaces that it cut again are classified again.
      if (refresh && !cut && node.owner && node.owner->shape && node.owner->shape->current_solid == &node.space_solid)
        break;
      if (node.owner && node.owner->shape) {
        // The part solids are cut from the leaf's solid, and they draw the modeller's numbers after the cuts before.
        BSP_make_pending_cuts(faces);
        if (++faces.owned_leaves == 2) faces.owners.emplace();
        node.owner->shape->modification_time = {};
        CP_update_subcompartment_solid(*node.owner, update_stage::sided, update_mode::part_solids);
      }
      break;
    case BSP_soort_node::free_leaf:
    case BSP_soort_node::outside_leaf:
      break;
  }
}

}  // namespace

BSP_node_type* BSP_make_world_box_tree(std::unique_ptr<BSP_node_type>& root) {
  BSP_release_tree(root);
  ++BSP_tree_changes;
  const vector_type0& lo = ship_extents.minimum;
  const vector_type0& hi = ship_extents.maximum;
  const vector_type0 faces[6] = {vector_make(1, 0, 0, -lo.x), vector_make(-1, 0, 0, hi.x), vector_make(0, 1, 0, -lo.y),
                                 vector_make(0, -1, 0, hi.y), vector_make(0, 0, 1, -lo.z), vector_make(0, 0, -1, hi.z)};
  root = std::make_unique<BSP_node_type>();
  BSP_node_type* node = root.get();
  for (const vector_type0& face : faces) {
    node->soort = BSP_soort_node::splitting_node;
    node->plane.stamp = next_change_stamp();
    BSP_set_node_plane(*node, face);
    node->positive_child = std::make_unique<BSP_node_type>();
    node->positive_child->parent = node;
    node->negative_child = std::make_unique<BSP_node_type>();
    node->negative_child->parent = node;
    node->negative_child->soort = BSP_soort_node::outside_leaf;
    node->negative_child->plane.stamp = next_change_stamp();
    node = node->positive_child.get();
    node->plane.stamp = next_change_stamp();
  }
  node->soort = BSP_soort_node::free_leaf;
  root->space_solid.solid = BSP_maximum_solid();
  root->space_solid.time = next_change_stamp();
  return node;
}

void BSP_split_recursive(BSP_node_type* node, bool refresh, bool force) {
  BSP_pending_faces faces;
  BSP_split_recursive(node, refresh, force, faces);
  BSP_make_pending_faces(faces);
}

void BSP_split_recursive(BSP_node_type* node, bool refresh, bool force, BSP_pending_faces& faces) {
  if (!node) return;
  // A refresh changes the tree only where a node moves or is cut again, and counts it there: one that finds nothing
  // to do leaves what the last regeneration made to be built on.
  if (!refresh || force) ++BSP_tree_changes;
  // A solid made here, or a walk from the root, comes after the cuts that wait.
  if (!BSP_has_cell_solid(*node)) BSP_make_pending_cuts(faces);
  if (!node->parent && !BSP_has_cell_solid(*node)) {
    ++BSP_tree_changes;
    node->space_solid.solid = BSP_maximum_solid();
    node->space_solid.time = next_change_stamp();
  }
  if (!BSP_has_cell_solid(*node)) {
    BSP_node_type* root = node;
    while (root->parent) root = root->parent;
    if (root != node) BSP_split_recursive(root, refresh, false, faces);
    return;
  }
  node_step(*node, BSP_known_level(*node, faces.levels), refresh, force, faces, true);
}

void BSP_make_pending_cuts(BSP_pending_faces& pending) {
  std::vector<BSP_pending_faces::cut>& cuts = pending.cuts;
  if (cuts.empty()) return;
  if (cuts.size() == 1 || !cuts_can_be_deferred()) {
    for (const BSP_pending_faces::cut& cut : cuts) cut_children(*cut.node, cut.plane, cut.level);
    cuts.clear();
    return;
  }
  // Each cut reads its own node's cell only. The modeller's numbers that they draw, and the places of their solids in
  // the modeller's list, are given afterwards in the order of the cuts, as when they were made one after another.
  std::vector<deferred_numbers> numbers(cuts.size());
  const auto commit_all = [&numbers] { deferred_numbers::commit_in_order(numbers); };
  try {
    parallel_for(cuts.size(), [&cuts, &numbers](std::size_t i) {
      const numbering_deferred deferred(numbers[i]);
      cut_children(*cuts[i].node, cuts[i].plane, cuts[i].level);
    });
  } catch (...) {
    // The solids made go into their list however the cuts ended, so that they can be released.
    commit_all();
    cuts.clear();
    throw;
  }
  commit_all();
  cuts.clear();
}

void BSP_make_pending_faces(BSP_pending_faces& pending) {
  BSP_make_pending_cuts(pending);
  // A plane that cuts thousands of cells clips as many faces, each by every ancestor: on the workers.
  const std::vector<BSP_pending_faces::face>& faces = pending.faces;
  parallel_for(faces.size(), [&faces](std::size_t i) { compute_face(faces[i]); });
  pending.faces.clear();
}

Tpoly_polygon BSP_face_polygon(const BSP_node_type& node) {
  if (node.face_polygon) return *node.face_polygon;
  if (node.is_leaf() || node.line_ancestors < 0) return {};
  // The ancestors that gave the node's lines are those that the face was made by, as they were then.
  return clip_face(node, equation_of(node), node.line_ancestors).polygon;
}

std::vector<grens_lijn_type> BSP_face_lines(BSP_node_type& node) {
  std::vector<grens_lijn_type> lines;
  BSP_face_lines(node, lines);
  return lines;
}

void BSP_face_lines(BSP_node_type& node, std::vector<grens_lijn_type>& lines) {
  if (node.line_ancestors >= 0) {
    lines_of_ancestors(node, node.line_ancestors, lines);
  } else if (node.lines) {
    lines.assign(node.lines->begin(), node.lines->end());
  } else {
    lines.clear();
  }
}

namespace {

void make_face_contour(BSP_node_type& node, bool with_contours) {
  node.face_vertices.clear();
  node.face_edges.clear();
  if (with_contours && node.soort == BSP_soort_node::splitting_node) compute_face_contour(node);
}

void make_face_contours_below(BSP_node_type* node, bool with_contours) {
  BSP_for_each_node(node, [with_contours](BSP_node_type& n) { make_face_contour(n, with_contours); });
}

}  // namespace

void BSP_plane_intersection_graph(BSP_node_type* root, bool with_contours) {
  // A face's contour comes from its node's own bounding lines and plane alone: the subtrees below the top of the
  // tree are gone through side by side.
  const std::vector<detail::BSP_top_entry> top = detail::BSP_top_of_tree(root);
  detail::BSP_run_on_subtrees(top.size(), [&top, with_contours](std::size_t i) {
    if (top[i].whole) {
      make_face_contours_below(top[i].node, with_contours);
    } else {
      make_face_contour(*top[i].node, with_contours);
    }
  });
}

void BSP_face_contours_of_new_nodes(const std::vector<BSP_node_type*>& nodes) {
  // A face's contour comes from its node's own bounding lines and plane alone.
  parallel_for(nodes.size(), [&nodes](std::size_t i) { make_face_contours_below(nodes[i], true); });
}

void BSP_make_pending_faces_and_contours(BSP_pending_faces& pending, const std::vector<BSP_node_type*>& nodes) {
  const std::vector<BSP_pending_faces::face>& faces = pending.faces;
  std::vector<BSP_pending_faces::cut>& cuts = pending.cuts;
  // A face's contour comes from its node's lines, which its face gives, so a node whose children are leaves takes
  // its contour with its face. The faces of other nodes are made before any contour.
  const bool one_each = nodes.size() == faces.size() &&
                        std::ranges::equal(nodes, faces, {}, {}, &BSP_pending_faces::face::node) &&
                        std::ranges::all_of(nodes, [](const BSP_node_type* node) {
                          return node->positive_child->is_leaf() && node->negative_child->is_leaf();
                        });
  if (!one_each) {
    BSP_make_pending_faces(pending);
    BSP_face_contours_of_new_nodes(nodes);
    return;
  }
  if (cuts.size() <= 1 || !cuts_can_be_deferred()) BSP_make_pending_cuts(pending);
  // The cuts, then the faces with their contours, in one loop: a face reads only its ancestors' planes and writes only
  // its node's face and contour, a cut reads only its node's cell and writes only that cell and its children's solids,
  // so neither waits for the other. The modeller's numbers of a cut are drawn, in the order of the cuts, once it and
  // every cut before it have ended, by the thread of the cut that ended last among them, which then gives them to
  // those cuts' records, side by side. No thread waits for another's cut, and nothing else in the loop draws numbers.
  // The solids go into their lists in the order of the cuts once the loop is over.
  std::vector<deferred_numbers> numbers(cuts.size());
  numbers_drawn_in_order drawn(numbers, numbers_drawn_in_order::pieces_to_end{});
  std::atomic<bool> face_failed = false;
  std::exception_ptr face_failure;
  try {
    parallel_for(cuts.size() + faces.size(), [&](std::size_t i) {
      if (i < cuts.size()) {
        {
          const numbering_deferred deferred(numbers[i]);
          cut_children(*cuts[i].node, cuts[i].plane, cuts[i].level);
        }
        const numbers_drawn_in_order::pieces given = drawn.ended(i);
        drawn.give(given.first, given.end);
        return;
      }
      // A face that fails lets the cuts go on, as when they came first; the failure is passed on after them.
      try {
        const BSP_pending_faces::face& face = faces[i - cuts.size()];
        compute_face(face);
        make_face_contours_below(face.node, true);
      } catch (...) {
        if (!face_failed.exchange(true)) face_failure = std::current_exception();
      }
    });
  } catch (...) {
    // The solids made go into their list however the cuts ended, so that they can be released.
    drawn.link();
    cuts.clear();
    pending.faces.clear();
    throw;
  }
  drawn.link();
  cuts.clear();
  pending.faces.clear();
  if (face_failure) std::rethrow_exception(face_failure);
}

void BSP_face_contours_side_by_side(BSP_node_type* root) {
  const std::vector<detail::BSP_top_entry> top = detail::BSP_top_of_tree(root);
  detail::BSP_run_on_subtrees(top.size(), [&top](std::size_t i) {
    BSP_node_type& node = *top[i].node;
    if (top[i].whole) {
      BSP_plane_intersection_graph(&node, true);
      return;
    }
    node.face_vertices.clear();
    node.face_edges.clear();
    if (node.soort == BSP_soort_node::splitting_node) compute_face_contour(node);
  });
}

void BSP_make_face_contour(BSP_node_type& node) { make_face_contour(node, true); }

void BSP_face_contours_beside(BSP_node_type* root, std::size_t count, const std::function<void(std::size_t)>& work,
                              const std::function<bool(const BSP_node_type&)>& made_by_work) {
  const std::vector<detail::BSP_top_entry> top = detail::BSP_top_of_tree(root);
  const auto make = [&made_by_work](BSP_node_type& node) {
    if (!made_by_work(node)) make_face_contour(node, true);
  };
  // The works come largest first, and the faces of a whole subtree take as long as the largest: those works start at
  // once, the faces next, and the rest of the works fill in at the end, so that no large piece is left for last.
  const std::size_t leading = std::min<std::size_t>(count, static_cast<std::size_t>(worker_thread_limit()) / 2);
  parallel_for(count + top.size(), [&](std::size_t i) {
    if (i < leading || i >= leading + top.size()) {
      work(i < leading ? i : i - top.size());
      return;
    }
    const detail::BSP_top_entry& entry = top[i - leading];
    if (entry.whole) {
      BSP_for_each_node(entry.node, make);
    } else {
      make(*entry.node);
    }
  });
}

void BSP_build_subdivision(std::unique_ptr<BSP_node_type>& root, FV_plane_list& planes) {
  FV_last_plane_ID = 0;
  BSP_make_world_box_tree(root);
  BSP_split_recursive(root.get(), false, false);
  BSP_plane_intersection_graph(root.get(), true);
  FV_planes_from_tree(root.get(), planes);
}

}  // namespace sombrelk
