#include "layout/subdivision/detail/contour_walk.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/threads/parallel_for.hpp"
#include "brep/cuts/section.hpp"
#include "brep/model/walks.hpp"
#include "compat/errors.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "geom/sections.hpp"
#include "layout/subdivision/detail/walk_bounds.hpp"

namespace sombrelk {

namespace {

/// Two normals are parallel beyond this cosine.
constexpr double parallel_cosine = 0.9999999999;
/// A parallel plane lies on the node's plane within this (m).
constexpr double same_offset = 1e-7;
/// A face corner lies on the plane within this (m).
constexpr double corner_on_plane = 1e-5;
/// A crossing of a face side lies within the side for these parameters.
constexpr double crossing_low = -1e-10;
constexpr double crossing_high = 1.0000000001;
/// A vertex of a solid lies on the plane within this (m).
constexpr double on_plane = 1e-7;
/// A section of less area is a mere touch (m²).
constexpr double touching_area = 1e-9;

std::int32_t plane_ID_of(const BSP_node_type* node) {
  return node && node->physical_plane ? node->physical_plane->ID : 0;
}

/// Which sides of the plane the solid's vertices lie on.
struct vertex_sides {
  bool positive = false;
  bool negative = false;
};

vertex_sides sides_of(const solid_type* solid, const vector_type0& unit) {
  vertex_sides sides;
  for (const vertex_type* v : vertices_of(solid)) {
    const double d = plane_value(unit, v->point);
    if (d > on_plane) sides.positive = true;
    if (d < -on_plane) sides.negative = true;
    if (sides.positive && sides.negative) break;
  }
  return sides;
}

Tpoly_polygon to_plane_polygon(const doorsnedes_type& rings, const plane_frame& frame) {
  Tpoly_polygon polygon;
  for (const een_doorsnede_type& ring : rings) {
    Tpoly_vertex_list contour;
    for (const vector_type0& p : ring) {
      const vector_type0 q = matrix_times_vector(frame.to_plane, p);
      if (!contour.vertices.empty() &&
          std::hypot(contour.vertices.back().x - q.x, contour.vertices.back().y - q.y) < 1e-12) {
        continue;
      }
      contour.vertices.push_back({q.x, q.y});
    }
    if (contour.vertices.size() > 1 && contour.vertices.front() == contour.vertices.back()) contour.vertices.pop_back();
    if (contour.vertices.size() >= 3) polygon.contours.push_back(std::move(contour));
  }
  return polygon;
}

/// A crossing of a face side by the plane.
struct face_crossing {
  vector_type0 point;
  BSP_node_type* ancestor;
};

/// How much of each list a walk had found at some point of it.
struct findings_mark {
  std::size_t ends = 0;
  std::size_t traces = 0;
  std::size_t sections = 0;
};

/// A leaf at which a walk stopped, to go on once it has been split: the place in the tree that it holds, with the
/// leaf's pre-order index in the bounds, and how far the walk had come.
struct walk_stop {
  std::unique_ptr<BSP_node_type>* slot;
  std::size_t index;
  findings_mark found;
};

/// What a walk of (part of) the tree finds: the traces of faces, with their ends numbered from 1 in `ends`, and the
/// sections of leaves; and the leaves where it stopped, in its order.
struct walk_findings {
  std::vector<std::unique_ptr<intersection_vertex_type>> ends;
  std::vector<intersection_connection_type> traces;
  std::vector<intersection_solid_type> sections;
  std::vector<walk_stop> stops;

  findings_mark mark() const { return {ends.size(), traces.size(), sections.size()}; }
};

/// A plane finds nothing in a box that lies farther than this (m) on one side of it: no face corner lies across it
/// by more than `corner_on_plane`, no solid vertex by more than `on_plane`.
constexpr double off_box = corner_on_plane + 1e-6;
/// More than the rounding (m) by which the value of a plane at a corner of a box can part from its value at a point
/// that the box holds.
constexpr double off_rounding = 1e-9;

struct contour_walk {
  walk_findings& found_here;
  vector_type0 unit;  ///< the plane's equation with a unit normal
  plane_frame frame;
  bool extreme;
  /// The bounds of the tree being walked, when they hold for it and may be used: null otherwise.
  const tree_walk_bounds* bounds = nullptr;
  /// Which of the normals that the bounds keep is the plane's.
  int slant = tree_walk_bounds::no_slant;
  /// The leaves, by address, at which the walk stops before it reads anything of them: none when null.
  const std::vector<const BSP_node_type*>* stop_at = nullptr;

