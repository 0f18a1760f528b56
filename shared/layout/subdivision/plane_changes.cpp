#include "layout/subdivision/detail/plane_changes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/numbers/arithmetic.hpp"
#include "base/system/developer_mode.hpp"
#include "base/text/translation.hpp"
#include "base/threads/parallel_for.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "brep/model/walks.hpp"
#include "geom/line.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "geom/polygon_clip.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/subdivision/derived_planes.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/contour_tracing.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"
#include "layout/subdivision/detail/contours.hpp"
#include "layout/subdivision/detail/corners_passed.hpp"
#include "layout/subdivision/detail/insertion_path.hpp"
#include "layout/subdivision/detail/planes_reaching.hpp"
#include "layout/subdivision/detail/planes_side_by_side.hpp"
#include "layout/subdivision/detail/splits_put_back.hpp"
#include "layout/subdivision/detail/walk_bounds.hpp"
#include "layout/subdivision/layout_start.hpp"
#include "layout/subdivision/regeneration.hpp"
#include "platform/this_process.hpp"

namespace sombrelk {

namespace {

/// A face corner lies above or below a plane by more than this (m).
constexpr double beyond_plane = 1e-5;
/// A parallel face keeps the plane this far away (m).
constexpr double parallel_margin = 0.001;
/// Two definitions differ when the plane turned by more than this (squared difference of equations) ...
constexpr double turned_limit = 1e-16;
/// ... or moved by more than this (m).
constexpr double moved_limit = 1e-8;

using CP_subcompartment_shape_types::shapetype_derived_from_physical_planes;

vector_type0 normalised_plane(const vector_type0& e) {
  const double length = vector_length(vector_make(e.x, e.y, e.z, 0));
  return vector_make(e.x / length, e.y / length, e.z / length, e.w / length);
}

double position_of(const vector_type0& e) { return plane_signed_offset(e); }

/// m: the tolerance of the clip of a face by the hull's section in its plane.
constexpr double hull_clip_tolerance = 1e-5;

/// The signed distances from `unit` of the corners of the face's part within the hull, nearest first on the side where
/// the face lies; none when no part of the face lies within the hull.
std::optional<std::pair<double, double>> hull_part_reach(BSP_node_type& node, const vector_type0& unit) {
  const vector_type0 own = normalised_plane(BSP_node_equation(node));
  const plane_frame frame = transformation_matrix(own);
  Tpoly_polygon face{{Tpoly_vertex_list{}}};
  for (const grens_vertex_type& corner : node.face_vertices) {
    const vector_type0 q = matrix_times_vector(frame.to_plane, corner.ship_point);
    face.contours.front().vertices.push_back({q.x, q.y});
  }
  const Tpoly_polygon within =
      poly_polygon_clip_eps(clip_operation::intersection, LL_hull_section_polygon(own), face, hull_clip_tolerance);
  std::optional<std::pair<double, double>> reach;
  for (const Tpoly_vertex_list& contour : within.contours) {
    for (const Tpoly_vertex& v : contour.vertices) {
      const double d = Afstand_van_punt_tot_vlak(matrix_times_vector(frame.to_ship, vector_make(v.x, v.y, 0)), unit);
      reach = reach ? std::pair{std::min(reach->first, d), std::max(reach->second, d)} : std::pair{d, d};
    }
  }
  return reach;
}

/// The polygon's part on the side of the plane that `side` gives (+1 or -1).
std::vector<vector_type0> polygon_on_side(const std::vector<vector_type0>& polygon, const vector_type0& plane,
                                          int side) {
  std::vector<vector_type0> kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const vector_type0& p = polygon[i];
    const vector_type0& q = polygon[(i + 1) % polygon.size()];
    const double dp = side * Afstand_van_punt_tot_vlak(p, plane);
    const double dq = side * Afstand_van_punt_tot_vlak(q, plane);
    if (dp >= 0) kept.push_back(p);
    if ((dp > 0 && dq < 0) || (dp < 0 && dq > 0)) {
      kept.push_back(vector_add(p, vector_scale(vector_subtract(q, p), dp / (dp - dq))));
    }
  }
  return kept;
}

/// Whether the plane passes between the polygon's corners by more than `beyond_plane`.
bool crosses_polygon(const vector_type0& plane, const std::vector<vector_type0>& polygon) {
  bool above = false;
  bool below = false;
  for (const vector_type0& p : polygon) {
    const double d = Afstand_van_punt_tot_vlak(p, plane);
    above = above || d > beyond_plane;
    below = below || d < -beyond_plane;
  }
  return above && below;
}

struct range_search {
  vector_type0 unit;
  FV_physical_plane_class* plane;
  double lo = -1e10;
  double hi = 1e10;

