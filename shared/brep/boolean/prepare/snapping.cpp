/*
 * Makes features of the two operands that nearly coincide do so exactly. Both are cleaned up and
 * flattened, faces are drawn into common planes, and then vertices go to vertices, vertices to
 * edges and edges to edges. Vertices that were moved or made are recorded, because the faces round
 * them may have become bent; these faces are cut, and each first diagonal is tested in turn
 * against the vertices of the other operand. The snapping does not move a fixed operand, though it
 * may still split its edges.
 */
#include "brep/boolean/prepare/detail/snapping.hpp"

#include <cmath>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/threads/worker_tasks.hpp"
#include "brep/boolean/detail/extent_tree.hpp"
#include "brep/boolean/detail/trace_text.hpp"
#include "brep/boolean/prepare/detail/common_planes.hpp"
#include "brep/boolean/prepare/nonplanar_faces.hpp"
#include "brep/euler/edits.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/segments.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/journal/detail/journal.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/detail/hooks.hpp"
#include "brep/model/records.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

/// Splitting faces may record more vertices: at most so many times as many as there were.
constexpr size_t most_growth_of_record = 5;

bool solid_has_at_most_12_vertices(const solid_type* solid) { return vertices_of(solid).count() <= 12; }

void check_operands_for_opposite_faces(const per_operand<solid_type*>& solids) {
  // A journal hears only its own thread.
  if ((solid_has_at_most_12_vertices(solids.a) && solid_has_at_most_12_vertices(solids.b)) || journal_active()) {
    check_coinciding_opposite_faces(solids.a);
    check_coinciding_opposite_faces(solids.b);
    return;
  }
  int64_t records_made = 0;
  const parallel_run run;
  run.start([&] {
    const int64_t before = records_in_use;
    check_coinciding_opposite_faces(solids.a);
    // The worker puts its counter back and hands over the difference, say -3 if 100 records became
    // 97; this thread adds it once the worker is done.
    records_made = std::exchange(records_in_use, before) - before;
  });
  check_coinciding_opposite_faces(solids.b);
  run.wait();
  records_in_use += records_made;
}

// The tolerance is the square of a distance, and points exactly that far from each other count as
// apart.
bool points_apart(const vector_type0& a, const vector_type0& b, double squared_tolerance = same_point_tolerance) {
  return point_distance_squared(a, b) >= squared_tolerance;
}

bool ends_at(const edge_type* edge, const vector_type0& point, double squared_tolerance = same_point_tolerance) {
  return !points_apart(start_point(edge->he1), point, squared_tolerance) ||
         !points_apart(start_point(edge->he2), point, squared_tolerance);
}

bool lies_in_plane_of(const halfedge_type* h, const vector_type0& point) {
  return std::abs(plane_value(face_equation(face_of(h)), point)) < flat_face_tolerance;
}

/// The numbers of some vertices, and then their points.
template <class... Vertex>
std::string vertices_text(const Vertex*... vertices) {
  return numbers_text(vertices->number...) + (general_text(vertices->point, 17) + ...);
}

class snapper {
 public:
  // With both operands fixed nothing may move, so the tolerance shrinks to that for equal points,
  // and `snap_vertices` then passes over every pair.
  snapper(const per_operand<solid_type*>& solids, const per_operand<bool>& fixed)
      : solids_(solids),
        fixed_(fixed),
        vertices_{record_index(solids.a->vertices), record_index(solids.b->vertices)},
        tol2_(fixed.a && fixed.b ? same_point_tolerance : small_feature_tolerance) {}

  void snap_vertices() {
    for (const vertex_type* va : vertices_of(solids_.a)) {
      for (const vertex_type* vb : vertices_.b.near(va)) {
        // Only pairs between the two tolerances matter: those farther apart do not belong
        // together, and nearer ones are one point already.
        if (points_apart(va->point, vb->point, tol2_) || !points_apart(va->point, vb->point)) continue;
        const vector_type0 common = meeting_point(operand::A, va->point, vb->point);
        move_vertices(va->point, common);
        move_vertices(vb->point, common);
      }
    }
  }

  void snap_vertices_to_edges() {
    for (const operand owner : {operand::A, operand::B})
      for (edge_type* edge : edges_of(solids_[owner])) vertex_edge_intersection(edge, owner);
  }