  /// Whether the walk stops at the node, and if so notes where. A leaf has a parent here: the root is no leaf.
  bool stops_at(BSP_node_type& node, std::size_t index) {
    if (!stop_at || !node.is_leaf() || !std::binary_search(stop_at->begin(), stop_at->end(), &node)) return false;
    BSP_node_type& parent = *node.parent;
    found_here.stops.push_back({parent.positive_child.get() == &node ? &parent.positive_child : &parent.negative_child,
                                index, found_here.mark()});
    return true;
  }

  /// The index in pre-order of the positive and the negative child of the node at `index`. In a tree that grew, below
  /// a new node or one without bounds, only the new nodes have places, which `place` gives them.
  std::size_t positive_index(const BSP_node_type& node, std::size_t index) const {
    if (bounds && bounds->growing() && below_grown(node, index)) return tree_walk_bounds::unbounded;
    return index + 1;
  }
  std::size_t negative_index(const BSP_node_type& node, std::size_t index) const {
    if (!bounds) return 0;
    if (bounds->growing() && below_grown(node, index)) return tree_walk_bounds::unbounded;
    return index + 1 + bounds->size_below(index + 1);
  }
  bool below_grown(const BSP_node_type& node, std::size_t index) const {
    return index == tree_walk_bounds::unbounded || bounds->is_added(index) || bounds->is_new(&node);
  }
  /// The place of the node's bounds, reached at `index`: a new node has its own.
  std::size_t place(const BSP_node_type& node, std::size_t index) const {
    return bounds && bounds->growing() && bounds->is_new(&node) ? bounds->place_of_new(&node) : index;
  }
  std::size_t child_index(const BSP_node_type& node, const BSP_node_type* child, std::size_t index) const {
    return child == node.positive_child.get() ? positive_index(node, index) : negative_index(node, index);
  }
  bool bounded(std::size_t index) const { return bounds && index != tree_walk_bounds::unbounded; }
  /// Whether the subtree at `index` holds nothing that the plane could find.
  bool passes_by(std::size_t index) const { return bounded(index) && bounds->off_plane(index, unit, off_box, slant); }
  /// Whether the leaf at `index` has no vertex on one of the plane's sides, by more than `on_plane`: its box tells
  /// that of most leaves that only touch the plane, without a look at their vertices.
  bool not_crossed(std::size_t index) const {
    return bounded(index) && bounds->on_one_side(index, unit, on_plane - off_rounding, slant);
  }

  /// The corner's signed distance, or that of the corner named by `fallback` when it lies on the plane.
  double corner_distance(const BSP_node_type& node, std::int32_t corner, std::int32_t fallback) const {
    const double d = plane_value(unit, node.face_vertices[static_cast<std::size_t>(corner - 1)].ship_point);
    if (std::abs(d) > corner_on_plane) return d;
    return plane_value(unit, node.face_vertices[static_cast<std::size_t>(fallback - 1)].ship_point);
  }

  /// Whether the face has corners on both sides of the plane beyond `corner_on_plane`. Each distance that its sides
  /// read is that of one of its corners, so no other face is crossed: most faces that a walk meets are not, and their
  /// sides are not read.
  bool corners_on_both_sides(const BSP_node_type& node) const {
    bool positive = false;
    bool negative = false;
    for (const grens_vertex_type& corner : node.face_vertices) {
      const double d = plane_value(unit, corner.ship_point);
      positive = positive || d > corner_on_plane;
      negative = negative || d < -corner_on_plane;
      if (positive && negative) return true;
    }
    return false;
  }