  /// `section` is, below the plane's node, the part of the node's face that bounds the space of `node`.
  void examine(BSP_node_type* node, bool descendant, const std::vector<vector_type0>& section = {}) {
    if (!node || node->physical_plane == plane || node->soort != BSP_soort_node::splitting_node) return;
    if (!node->face_vertices.empty()) {
      bool above = false;
      bool below = false;
      double a = descendant ? -1e10 : 1e10;
      double b = descendant ? 1e10 : -1e10;
      for (const grens_vertex_type& corner : node->face_vertices) {
        const double d = Afstand_van_punt_tot_vlak(corner.ship_point, unit);
        above = above || d > beyond_plane;
        below = below || d < -beyond_plane;
        if (descendant) {
          a = std::max(a, d);
          b = std::min(b, d);
        } else {
          if (d >= 0) a = std::min(a, d);
          if (d <= 0) b = std::max(b, d);
        }
      }
      const vector_type0 n = normalised_plane(BSP_node_equation(*node));
      const double cosine = std::abs(n.x * unit.x + n.y * unit.y + n.z * unit.z);
      const double margin = cosine > 0.99999 ? parallel_margin : 0;
      // A face below the plane's nodes may be passed up to its farthest corner: the part passed lies on the plane's
      // other side then, where the face's own plane divides the spaces beside the section that it crosses. Of a face
      // whose plane crosses no part of the section that bounds its space, as one that does not reach the plane or
      // meets it only at the edge of that part, the part passed lies where its plane has no node: the plane stops
      // where the face's part within the hull comes nearest, and passes a face that holds none.
      if (descendant && above != below && (b > beyond_plane || a < -beyond_plane || !crosses_polygon(n, section)) &&
          ((above && b - margin < hi) || (below && a + margin > lo))) {
        if (const auto reach = hull_part_reach(*node, unit)) {
          if (above) hi = std::min(hi, reach->first - margin);
          if (below) lo = std::max(lo, reach->second + margin);
        }
      }
      if (above) hi = std::min(hi, a - margin);
      if (below) lo = std::max(lo, b + margin);
      // A parallel face nearer than `beyond_plane` lies on neither side by its corners, yet the plane would pass it
      // by any move its way, and leave its spaces beyond the face to its plane: the plane stops where it stands.
      if (margin > 0 && !above && !below) {
        double sum = 0;
        for (const grens_vertex_type& corner : node->face_vertices)
          sum += Afstand_van_punt_tot_vlak(corner.ship_point, unit);
        if (sum >= 0) hi = std::min(hi, 0.0);
        if (sum <= 0) lo = std::max(lo, 0.0);
      }
    }
    if (descendant) {
      const vector_type0 n = normalised_plane(BSP_node_equation(*node));
      examine(node->positive_child.get(), true, polygon_on_side(section, n, 1));
      examine(node->negative_child.get(), true, polygon_on_side(section, n, -1));
    }
  }
};

/// Whether the plane, moved from `before` to `after`, would come to pass by more than `beyond_plane` on both sides
/// through the solid of a leaf that lies below none of its nodes and that it did not pass through before. A move
/// within the range is cut again below the plane's nodes only, and the range knows the faces of their ancestors and
/// descendants only: where planes meet in a line on the moved one, a leaf that it touched along that line lies
/// elsewhere, and the plane would leave it undivided. A plane whose contour ends within the ship passes through
/// leaves beyond it as it stands, and may go on doing so.
bool comes_through_leaf_beyond_its_nodes(const FV_physical_plane_class& plane, const vector_type0& before,
                                         const vector_type0& after) {
  const vector_type0 from = normalised_plane(before);
  const vector_type0 to = normalised_plane(after);
  const auto through = [](bool above, bool below) { return above && below; };
  std::vector<BSP_node_type*> nodes{BSP_tree_root.get()};
  while (!nodes.empty()) {
    BSP_node_type* node = nodes.back();
    nodes.pop_back();
    if (!node || node->physical_plane == &plane) continue;
    if (node->soort == BSP_soort_node::splitting_node) {
      nodes.push_back(node->positive_child.get());
      nodes.push_back(node->negative_child.get());
      continue;
    }
    bool was_above = false;
    bool was_below = false;
    bool above = false;
    bool below = false;
    for_each_vertex_point(node->space_solid.solid.get(), [&](const vector_type0& point) {
      const double was = plane_value(from, point);
      const double is = plane_value(to, point);
      was_above = was_above || was > beyond_plane;
      was_below = was_below || was < -beyond_plane;
      above = above || is > beyond_plane;
      below = below || is < -beyond_plane;
    });
    if (through(above, below) && !through(was_above, was_below)) return true;
  }
  return false;
}

/// Where the subdivision holds the plane: when a reference plane moved, the definition already resolves to where the
/// plane is to go, and its range must be measured from where it is.
vector_type0 equation_in_tree(FV_physical_plane_class& plane) {
  return plane.leaf_nodes.empty() ? FV_absolute_plane_equation(plane) : BSP_node_equation(*plane.leaf_nodes.front());
}

/// A move within the planes around the moved one cuts again only the subtrees that its nodes head, when no other
/// plane moved meanwhile: the faces elsewhere stay as they were, and so do the traces of the planes that reach none of
/// those subtrees. Taken before the refresh, it finds after it the planes whose contours are to be made again.
class move_within_range {
 public:
  explicit move_within_range(FV_physical_plane_class& moved) : moved_(moved), nodes_(moved.leaf_nodes) {
    for (BSP_node_type* node : nodes_) {
      BSP_for_each_node(node->positive_child.get(), [this](BSP_node_type& n) { below_.insert(&n); });
      BSP_for_each_node(node->negative_child.get(), [this](BSP_node_type& n) { below_.insert(&n); });
    }
    equations_.reserve(FV_physical_plane_list.size());
    for (const auto& plane : FV_physical_plane_list) equations_.push_back(equation_in_tree(*plane));
  }