  void snap_edges() {
    // Built only now, so that it also holds the edges made by the earlier steps.
    const record_index edges_of_b(solids_.b->edges);
    std::unordered_map<const edge_type*, std::vector<edge_type*>> parts_of_b;
    for (edge_type* ea : edges_of(solids_.a)) {
      std::vector<edge_type*> parts_of_a{ea};
      for (edge_type* eb : edges_of_b.near(ea)) {
        // An edge of B may have been split by an earlier edge of A, so its parts are kept for the
        // whole pass, and those of A for one turn only.
        std::vector<edge_type*>& parts = parts_of_b.try_emplace(eb, 1, eb).first->second;
        intersect_parts({&parts_of_a, &parts});
      }
    }
  }

  void split_faces_at_recorded_vertices() {
    // The new diagonal is the edge just before `h`. It may pass close to vertices of the other
    // operand, which split it and so add to the record.
    const auto split_face_callback = [&](const halfedge_type* h) {
      vertex_edge_intersection(h->prev->edge, solid_of(h) == solids_.a ? operand::A : operand::B);
    };
    const size_t most = most_growth_of_record * recorded_.size();
    // By index, as the callback can lengthen the list. With 10 vertices at the start the loop
    // stops when 50 are recorded, even if some of them have not been visited.
    for (size_t i = 0; i < recorded_.size() && recorded_.size() < most; ++i) {
      // Gathered first, because cutting a face changes the half-edges round the vertex.
      std::vector<face_type*> faces;
      for (const halfedge_type* h : halfedges_around(recorded_[i]->halfedge)) faces.push_back(face_of(h));
      for (face_type* face : faces) split_nonplanar_face(face, any_bend, split_face_callback);
    }
  }

 private:
  /// Where a point of `owner` and one of the other operand come together.
  vector_type0 meeting_point(operand owner, const vector_type0& own, const vector_type0& other) const {
    // Points at 0 and 0.00006 meet at 0.00003 if both operands are free, and at 0 if only the
    // operand of the first is fixed.
    if (fixed_.a == fixed_.b) return point_between(own, other, 0.5);
    return fixed_[owner] ? own : other;
  }

  void record_moved_vertex(vertex_type* vertex) { recorded_.push_back(vertex); }

  /// A solid that touches itself has several vertices at one point, and they must stay together.
  void move_vertices(const vector_type0 from, const vector_type0& to) {
    if (from == to) return;
    // Callers pass the point of a vertex that may be moved here; `from` is a copy, or the search
    // would go on from the new place.
    for (const operand owner : {operand::A, operand::B}) {
      if (fixed_[owner]) continue;
      for (vertex_type* vertex : vertices_of(solids_[owner])) {
        if (points_apart(vertex->point, from)) continue;
        vertex->point = to;
        record_moved_vertex(vertex);
      }
    }
  }

  /// The part before the point becomes the newest edge of the solid.
  void split(edge_type* edge, const vector_type0& point) { record_moved_vertex(split_edge_in_line(edge->he1, point)); }

  void vertex_edge_intersection(edge_type* edge, operand owner) {
    vertex_edge_intersection(edge, owner, vertices_[other_than(owner)].near(edge));
  }

  /// A part that is split off meets only the later vertices, so that two of them cannot pull it to and fro for ever.
  void vertex_edge_intersection(edge_type* edge, operand owner, std::span<vertex_type* const> vertices) {
    for (const vertex_type* vertex : vertices) {
      vertices = vertices.subspan(1);
      if (ends_at(edge, vertex->point)) continue;
      const auto foot = point_on_segment(start_point(edge->he1), start_point(edge->he2), vertex->point, tol2_);
      // A hundredth of the square is a tenth of the distance: a foot so near an end of the edge
      // would split off only a tiny part.
      if (!foot || ends_at(edge, foot->point, tol2_ / 100)) continue;
      if (diagnostics_on()) trace_line("VEC" + vertices_text(edge->he1->vertex, edge->he2->vertex, vertex));

      // An edge across a flat surface can bend within it, and then no face does.
      const bool stays = !points_apart(foot->point, vertex->point) ||
                         (lies_in_plane_of(edge->he1, vertex->point) && lies_in_plane_of(edge->he2, vertex->point));
      const vector_type0 common = stays ? vertex->point : meeting_point(owner, foot->point, vertex->point);
      move_vertices(vertex->point, common);
      // Has to come before the split, while `he1` still stands for the whole edge.
      report_halfedges_before_LMEV(edge->he1, next_around_vertex(edge->he1));
      split(edge, common);
      // The part before the vertex is now the newest edge; this loop, whose range was settled at
      // the start, goes on with the rest.
      vertex_edge_intersection(solids_[owner]->edges, owner, vertices);
    }
  }

