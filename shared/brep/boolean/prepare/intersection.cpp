/*
 * Finds where the surfaces of the two operands touch or cross, and makes vertices there. After the
 * snapping, the edges of each operand are tested against the nearby faces of the other, and an
 * edge that goes through a face is split at the crossing. A vertex within a face goes to `SONVFA`
 * or `SONVFB`; one on the boundary is paired in `SONVV` with a vertex of the other operand. Splits
 * make new edges, so the rounds go on until one splits nothing or the limit is reached. One
 * `contact_finder` must serve all the rounds, since it remembers the contacts that have been dealt
 * with.
 */
#include <fmt/format.h>

#include <set>
#include <span>

#include "brep/boolean/detail/context.hpp"
#include "brep/boolean/detail/extent_tree.hpp"
#include "brep/boolean/detail/trace_text.hpp"
#include "brep/boolean/prepare/detail/snapping.hpp"
#include "brep/euler/edits.hpp"
#include "brep/geometry/detail/containment.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/point_in_face.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

/// A vertex that one round adds may lie on a face that the round had passed. As a rule the second round adds none.
constexpr int most_rounds = 8;

bool lies_on_face(const point_location& location) {
  return location.where == point_class::inside || location.where == point_class::boundary;
}

/// An edge from `start`, now split at `vertex`, went through the boundary of a face: snapping should have seen that.
void trace_missed_crossing(const vertex_type* vertex, const vector_type0& start, const edge_type* edge,
                           const face_type* face, const point_location& location) {
  if (const vertex_type* corner = location.vertex) {
    trace_line("KANNIET 1" + numbers_text(vertex->number, corner->number, edge->he2->vertex->number, face->number) +
               scientific_text(point_distance(vertex->point, corner->point)) + scientific_text(corner->point) +
               scientific_text(vertex->point));
    return;
  }
  const halfedge_type* h = location.halfedge;
  trace_line("KANNIET 2" + scientific_text(start_point(h)) + scientific_text(end_point(h)) +
             scientific_text(vertex->point));
  trace_line("         " + scientific_text(start) + scientific_text(start_point(edge->he2)));
}

class contact_finder {
 public:
  explicit contact_finder(setop_context& context)
      : context_(context), faces_{record_index(context.solids.a->faces), record_index(context.solids.b->faces)} {}

  /// Gives whether an edge was split.
  bool run_round() {
    // A split puts the new edge at the head of its solid's list, so a changed head shows that this
    // round split something in that operand.
    const per_operand<edge_type*> newest = newest_edges();
    for (const operand owner : {operand::A, operand::B})
      for (edge_type* edge : edges_of(context_.solids[owner]))
        edges_against_faces(edge, owner, faces_[other_than(owner)].near(edge));
    return newest_edges() != newest;
  }

 private:
  per_operand<edge_type*> newest_edges() const { return {context_.solids.a->edges, context_.solids.b->edges}; }

  void edges_against_faces(edge_type* edge, operand owner, std::span<face_type* const> faces) {
    // The loop runs over the span as it was at the start; shrinking `faces` only settles what the
    // first part still has to meet. `edge` itself goes on as the part behind the split.
    for (face_type* face : faces) {
      faces = faces.subspan(1);
      if (edge_type* first_part = edge_face_intersection(edge, owner, face))
        edges_against_faces(first_part, owner, faces);
    }
  }

  /// Gives the part that is split off the edge, if any.
  edge_type* edge_face_intersection(edge_type* edge, operand owner, face_type* face) {
    const face_plane_crossing crossing =
        segment_face_plane_intersection(face, start_point(edge->he1), start_point(edge->he2), on_plane_tolerance);
    if (crossing.side_0 == ON) vertex_on_face(edge->he1->vertex, owner, face);
    if (crossing.side_1 == ON) vertex_on_face(edge->he2->vertex, owner, face);
    // Only ends on opposite sides, 1 and -1, give -1. An end in the plane has been dealt with as a
    // vertex above and needs no split.
    if (crossing.side_0 * crossing.side_1 != -1) return nullptr;

    const point_location location = classify_point_in_face(face, *crossing.point, same_point_tolerance);
    if (!lies_on_face(location)) return nullptr;
    // Taken now, because after the split `edge` starts at the new vertex.
    const vector_type0& start = start_point(edge->he1);
    vertex_type* vertex = split_edge_in_line(edge->he1, *crossing.point);
    if (location.where == point_class::boundary && diagnostics_on())
      trace_missed_crossing(vertex, start, edge, face, location);
    edge_type* first_part = context_.solids[owner]->edges;
    add_contact(vertex, owner, face, location);
    return first_part;
  }

  void vertex_on_face(vertex_type* vertex, operand owner, face_type* face) {
    // Several edges end at one vertex, and each round comes past it again, so a vertex and a face
    // are compared only once.
    if (!tried_.emplace(vertex, face).second) return;
    const point_location location = classify_point_in_face(face, vertex->point, same_point_tolerance);
    if (lies_on_face(location)) add_contact(vertex, owner, face, location);
  }

  void add_contact(vertex_type* vertex, operand owner, face_type* face, const point_location& location) {
    // Both parts of a split edge end at this vertex, which lies on the face; noting the pair keeps
    // later tests from adding it again.
    tried_.emplace(vertex, face);
    if (location.where == point_class::inside) return ADDSOVF(vertex, owner, face);
    vertex_type* other =
        location.vertex ? location.vertex : split_edge_in_line(location.halfedge->edge->he1, vertex->point);
    owner == operand::A ? ADDSONVV(vertex, other) : ADDSONVV(other, vertex);
  }

  void ADDSONVV(vertex_type* va, vertex_type* vb) {
    // The same two vertices can be found from several faces round either of them, and from either
    // operand.
    if (!paired_.emplace(va, vb).second) return;
    context_.SONVV.emplace_back(va, vb);
    if (diagnostics_on())
      trace_line(fmt::format("ADDSONVV v1,v2={:3}", context_.SONVV.size()) + numbers_text(va->number, vb->number) +
                 coordinates_text(va->point, 11, 4));
  }

  void ADDSOVF(vertex_type* vertex, operand owner, face_type* face) {
    auto& list = owner == operand::A ? context_.SONVFA : context_.SONVFB;
    // Traced before the entry is added, so the first one shows 0, whereas the first in `ADDSONVV`
    // shows 1.
    if (diagnostics_on())
      trace_line(fmt::format("ADDSOVF v,f   ={:3}", list.size()) + numbers_text(vertex->number, face->number));
    list.emplace_back(vertex, face);
  }

  setop_context& context_;
  per_operand<record_index<face_type>> faces_;
  std::set<vertex_in_face> tried_;
  std::set<std::pair<vertex_type*, vertex_type*>> paired_;
};

}  // namespace

void SETOPGENERATE(setop_context& context) {
  snap_operands(context);
  for (solid_type* solid : {context.solids.a, context.solids.b})
    set_face_equation_mode(solid, gewenste_face_equation_type::cached);
  contact_finder finder(context);
  // `run_round` is called before the limit is tested: a split in the eighth call still ends the
  // loop, as 8 < 8 fails.
  for (int round = 1; finder.run_round() && round < most_rounds;) ++round;
}

}  // namespace sombrelk