  /// After the refresh: the face contours below the moved plane's nodes made again, the planes of the list, in its
  /// order, whose contours are to be made again; none when the refresh changed the tree elsewhere too, or another
  /// plane moved, and every face and contour is to be made again.
  std::optional<std::vector<FV_physical_plane_class*>> planes_to_trace_again() const {
    const FV_plane_list& planes = FV_physical_plane_list;
    if (nodes_.empty() || planes.size() != equations_.size()) return {};
    for (std::size_t i = 0; i < planes.size(); ++i) {
      if (planes[i].get() != &moved_ && !same_bits(equation_in_tree(*planes[i]), equations_[i])) return {};
    }
    // The nodes that the refresh cut again took newer stamps than the move's: the topmost of them must be the moved
    // plane's own.
    const std::unordered_set<const BSP_node_type*> own(nodes_.begin(), nodes_.end());
    std::vector<BSP_node_type*> heads;
    std::vector<BSP_node_type*> pending{BSP_tree_root.get()};
    while (!pending.empty()) {
      BSP_node_type* node = pending.back();
      pending.pop_back();
      if (!node) continue;
      if (node->soort == BSP_soort_node::splitting_node &&
          stamp_is_later(node->plane.stamp, moved_.plane_definition.stamp)) {
        if (!own.contains(node)) return {};
        heads.push_back(node);
        continue;
      }
      pending.push_back(node->negative_child.get());
      pending.push_back(node->positive_child.get());
    }
    BSP_face_contours_of_new_nodes(heads);
    const std::vector<FV_physical_plane_class*> reaching = BSP_planes_reaching(heads, planes);
    const std::unordered_set<const FV_physical_plane_class*> reach(reaching.begin(), reaching.end());
    std::vector<FV_physical_plane_class*> again;
    for (const auto& plane : planes) {
      if (reach.contains(plane.get()) || names_moved(*plane) || holds_gone(*plane)) again.push_back(plane.get());
    }
    return again;
  }

 private:
  /// Whether the contour has a corner on the moved plane: its fitting reads where that plane lies.
  bool names_moved(const FV_physical_plane_class& plane) const {
    return std::any_of(plane.boundary_contour_vertices.begin(), plane.boundary_contour_vertices.end(),
                       [this](const auto& v) { return v->plane_ID_1 == moved_.ID || v->plane_ID_2 == moved_.ID; });
  }

  /// Whether the plane's traces or sections name a node that the refresh took away.
  bool holds_gone(const FV_physical_plane_class& plane) const {
    for (const intersection_solid_type& section : plane.leaf_sections) {
      if (below_.contains(section.leaf)) return true;
    }
    for (const intersection_connection_type& segment : plane.trace_segments) {
      if (below_.contains(segment.node)) return true;
    }
    for (const auto& record : plane.ve_vertices) {
      if (below_.contains(record->own_node) || below_.contains(record->other_node)) return true;
    }
    return false;
  }

  FV_physical_plane_class& moved_;
  std::vector<BSP_node_type*> nodes_;
  std::unordered_set<const BSP_node_type*> below_;
  std::vector<vector_type0> equations_;
};

/// m: a corner of the extent box that lies this near the moved plane, where it was or where it is, counts as passed.
constexpr double box_corner_margin = 1e-6;

/// The corner of the extent box whose bits 0, 1 and 2 choose the maximum in x, y and z.
vector_type0 box_corner(int corner) {
  return vector_make((corner & 1 ? ship_extents.maximum : ship_extents.minimum).x,
                     (corner & 2 ? ship_extents.maximum : ship_extents.minimum).y,
                     (corner & 4 ? ship_extents.maximum : ship_extents.minimum).z);
}

/// Whether the plane passes between the corners of the extent box by more than `box_corner_margin`.
bool crosses_extent_box(const vector_type0& equation) {
  const vector_type0 unit = normalised_plane(equation);
  bool above = false;
  bool below = false;
  for (int corner = 0; corner < 8; ++corner) {
    const double d = plane_value(unit, box_corner(corner));
    above = above || d > box_corner_margin;
    below = below || d < -box_corner_margin;
  }
  return above && below;
}

/// m²: the least area of a plane's section of the hull's part of a leaf that counts as passing through it.
constexpr double least_crossed_section = 1e-9;

/// Whether `unit` passes through the hull's part of the leaf: whether its section of the hull, cut by the half-planes
/// in which the leaf's ancestors meet it, keeps some area. `centre` lies inside the leaf and gives it its side of each.
bool passes_through_hull_part(BSP_node_type& leaf, const vector_type0& unit, const vector_type0& centre) {
  const plane_frame frame = transformation_matrix(unit);
  const vector_type0 origin = matrix_times_vector(frame.to_ship, vector_make(0, 0, 0));
  const vector_type0 along_u = matrix_times_vector(frame.to_ship, vector_make(1, 0, 0));
  const vector_type0 along_v = matrix_times_vector(frame.to_ship, vector_make(0, 1, 0));
  std::optional<Tpoly_polygon> part = LL_hull_section_polygon(unit);
  for (BSP_node_type* node = leaf.parent; node && part; node = node->parent) {
    const vector_type0 e = normalised_plane(BSP_node_equation(*node));
    const double side = plane_value(e, centre) < 0 ? -1 : 1;
    const double c = plane_value(e, origin);
    part = poly_clip_to_half_plane(*part, side * (plane_value(e, along_u) - c), side * (plane_value(e, along_v) - c),
                                   side * c);
  }
  return part && poly_polygon_area(*part) > least_crossed_section;
}

/// The box round a solid's corners, as its middle and half its size (m), and the corners' mean, which lies within the
/// solid.
struct corner_box {
  vector_type0 middle;
  vector_type0 half;
  vector_type0 centre;
};

std::optional<corner_box> corner_box_of(const solid_type& solid) {
  vector_type0 low = vector_make(1e300, 1e300, 1e300);
  vector_type0 high = vector_make(-1e300, -1e300, -1e300);
  vector_type0 sum = vector_zero();
  int count = 0;
  for_each_vertex_point(&solid, [&](const vector_type0& p) {
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], p[axis]);
      high[axis] = std::max(high[axis], p[axis]);
    }
    sum = vector_add(sum, p);
    ++count;
  });
  if (count == 0) return std::nullopt;
  return corner_box{vector_scale(vector_add(low, high), 0.5), vector_scale(vector_subtract(high, low), 0.5),
                    vector_scale(sum, 1.0 / count)};
}