  /// Takes the parts into which an edge of each operand has been split. Being straight, they cross once at most.
  void intersect_parts(const per_operand<std::vector<edge_type*>*>& parts) {
    for (edge_type* ea : *parts.a) {
      for (edge_type* eb : *parts.b) {
        const std::optional<vector_type0> point = edge_edge_intersection(ea, eb);
        if (!point) continue;
        for (const auto& [owner, edge] : {std::pair{operand::A, ea}, {operand::B, eb}}) {
          if (ends_at(edge, *point, tol2_)) continue;
          split(edge, *point);
          parts[owner]->push_back(solids_[owner]->edges);
        }
        // Has to leave at once: `push_back` may have invalidated the iterators of both loops.
        return;
      }
    }
  }

  std::optional<vector_type0> edge_edge_intersection(const edge_type* ea, const edge_type* eb) const {
    // Edges that share an end have met already, and being straight they have no other crossing to
    // look for.
    if (ends_at(ea, start_point(eb->he1)) || ends_at(ea, start_point(eb->he2))) return {};
    const closest_point_choice choice = fixed_.a == fixed_.b ? closest_point_choice::midway
                                        : fixed_.a           ? closest_point_choice::on_first
                                                             : closest_point_choice::on_second;
    auto point = segments_closest_point(start_point(ea->he1), start_point(ea->he2), start_point(eb->he1),
                                        start_point(eb->he2), choice, tol2_);
    if (!point) return {};
    if (diagnostics_on())
      trace_line("eec" + std::to_string(static_cast<int>(choice)) +
                 vertices_text(ea->he1->vertex, ea->he2->vertex, eb->he1->vertex, eb->he2->vertex) +
                 general_text(*point, 17));

    // An edge that coincides with one of these two may have been split here already.
    for (const halfedge_type* h : {ea->he1, ea->he2, eb->he1, eb->he2})
      if (!points_apart(start_point(h), *point, tol2_)) point = start_point(h);
    // If this is now an end of one edge, `intersect_parts` leaves that edge whole and splits the
    // other exactly there.
    return point;
  }

  per_operand<solid_type*> solids_;
  per_operand<bool> fixed_;
  per_operand<record_index<vertex_type>> vertices_;  ///< those that there were at first
  double tol2_;                                      ///< the square of the distance over which points are snapped
  std::vector<vertex_type*> recorded_;               ///< the vertices that are new or have moved
};

}  // namespace

void snap_operands(setop_context& context) {
  const per_operand<solid_type*>& solids = context.solids;
  const bool exact = context.small == small_features::kept;
  // With `kept` both count as fixed, so the snapping moves no vertex, whatever the context says of
  // each operand.
  const per_operand<bool> fixed{exact || context.fixed.fix_A, exact || context.fixed.fix_B};
  const auto clean_up = [&] {
    if (!exact) check_operands_for_opposite_faces(solids);
    flatten_faces(solids.a);
    flatten_faces(solids.b);
  };
  for (solid_type* solid : {solids.a, solids.b}) set_face_equation_mode(solid, gewenste_face_equation_type::recomputed);
  const per_operand<double> before{solid_volume(solids.a), solid_volume(solids.b)};
  clean_up();
  // Absolute values, so that 2 lost by A and 2 gained by B make 4 instead of cancelling out.
  context.unexplained_change +=
      std::abs(solid_volume(solids.a) - before.a) + std::abs(solid_volume(solids.b) - before.b);

  snap_to_common_planes(solids, fixed);
  // Constructed after the common planes, because its index of vertices is made from the points as
  // they are then.
  snapper snapper(solids, fixed);
  // Vertices come before edges: edges that share an end by then are passed over in the later
  // steps.
  snapper.snap_vertices();
  snapper.snap_vertices_to_edges();
  snapper.snap_edges();
  snapper.split_faces_at_recorded_vertices();
  clean_up();
}

}  // namespace sombrelk