  std::vector<face_crossing> crossings(const BSP_node_type& node) const {
    std::vector<face_crossing> found;
    if (!corners_on_both_sides(node)) return found;
    const auto& sides = node.face_edges;
    const std::size_t s = sides.size();
    for (std::size_t i = 0; i < s; ++i) {
      const grens_edge_type& side = sides[i];
      const double to = corner_distance(node, side.to, sides[(i + 1) % s].to);
      const double from = corner_distance(node, side.from, sides[(i + s - 1) % s].from);
      bool positive = false;
      bool negative = false;
      for (const double d : {to, from}) {
        positive = positive || d > corner_on_plane;
        negative = negative || d < -corner_on_plane;
      }
      if (!positive || !negative) continue;
      const vector_type0& a = node.face_vertices[static_cast<std::size_t>(side.from - 1)].ship_point;
      const vector_type0& b = node.face_vertices[static_cast<std::size_t>(side.to - 1)].ship_point;
      const double da = plane_value(unit, a);
      const double db = plane_value(unit, b);
      if (da == db) continue;
      const double t = da / (da - db);
      if (t > crossing_low && t < crossing_high) {
        found.push_back({vector_add(a, vector_scale(vector_subtract(b, a), t)), side.ancestor()});
      }
    }
    if (found.size() > 2) remove_duplicate_crossings(found);
    return found;
  }