/// Whether `unit` passes between the solid's corners by more than `beyond_plane` on both sides; the box round them
/// first, which most planes pass by.
bool passes_between_corners(const solid_type& solid, const corner_box& box, const vector_type0& unit) {
  const double reach = std::abs(unit.x) * box.half.x + std::abs(unit.y) * box.half.y + std::abs(unit.z) * box.half.z;
  if (std::abs(plane_value(unit, box.middle)) >= reach + beyond_plane) return false;
  bool above = false;
  bool below = false;
  for_each_vertex_point(&solid, [&](const vector_type0& p) {
    const double d = plane_value(unit, p);
    above = above || d > beyond_plane;
    below = below || d < -beyond_plane;
  });
  return above && below;
}

/// Whether, after a move within range cut the subtrees of the plane's nodes again, a plane whose contour runs round
/// the box passes through the hull's part of a leaf there without bounding it. The range knows the faces of those
/// subtrees, not where their planes are missing: where planes nearly meet in a line on the moved one, the slice that
/// it moved across goes to the other side of its node, whose subtree may hold no node of a plane that crosses the
/// slice. Such a plane stands outside the hull's part of many a leaf whose cell it crosses; there it divides nothing.
bool full_plane_left_across_moved_slice(const FV_physical_plane_class& moved) {
  std::vector<vector_type0> full;
  for (const auto& plane : FV_physical_plane_list) {
    const vector_type0 e = FV_absolute_plane_equation(*plane);
    if (FV_contour_round_the_box(*plane) && crosses_extent_box(e)) full.push_back(normalised_plane(e));
  }
  std::vector<BSP_node_type*> pending;
  for (BSP_node_type* node : moved.leaf_nodes) {
    pending.push_back(node->positive_child.get());
    pending.push_back(node->negative_child.get());
  }
  while (!pending.empty()) {
    BSP_node_type* node = pending.back();
    pending.pop_back();
    if (!node) continue;
    if (node->soort == BSP_soort_node::splitting_node) {
      pending.push_back(node->positive_child.get());
      pending.push_back(node->negative_child.get());
      continue;
    }
    const solid_type* solid = node->space_solid.solid.get();
    const std::optional<corner_box> box = solid ? corner_box_of(*solid) : std::nullopt;
    if (!box) continue;
    for (const vector_type0& unit : full) {
      if (passes_between_corners(*solid, *box, unit) && passes_through_hull_part(*node, unit, box->centre)) return true;
    }
  }
  return false;
}

/// A plane that runs through the extent box names in its contour corners where other planes met it on the faces of
/// the box, and those corners move along the faces with it, pass one another or leave the faces where it passes a
/// corner of the box: fitted again, the contour would lose some of them, and its shortest trace through those left may
/// cut across the planes in the box and divide only some of the spaces that the plane crosses, or none. Its contour is
/// made again where it now lies, as a new plane is given its contour: the ring of its section of the box. So is the
/// contour of a plane that had none, having touched the ship at most, and that now crosses it.
void contour_through_box_again(FV_physical_plane_class& plane, const vector_type0& before, bool taken_in) {
  const bool none = taken_in && plane.boundary_contour_vertices.empty();
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  // A plane that came to lie on another bounds no space, and keeps its contour for when it moves away.
  const bool on_another =
      std::any_of(FV_physical_plane_list.begin(), FV_physical_plane_list.end(), [&](const auto& other) {
        return other.get() != &plane && planes_coincide(FV_absolute_plane_equation(*other), equation);
      });
  if (!none && (on_another || !FV_contour_round_the_box(plane) || !crosses_extent_box(equation) ||
                !FV_move_passes_corner_of_own_contour(plane, before, equation))) {
    return;
  }
  FV_boundary_contours(BSP_tree_root.get(), true, true, true, &plane);
  FV_flag_extreme_corners(plane);
  FV_contour_from_graph(plane, nullptr, true);
}

/// After a move that regenerated the subdivision, the contours that name the moved plane are traced again through
/// their graphs: fitted to the traces where the plane came to lie, their vertices on it keep the order that they had
/// along the contour, which is no longer theirs once the plane passed another that the contour meets, and the next
/// regeneration would cut the plane's spaces by that ring, folded on itself. While the plane lies on another, the
/// contours that end on it keep naming it, so that they follow it when it moves away; those that only cross it are
/// traced again and cross the plane it lies on, as in a layout built with the planes so placed. The contour's wanted
/// vertices off the moved plane stay wanted, as after a removal: the check would otherwise let go of those that the
/// faces do not name, and the shortest ring through the few left may cut off most of the plane. A contour whose search
/// gives up throws `contour_search_abandoned`: as the regeneration fitted it, it may fold on itself. A plane that only
/// moved parallel to itself (`parallel_from` holds where it was) and lay on no other before or after keeps the order of
/// those vertices unless it passed a corner where two planes that the contour names meet: only the contours where it
/// did are traced again.
void retrace_contours_naming(FV_physical_plane_class& moved, const std::optional<vector_type0>& parallel_from) {
  const vector_type0 equation = FV_absolute_plane_equation(moved);
  const bool on_another =
      std::any_of(FV_physical_plane_list.begin(), FV_physical_plane_list.end(), [&](const auto& other) {
        return other.get() != &moved && planes_coincide(FV_absolute_plane_equation(*other), equation);
      });
  const auto names_moved = [&moved](const auto& v) { return v->plane_ID_1 == moved.ID || v->plane_ID_2 == moved.ID; };
  std::vector<FV_physical_plane_class*> again;
  for (const auto& other : FV_physical_plane_list) {
    if (other.get() == &moved) continue;
    const auto& vertices = other->boundary_contour_vertices;
    if (std::none_of(vertices.begin(), vertices.end(), names_moved)) continue;
    if (parallel_from && !on_another && FV_retrace_only_past_corners &&
        !FV_move_passes_corner_of_contour(*other, moved.ID, *parallel_from, equation)) {
      ++FV_contours_left_as_fitted;
      continue;
    }
    if (on_another && std::any_of(vertices.begin(), vertices.end(), [&names_moved](const auto& v) {
          return v->vertex_state == wanted_in_contour && names_moved(v);
        })) {
      continue;
    }
    again.push_back(other.get());
  }
  each_plane_side_by_side(again, [&moved](FV_physical_plane_class& other) {
    FV_check_contour(other, FV_contour_vertices_off(other, moved));
  });
}

bool depends_on(const RV_extended_real_type& distance, std::int32_t reference_ID, int depth) {
  if (distance.reference <= 0 || depth > 1000) return false;
  if (distance.reference == reference_ID) return true;
  const found_reference_plane found = RV_find_reference_plane(distance.reference);
  return found.plane && depends_on(found.plane->equation.distance, reference_ID, depth + 1);
}

/// The distance that puts a plane with this normal, of any length, at an absolute position along its axis.
double distance_for_position(const vector_type0& normal, double position) {
  return (vector_dominant_axis_negative(normal) ? position : -position) * vector_length(normal);
}

thread_local FV_held_plane_refusals* held_refusals = nullptr;

/// Tells the user why a plane was not moved, or keeps it for the caller that holds the refusals.
void tell_refusal(const std::string& text) {
  if (held_refusals) {
    held_refusals->texts.push_back(text);
  } else {
    Y_message(text, message_kind::error);
  }
}

/// What a move changes of the layout, kept so that a move that cannot finish leaves the layout as it was: every
/// plane's definition, contour and time of its last change. The subdivision follows from the planes and their
/// contours.
class layout_before_move {
 public:
  layout_before_move() {
    for (const auto& plane : FV_physical_plane_list) {
      kept_plane kept{plane.get(), plane->plane_definition, plane->last_modification_time, {}};
      kept.contour.reserve(plane->boundary_contour_vertices.size());
      for (const auto& vertex : plane->boundary_contour_vertices) kept.contour.push_back(*vertex);
      planes_.push_back(std::move(kept));
    }
  }

  /// The planes that were given another definition go back where they were, every contour is put back, and the
  /// subdivision is regenerated with them, the subcompartments finding their spaces again.
  void restore() {
    for (const kept_plane& kept : planes_) {
      FV_physical_plane_class& plane = *kept.plane;
      if (!same_bits(plane.plane_definition.stamp, kept.definition.stamp)) {
        plane.plane_definition = kept.definition;
        plane.plane_definition.stamp = next_change_stamp();
        FV_set_position_class(plane);
      }
      auto& vertices = plane.boundary_contour_vertices;
      vertices.clear();
      for (const FV_boundary_contour_vertex_class& vertex : kept.contour) {
        vertices.push_back(std::make_unique<FV_boundary_contour_vertex_class>(vertex));
        vertices.back()->ve_vertex = nullptr;
      }
      plane.last_modification_time = kept.changed;
    }
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::keep, false, nullptr);
    CP_touch_subcompartment_shapes_of_kind(shapetype_derived_from_physical_planes);
  }

 private:
  struct kept_plane {
    FV_physical_plane_class* plane = nullptr;
    RV_reference_plane_equation_type definition;
    FILETIME changed;
    std::vector<FV_boundary_contour_vertex_class> contour;
  };

  std::vector<kept_plane> planes_;
};