  /// Of crossings at one point, the one on the side of the higher ancestor stays (the frame is highest of all).
  static void remove_duplicate_crossings(std::vector<face_crossing>& found) {
    for (std::size_t i = 0; i < found.size(); ++i) {
      for (std::size_t j = i + 1; j < found.size();) {
        if (point_distance_squared(found[i].point, found[j].point) < coinciding_squared) {
          if (BSP_node_level(found[j].ancestor) < BSP_node_level(found[i].ancestor)) found[i] = found[j];
          found.erase(found.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
          ++j;
        }
      }
    }
  }

  void add_trace(BSP_node_type& node, const face_crossing& a, const face_crossing& b) {
    intersection_connection_type segment{.node = &node};
    for (const face_crossing* c : {&a, &b}) {
      auto record = std::make_unique<intersection_vertex_type>();
      record->point = c->point;
      record->own_node = &node;
      record->other_node = c->ancestor;
      record->plane_ID_1 = plane_ID_of(c->ancestor);
      record->plane_ID_2 = plane_ID_of(&node);
      found_here.ends.push_back(std::move(record));
      (c == &a ? segment.vertex_1 : segment.vertex_2) = static_cast<std::int32_t>(found_here.ends.size());
    }
    found_here.traces.push_back(segment);
  }

  void add_leaf_section(BSP_node_type& leaf) {
    const solid_type* solid = leaf.space_solid.solid.get();
    if (!solid) return;
    // A plane on a face of the extent box bounds the leaves of which it holds a face, which it does not cross.
    const vertex_sides sides = sides_of(solid, unit);
    const bool crossing = sides.positive && sides.negative;
    if (!crossing && !extreme) return;
    const doorsnedes_type rings = section_solid_by_plane(solid, unit);
    if (rings.empty()) return;
    const area_and_centroid measure = doorsnedes_area_centroid(rings, vector_zero());
    if (!crossing && !(measure.area > touching_area)) return;
    found_here.sections.push_back(
        {.leaf = &leaf, .polygon = to_plane_polygon(rings, frame), .area = measure.area, .centroid = measure.centroid});
  }

  /// The child that a walk goes on to from a node parallel to the plane; null when the node is not parallel.
  BSP_node_type* parallel_child(BSP_node_type& node) const {
    const vector_type0 n = unit_plane(BSP_node_equation(node));
    const double c = dot3(unit, n);
    if (!(c > parallel_cosine || c < -parallel_cosine)) return nullptr;
    double o = c > 0 ? n.w - unit.w : n.w + unit.w;
    if (std::abs(o) < same_offset) o = 0;
    return o > 0 ? node.positive_child.get() : node.negative_child.get();
  }

  /// What the node itself gives: its leaf's section or its face's trace.
  void visit(BSP_node_type& node) {
    if (node.is_leaf()) {
      add_leaf_section(node);
      return;
    }
    const std::vector<face_crossing> found = crossings(node);
    if (found.size() >= 2) add_trace(node, found[0], found[1]);
  }

  /// The walk from the node, which has pre-order `index` in the bounds.
  void walk(BSP_node_type* node, std::size_t index) {
    while (node) {
      index = place(*node, index);
      if (passes_by(index)) return;
      // What lies in the leaf's place once it is split has its bounds, which the walk has just read.
      if (stops_at(*node, index)) return;
      if (node->is_leaf()) {
        // A plane on a face of the extent box takes the sections that it only touches.
        if (!extreme && not_crossed(index)) return;
        add_leaf_section(*node);
        return;
      }
      if (BSP_node_type* on = parallel_child(*node)) {
        index = child_index(*node, on, index);
        node = on;
        continue;
      }
      visit(*node);
      walk(node->positive_child.get(), positive_index(*node, index));
      index = negative_index(*node, index);
      node = node->negative_child.get();
    }
  }
};

/// A piece of a walk: one node alone, or the whole subtree below it.
struct walk_piece {
  BSP_node_type* node;
  bool subtree;
  std::size_t index;
};

/// Subtrees below this depth are walked as one piece each. Walks side by side share the workers among their pieces.
constexpr int piece_depth = 8;
/// The same for a walk alone. A plane meets a thin slice of a deep tree: cut at depth 8, its walk of a layout of 150
/// planes has some forty pieces, of which the largest takes most of the walk's time; at 12 it has a few hundred, which
/// halves the walk's time. Cut deeper still, or as deep when many walks go side by side, the pieces cost more to hand
/// out and to join than they save.
constexpr int piece_depth_alone = 12;

/// The pieces of a walk from `node`, in the order in which a walk meets what they give, the subtrees below `cut_depth`
/// one piece each.
void split_walk(const contour_walk& walk, BSP_node_type* node, std::size_t index, int depth, int cut_depth,
                std::vector<walk_piece>& pieces) {
  while (node) {
    index = walk.place(*node, index);
    if (walk.passes_by(index)) return;
    if (node->is_leaf() || depth >= cut_depth) {
      pieces.push_back({node, true, index});
      return;
    }
    if (BSP_node_type* on = walk.parallel_child(*node)) {
      index = walk.child_index(*node, on, index);
      node = on;
      continue;
    }
    pieces.push_back({node, false, index});
    split_walk(walk, node->positive_child.get(), walk.positive_index(*node, index), depth + 1, cut_depth, pieces);
    index = walk.negative_index(*node, index);
    node = node->negative_child.get();
    ++depth;
  }
}

/// Appends what a walk found to what `to` has, renumbering its traces' ends after those that `to` has.
void append_findings(walk_findings& part, std::vector<std::unique_ptr<intersection_vertex_type>>& ends,
                     std::vector<intersection_connection_type>& traces,
                     std::vector<intersection_solid_type>& sections) {
  const auto offset = static_cast<std::int32_t>(ends.size());
  for (auto& end : part.ends) ends.push_back(std::move(end));
  for (intersection_connection_type& trace : part.traces) {
    trace.vertex_1 += offset;
    trace.vertex_2 += offset;
    traces.push_back(trace);
  }
  for (intersection_solid_type& section : part.sections) sections.push_back(std::move(section));
}

/// The planner of a plane's walk of the tree from `root`: its pieces come from it, and each piece's walk takes its
/// settings.
contour_walk planner_for(FV_physical_plane_class& plane, BSP_node_type* root, const vector_type0& equation,
                         walk_findings& unused) {
  const bool extreme = FV_is_extreme(plane);
  // A plane on a face of the extent box takes sections that it only touches: it walks everything.
  const tree_walk_bounds* in_use = tree_walk_bounds::in_use();
  const tree_walk_bounds* bounds = in_use && in_use->root() == root && !extreme ? in_use : nullptr;
  const vector_type0 unit = unit_plane(equation);
  return contour_walk{unused,  unit,   transformation_matrix(equation),
                      extreme, bounds, bounds ? bounds->slant_of(unit) : tree_walk_bounds::no_slant};
}

void walk_piece_of(const contour_walk& planner, const walk_piece& piece, walk_findings& found) {
  contour_walk walk{found,          planner.unit,  planner.frame,  planner.extreme,
                    planner.bounds, planner.slant, planner.stop_at};
  if (piece.subtree) {
    walk.walk(piece.node, piece.index);
  } else {
    walk.visit(*piece.node);
  }
}

}  // namespace

/// The walk of the whole tree for the plane, its pieces on the worker pool: what each finds is joined in the walk's
/// order, so that the plane gets what one walk gives.
void walk_tree_for_traces(FV_physical_plane_class& plane, BSP_node_type* root, const vector_type0& equation) {
  walk_findings unused;
  const contour_walk planner = planner_for(plane, root, equation, unused);
  std::vector<walk_piece> pieces;
  split_walk(planner, root, 0, 0, piece_depth_alone, pieces);
  std::vector<walk_findings> found(pieces.size());
  parallel_for(pieces.size(), [&](std::size_t i) { walk_piece_of(planner, pieces[i], found[i]); });
  for (walk_findings& part : found) append_findings(part, plane.ve_vertices, plane.trace_segments, plane.leaf_sections);
}

std::vector<plane_walk> walk_tree_for_planes(const std::vector<FV_physical_plane_class*>& planes, BSP_node_type* root) {
  walk_findings unused;
  std::vector<contour_walk> planners;
  planners.reserve(planes.size());
  // The pieces of all the walks, each with the plane that it belongs to.
  std::vector<std::pair<std::size_t, walk_piece>> pieces;
  for (std::size_t p = 0; p < planes.size(); ++p) {
    const vector_type0 equation = FV_absolute_plane_equation(*planes[p]);
    planners.push_back(planner_for(*planes[p], root, equation, unused));
    if (std::isnan(equation.w)) continue;
    std::vector<walk_piece> own;
    split_walk(planners.back(), root, 0, 0, piece_depth, own);
    for (const walk_piece& piece : own) pieces.emplace_back(p, piece);
  }
  std::vector<walk_findings> found(pieces.size());
  parallel_for(pieces.size(),
               [&](std::size_t i) { walk_piece_of(planners[pieces[i].first], pieces[i].second, found[i]); });
  std::vector<plane_walk> walks(planes.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    plane_walk& walk = walks[pieces[i].first];
    append_findings(found[i], walk.ends, walk.traces, walk.sections);
  }
  return walks;
}

std::vector<vector_type0> unit_planes_of(const std::vector<FV_physical_plane_class*>& planes) {
  std::vector<vector_type0> units;
  units.reserve(planes.size());
  for (FV_physical_plane_class* plane : planes) units.push_back(unit_plane(FV_absolute_plane_equation(*plane)));
  return units;
}

void give_walk(FV_physical_plane_class& plane, plane_walk&& walk) {
  // A plane that has found nothing yet takes the lists as they are: their ends are numbered from 1 already.
  if (plane.ve_vertices.empty() && plane.trace_segments.empty() && plane.leaf_sections.empty()) {
    plane.ve_vertices = std::move(walk.ends);
    plane.trace_segments = std::move(walk.traces);
    plane.leaf_sections = std::move(walk.sections);
    return;
  }
  walk_findings part{std::move(walk.ends), std::move(walk.traces), std::move(walk.sections)};
  append_findings(part, plane.ve_vertices, plane.trace_segments, plane.leaf_sections);
}

namespace {

/// Appends to `walk` what the part found between two of its marks, renumbering its traces' ends after those that the
/// walk has: a trace and its ends are found together, so none lies across a mark.
void append_between(walk_findings& part, const findings_mark& from, const findings_mark& to, plane_walk& walk) {
  const auto offset = static_cast<std::int32_t>(walk.ends.size()) - static_cast<std::int32_t>(from.ends);
  for (std::size_t k = from.ends; k < to.ends; ++k) walk.ends.push_back(std::move(part.ends[k]));
  for (std::size_t k = from.traces; k < to.traces; ++k) {
    intersection_connection_type trace = part.traces[k];
    trace.vertex_1 += offset;
    trace.vertex_2 += offset;
    walk.traces.push_back(trace);
  }
  for (std::size_t k = from.sections; k < to.sections; ++k) walk.sections.push_back(std::move(part.sections[k]));
}

}  // namespace

struct walk_ahead_state {
  FV_physical_plane_class* plane = nullptr;
  BSP_node_type* root = nullptr;
  walk_findings unused;
  std::vector<const BSP_node_type*> split_later;
  std::optional<contour_walk> planner;
  std::vector<walk_piece> pieces;
  std::vector<walk_findings> found;
};

walk_ahead::walk_ahead(FV_physical_plane_class& plane, BSP_node_type* root, const vector_type0& equation,
                       const std::vector<intersection_solid_type>& sections)
    : state_(std::make_unique<walk_ahead_state>()) {
  walk_ahead_state& state = *state_;
  require(root && !root->is_leaf(), "a walk ahead of a split starts at a node");
  state.plane = &plane;
  state.root = root;
  state.split_later.reserve(sections.size());
  for (const intersection_solid_type& section : sections) state.split_later.push_back(section.leaf);
  std::sort(state.split_later.begin(), state.split_later.end());
  state.planner.emplace(planner_for(plane, root, equation, state.unused));
  state.planner->stop_at = &state.split_later;
  split_walk(*state.planner, root, 0, 0, piece_depth_alone, state.pieces);
  state.found.resize(state.pieces.size());
}

walk_ahead::walk_ahead(walk_ahead&&) noexcept = default;
walk_ahead& walk_ahead::operator=(walk_ahead&&) noexcept = default;
walk_ahead::~walk_ahead() = default;

const FV_physical_plane_class& walk_ahead::plane() const { return *state_->plane; }
const BSP_node_type* walk_ahead::root() const { return state_->root; }

std::size_t walk_ahead::pieces() const { return state_->pieces.size(); }

void walk_ahead::walk_piece(std::size_t piece) {
  walk_piece_of(*state_->planner, state_->pieces[piece], state_->found[piece]);
}

plane_walk walk_ahead::finish() {
  walk_ahead_state& state = *state_;
  // The walks from the stops, which read only what the split made in each leaf's place.
  std::vector<std::pair<std::size_t, std::size_t>> stops;
  for (std::size_t p = 0; p < state.found.size(); ++p) {
    for (std::size_t k = 0; k < state.found[p].stops.size(); ++k) stops.emplace_back(p, k);
  }
  contour_walk onward = *state.planner;
  onward.stop_at = nullptr;
  std::vector<walk_findings> from_stops(stops.size());
  parallel_for(stops.size(), [&](std::size_t i) {
    const walk_stop& stop = state.found[stops[i].first].stops[stops[i].second];
    contour_walk walk{from_stops[i], onward.unit, onward.frame, onward.extreme, onward.bounds, onward.slant};
    walk.walk(stop.slot->get(), stop.index);
  });
  // Each piece's findings with those from its stops put in where the walk stopped, into lists made as long as they
  // get: a section moved into a list that grows is moved again with each growth.
  findings_mark total;
  for (const std::vector<walk_findings>* parts : {&state.found, &from_stops}) {
    for (const walk_findings& part : *parts) {
      total.ends += part.ends.size();
      total.traces += part.traces.size();
      total.sections += part.sections.size();
    }
  }
  plane_walk walk;
  walk.ends.reserve(total.ends);
  walk.traces.reserve(total.traces);
  walk.sections.reserve(total.sections);
  std::size_t next_stop = 0;
  for (walk_findings& part : state.found) {
    findings_mark from;
    for (const walk_stop& stop : part.stops) {
      append_between(part, from, stop.found, walk);
      walk_findings& onward_part = from_stops[next_stop++];
      append_between(onward_part, {}, onward_part.mark(), walk);
      from = stop.found;
    }
    append_between(part, from, part.mark(), walk);
  }
  state.found.clear();
  return walk;
}

}  // namespace sombrelk