/// The text that tells why the plane or reference plane named was not moved.
std::string move_given_up(const std::string& moved, const contour_search_abandoned& gave_up) {
  const FV_physical_plane_class* traced = FV_find_physical_plane_by_ID(FV_physical_plane_list, gave_up.plane_ID, false);
  return fmt::format(fmt::runtime(translate("{} was not moved: the contour of plane {} could not be found within the "
                                            "bounds of its search. The layout is as it was.")),
                     moved, traced ? FV_plane_name(*traced) : std::string("?"));
}

/// A move of a plane that is to be carried into the subdivision: its new definition and equation, where the tree holds
/// the plane now, and how.
struct plane_move {
  RV_reference_plane_equation_type definition;
  vector_type0 new_equation;
  vector_type0 old_equation;
  bool turned = false;
  bool keep_in_range = false;
  bool force = false;
};

/// Gives the plane its new definition and carries it into the subdivision: within its range the solids that it
/// changed are cut again, beyond it the subdivision is regenerated. Throws `contour_search_abandoned` when a contour
/// could not be traced, the layout then half changed.
void carry_move_into_subdivision(FV_physical_plane_class& plane, const plane_move& move) {
  const bool keep_in_range = move.keep_in_range && !move.turned;
  const double p_new = position_of(move.new_equation);
  // A plane that lies on another bounds no space, and this move may part them: the subdivision is made again to take
  // it in, with the planes that rest on it.
  const bool without_space =
      std::any_of(FV_physical_plane_list.begin(), FV_physical_plane_list.end(),
                  [](const auto& other) { return other->leaf_nodes.empty() && FV_lies_on_another_plane(*other); });
  const bool was_on_another =
      std::any_of(FV_physical_plane_list.begin(), FV_physical_plane_list.end(), [&](const auto& other) {
        return other.get() != &plane && planes_coincide(FV_absolute_plane_equation(*other), move.old_equation);
      });
  // A plane that bounds no space has no range to stay within: one that comes to cross the ship is taken in.
  const bool taken_in = plane.leaf_nodes.empty() && crosses_extent_box(move.new_equation);
  plane.last_modification_time = now_local_time_stamp();
  const plane_movement_range range = FV_plane_movement_range(plane);
  const double p_lo = position_of(range.lower);
  const double p_hi = position_of(range.upper);
  plane.plane_definition = move.definition;
  if (keep_in_range) {
    const double p = std::min(p_hi, std::max(p_lo, p_new));
    RV_set_absolute_position(plane.plane_definition.distance, distance_for_position(move.new_equation, p), 1);
  }
  plane.plane_definition.stamp = next_change_stamp();
  FV_set_position_class(plane);
  bool regenerate =
      without_space || taken_in ||
      (!keep_in_range && (move.turned || p_new < p_lo || p_new > p_hi ||
                          (!plane.leaf_nodes.empty() &&
                           comes_through_leaf_beyond_its_nodes(plane, move.old_equation, move.new_equation))));
  const std::vector<FV_physical_plane_class*> rings = FV_planes_round_the_box();
  const auto regenerate_subdivision = [&] {
    contour_through_box_again(plane, move.old_equation, taken_in);
    // A forced move carries a reference plane's change, which may have moved the other planes too.
    const bool parallel = !move.force && !move.turned && !without_space && !was_on_another;
    const std::optional<vector_type0> parallel_from =
        parallel ? std::optional<vector_type0>(move.old_equation) : std::nullopt;
    // The repair gives the free spaces with a face on the plane, as its insertion would. The planes whose contours
    // followed it made spaces of their own: those are given too, and what was free before the move stays free.
    const std::vector<BSP_free_space> free_before = BSP_free_spaces();
    // The compartments are repaired once every contour is traced: a search that gives up leaves them as they were.
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, false, lost_space_repair::and_assign, true, &plane);
    FV_check_contour(plane);
    retrace_contours_naming(plane, parallel_from);
    // A contour round the box names corners where the moved plane met it on the faces. Where those passed others
    // there, the regeneration may have fitted the ring to them out of order and filled its gaps by shortest paths
    // across the box, and the retrace may leave it so: such a contour becomes the ring of its section of the box
    // again. Where a plane's contour ran round the box only after its insertion, the subdivision is made again with
    // the contours as they now are.
    FV_mend_broken_rings(rings);
    if (FV_full_plane_cut_short()) {
      BSP_regenerate(BSP_tree_root, FV_physical_plane_list, false, lost_space_repair::and_assign, true, &plane);
    }
    BSP_assign_leaf_signatures(true, false);
    // The repair and the spaces made since look up the leaves of the same tree.
    const BSP_leaf_lookup lookup;
    CP_repair_lost_subcompartments(BSP_tree_root.get(), lost_space_repair::and_assign, true, &plane);
    BSP_assign_spaces_made_since(free_before);
  };
  if (regenerate) regenerate_subdivision();
  // The regeneration cut every cell of the tree it made and classified the spaces it gave: the refresh, which takes
  // the nodes' planes from their physical planes, finds nothing newer there to cut again. Without it, it cuts what the
  // plane's new position changed.
  std::optional<move_within_range> within;
  if (!regenerate) within.emplace(plane);
  BSP_split_recursive(BSP_tree_root.get(), true, false);
  if (!regenerate && full_plane_left_across_moved_slice(plane)) {
    regenerate = true;
    regenerate_subdivision();
    BSP_split_recursive(BSP_tree_root.get(), true, false);
  }
  if (regenerate) {
    CP_touch_subcompartment_shapes_of_kind(shapetype_derived_from_physical_planes);
  } else if (const std::optional<std::vector<FV_physical_plane_class*>> again = within->planes_to_trace_again()) {
    FV_touch_subcompartments_bounded_by(plane);
    // Each contour reads the tree and the planes' equations, resolved by the search above, and writes only its own
    // plane: they are made side by side, as a regeneration tidies them.
    BSP_node_type* root = BSP_tree_root.get();
    const tree_walk_bounds bounds(root, unit_planes_of(*again));
    parallel_for(again->size(),
                 [&again, root](std::size_t i) { FV_boundary_contours(root, true, true, true, (*again)[i]); });
  } else {
    BSP_plane_intersection_graph(BSP_tree_root.get(), true);
    FV_touch_subcompartments_bounded_by(plane);
    for (const auto& other : FV_physical_plane_list)
      FV_boundary_contours(BSP_tree_root.get(), true, true, true, other.get());
  }
  // A move within the planes around it may still take the plane past a corner of the box on its contour, or past a
  // corner where two planes meet on a face of the box that a contour round the box names; fitted again, such a contour
  // loses vertices there. The tree stays as it was, and such a contour becomes the ring of its section again, which
  // the next regeneration cuts by.
  if (!regenerate) FV_mend_broken_rings(rings);
}

}  // namespace

std::vector<FV_physical_plane_class*> FV_planes_round_the_box() {
  std::vector<FV_physical_plane_class*> rings;
  for (const auto& plane : FV_physical_plane_list) {
    if (FV_contour_round_the_box(*plane)) rings.push_back(plane.get());
  }
  return rings;
}

bool FV_full_plane_cut_short() {
  return std::any_of(FV_physical_plane_list.begin(), FV_physical_plane_list.end(), [](const auto& plane) {
    return !plane->took_every_section && FV_contour_round_the_box(*plane) &&
           crosses_extent_box(FV_absolute_plane_equation(*plane));
  });
}

bool FV_mend_broken_rings(const std::vector<FV_physical_plane_class*>& rings) {
  bool mended = false;
  for (FV_physical_plane_class* plane : rings) {
    if (FV_contour_round_the_box(*plane) || !crosses_extent_box(FV_absolute_plane_equation(*plane))) continue;
    FV_flag_extreme_corners(*plane);
    FV_contour_from_graph(*plane, nullptr, true);
    mended = true;
  }
  return mended;
}

void FV_touch_subcompartments_bounded_by(FV_physical_plane_class& plane) {
  // A face of a cut knows the node that cut it; only the nodes of this plane count, and a face is never followed to a
  // node that may be gone.
  std::unordered_set<std::intptr_t> nodes;
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& n) {
    if (n.physical_plane == &plane) nodes.insert(reinterpret_cast<std::intptr_t>(&n));
  });
  const BSP_leaf_lookup lookup;
  // The compartment is at hand: a touch that had to find it would search the whole list for each space.
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    CP_for_each_subcompartment(compartment, [&](CP_subcompartment_class& s) {
      BSP_node_type* leaf = BSP_leaf_containing_point(BSP_tree_root.get(), s);
      if (!leaf || !leaf->space_solid.solid) return;
      for (const face_type* face : faces_of(leaf->space_solid.solid.get())) {
        if (!nodes.contains(face->face_klasse)) continue;
        leaf->space_solid.time = next_change_stamp();
        CP_touch_subcompartment_shape(compartment, s);
        return;
      }
    });
  });
}

plane_movement_range FV_plane_movement_range(FV_physical_plane_class& plane) {
  range_search search{normalised_plane(equation_in_tree(plane)), &plane};
  for (BSP_node_type* node : plane.leaf_nodes) {
    for (BSP_node_type* up = node->parent; up; up = up->parent) search.examine(up, false);
    std::vector<vector_type0> section;
    for (const grens_vertex_type& corner : node->face_vertices) section.push_back(corner.ship_point);
    search.examine(node->positive_child.get(), true, section);
    search.examine(node->negative_child.get(), true, section);
  }
  const vector_type0& e = search.unit;
  plane_movement_range range{vector_make(e.x, e.y, e.z, e.w - search.lo), vector_make(e.x, e.y, e.z, e.w - search.hi)};
  if (position_of(range.upper) < position_of(range.lower)) std::swap(range.lower, range.upper);
  return range;
}

bool FV_redefine_physical_plane(FV_physical_plane_class& plane, RV_reference_plane_equation_type definition,
                                bool keep_in_range, bool force) {
  RV_normalise_plane_equation(definition);
  const vector_type0 new_equation = RV_plane_equation(definition);
  const vector_type0 old_equation = equation_in_tree(plane);
  BSP_assign_leaf_signatures(true, true);
  const vector_type0 difference = vector_subtract(new_equation, old_equation);
  const bool turned = vector_length_squared(vector_make(difference.x, difference.y, difference.z, 0)) > turned_limit;
  const double p_new = position_of(new_equation);
  const auto finish = [](bool result) {
    BSP_assign_leaf_signatures(false, true);
    platform::wait_for_freed_heap_given_back();
    return result;
  };
  if (!force && !turned && std::abs(p_new - position_of(old_equation)) <= moved_limit) {
    definition.stamp = plane.plane_definition.stamp;
    plane.plane_definition = definition;
    return finish(false);
  }
  if (!force && std::isnan(p_new)) {
    definition.stamp = plane.plane_definition.stamp;
    plane.plane_definition = definition;
    return finish(false);
  }
  if (!force) {
    if (const std::optional<std::string> refusal =
            FV_plane_too_near_another(new_equation, FV_physical_plane_list, &plane)) {
      tell_refusal(*refusal);
      return finish(false);
    }
  }
  layout_before_move before;
  try {
    carry_move_into_subdivision(plane, {.definition = definition,
                                        .new_equation = new_equation,
                                        .old_equation = old_equation,
                                        .turned = turned,
                                        .keep_in_range = keep_in_range,
                                        .force = force});
  } catch (const contour_search_abandoned& gave_up) {
    // A forced move carries a change of the reference plane that the plane is measured from, which it cannot put back
    // itself: its caller is given the error.
    if (force) throw;
    before.restore();
    tell_refusal(move_given_up(fmt::format(fmt::runtime(translate("Plane {}")), FV_plane_name(plane)), gave_up));
    return finish(false);
  }
  return finish(true);
}

FV_held_plane_refusals::FV_held_plane_refusals() : outer_(held_refusals) { held_refusals = this; }

FV_held_plane_refusals::~FV_held_plane_refusals() { held_refusals = outer_; }

void FV_set_plane_position(FV_physical_plane_class& plane, double position, bool keep_in_range) {
  RV_reference_plane_equation_type copy = plane.plane_definition;
  RV_set_absolute_position(copy.distance, distance_for_position(copy.normal, position), 1);
  FV_redefine_physical_plane(plane, copy, keep_in_range, false);
}

void FV_resolve_physical_planes() {
  FV_last_plane_ID = 0;
  for (const auto& plane : FV_physical_plane_list) {
    FV_last_plane_ID = std::max(FV_last_plane_ID, plane->ID);
    plane->plane_definition.stamp = now_local_time_stamp();
    if (plane->plane_definition.distance.kind == RV_oneindig_type::by_GUID) {
      RV_link_reference_by_GUID(plane->plane_definition.distance, true);
    }
    const vector_type0 e = FV_absolute_plane_equation(*plane);
    const plane_position cls = FV_plane_position_kind(*plane);
    if (cls != plane_position::interior && cls != plane_position::not_set) {
      const int axis = RV_plane_orientation(e);
      if (axis < 3) {
        FV_set_plane_position(
            *plane, cls == plane_position::at_minimum ? ship_extents.minimum[axis] : ship_extents.maximum[axis], false);
      }
    }
    for (RV_point& point : plane->definition_points) RV_resolve_extended_reals(point);
  }
}

void FV_for_each_plane_depending_on(const RV_reference_plane_class& reference,
                                    const std::function<void(FV_physical_plane_class&)>& visit) {
  const std::size_t n = FV_physical_plane_list.size();
  for (std::size_t i = 0; i < n && i < FV_physical_plane_list.size(); ++i) {
    FV_physical_plane_class& plane = *FV_physical_plane_list[i];
    if (depends_on(plane.plane_definition.distance, reference.ID, 0)) visit(plane);
  }
}

reference_move_range RV_subdivision_limits(const RV_reference_plane_class& reference) {
  reference_move_range range;
  FV_for_each_plane_depending_on(reference, [&range](FV_physical_plane_class& plane) {
    const plane_movement_range limits = FV_plane_movement_range(plane);
    const double p = position_of(FV_absolute_plane_equation(plane));
    range.up = std::min(range.up, position_of(limits.upper) - p);
    range.down = std::max(range.down, position_of(limits.lower) - p);
  });
  return range;
}

bool FV_process_reference_plane_changes(RV_reference_plane_class& reference,
                                        const RV_reference_plane_equation_type& before) {
  int n = 0;
  FV_for_each_plane_depending_on(reference, [&n](FV_physical_plane_class&) { ++n; });
  std::optional<progress_window> window;
  if (n > 3) window.emplace(translate("Process reference plane changes"), n);
  layout_before_move kept;
  try {
    FV_for_each_plane_depending_on(reference, [&](FV_physical_plane_class& plane) {
      if (window) window->step();
      FV_redefine_physical_plane(plane, plane.plane_definition, true, true);
    });
  } catch (const contour_search_abandoned& gave_up) {
    window.reset();
    // The planes measured from it go back where it puts them again.
    reference.equation = before;
    RV_touch_reference_plane(reference);
    kept.restore();
    Y_message(
        move_given_up(fmt::format(fmt::runtime(translate("Reference plane {}")), std::string(reference.name)), gave_up),
        message_kind::error);
    return false;
  }
  return true;
}

}  // namespace sombrelk
