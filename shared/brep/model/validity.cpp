/*
 * Looks for the first defect of a solid and describes it in words; an empty result means that none
 * was found. The connections are checked first, since the later steps follow pointers without
 * testing them. Then each face is tested for flatness and the direction of its loops, and last the
 * whole solid for a volume. The counts of elements and shells serve the Euler-Poincaré test and
 * can also be had on their own.
 */
#include "brep/model/validity.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "brep/geometry/face_planes.hpp"
#include "brep/model/detail/met_records.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

using defect = std::optional<std::string>;

/// A solid encloses no volume when its volume is less than this times its area and its size: far above the rounding
/// of the volume, far below a slab of a ten-millionth of a millimetre in a ship.
constexpr double no_volume_fraction = 1e-12;

// Also ends on a list that runs in a circle: the first record met twice is reached from two
// different records, and its `prev` can match only one of them.
template <class Record>
bool list_is_linked(const Record* head) {
  const Record* before = nullptr;
  for (const Record* record = head; record; before = record, record = record->next)
    if (record->prev != before) return false;
  return true;
}

/// Follows no pointer before it has found its target among the solid's own records.
class topology_check {
 public:
  explicit topology_check(const solid_type* solid) : solid_(solid) {}

  // The order matters: the lists are proved finite before they are walked, the faces fill the
  // tables of half-edges and degrees, and the edges and vertices are then held against those
  // tables.
  defect run() {
    if (!list_is_linked(solid_->faces) || !list_is_linked(solid_->edges) || !list_is_linked(solid_->vertices) ||
        !list_is_linked(solid_->lines))
      return "a list of the solid is broken";
    for (const vertex_type* vertex : vertices_of(solid_)) degrees_[vertex] = 0;
    for (const edge_type* edge : edges_of(solid_)) edges_.insert(edge);

    for (const face_type* face : faces_of(solid_))
      if (const char* fault = face_fault(face)) return fmt::format("face {} {}", face->number, fault);
    for (const edge_type* edge : edges_of(solid_))
      if (const char* fault = edge_fault(edge)) return fmt::format("an edge {}", fault);
    for (const vertex_type* vertex : vertices_of(solid_))
      if (const char* fault = vertex_fault(vertex)) return fmt::format("vertex {} {}", vertex->number, fault);
    for (const line_type* line : lines_of(solid_))
      if (!line_is_linked(line)) return fmt::format("line {} is broken", line->name);

    // The formula makes the characteristic twice the shells less twice the genus. A cube has 8 -
    // 12 + 6 = 2 and one shell, so 2 - 2 = 0 here. A square hole right through it gives 16 - 24 +
    // 10 - 2 = 0, so 2 - 0 = 2, a genus of one.
    const int32_t twice_the_genus = 2 * count_shells(solid_) - euler_counts(solid_).characteristic();
    if (twice_the_genus < 0 || twice_the_genus % 2 != 0) return "the Euler-Poincaré formula does not hold";
    return {};
  }

 private:
  const char* face_fault(const face_type* face) {
    if (face->solid != solid_) return "names another solid";
    if (!list_is_linked(face->loops)) return "has a broken list of loops";
    bool has_outer_loop = false;
    for (const loop_type* loop : loops_of(face)) {
      has_outer_loop |= loop == face->outer_loop();
      if (loop->face != face || !loop->first_halfedge) return "has a loop that is empty or names another face";
      for (const halfedge_type* h : halfedges_of(loop))
        if (const char* fault = halfedge_fault(h, loop)) return fault;
    }
    return has_outer_loop ? nullptr : "has no outer loop";
  }

  const char* halfedge_fault(const halfedge_type* h, const loop_type* loop) {
    // A half-edge met before belongs to two loops or to a ring that never returns to its start;
    // the failed insertion stops the walk in both cases.
    if (!halfedges_.insert(h).second || !h->next || h->next->prev != h || h->loop != loop) return "has a broken ring";
    // Tested before the count, because `degrees_[...]` would add a foreign vertex to the table.
    if (!degrees_.contains(h->vertex)) return "uses a vertex from outside the solid";
    ++degrees_[h->vertex];
    if (!h->edge) return h->next == h ? nullptr : "has a half-edge without an edge";
    if (!edges_.contains(h->edge)) return "uses an edge from outside the solid";
    return h->edge->he1 == h || h->edge->he2 == h ? nullptr : "has a half-edge that its edge does not know";
  }

  const char* edge_fault(const edge_type* edge) const {
    // The tables hold no null, so a missing side fails the first test and is never followed.
    for (const halfedge_type* h : {edge->he1, edge->he2})
      if (!halfedges_.contains(h) || h->edge != edge || edge->he1 == edge->he2) return "lacks a side";
    const bool opposed = edge->he1->next->vertex == edge->he2->vertex && edge->he2->next->vertex == edge->he1->vertex;
    return opposed ? nullptr : "has sides that do not run between the same vertices";
  }

  // Relies on the faces and edges having passed: only then does the walk around the vertex come
  // back to its half-edge. A vertex that no half-edge uses is a defect; one without a half-edge of
  // its own may be used just once, as by a lone half-edge.
  const char* vertex_fault(const vertex_type* vertex) const {
    const int32_t degree = degrees_.at(vertex);
    if (!vertex->halfedge) return degree == 1 ? nullptr : "has no half-edge";
    if (!halfedges_.contains(vertex->halfedge) || vertex->halfedge->vertex != vertex) return "has a wrong half-edge";
    // The walk stays within one fan, while the degree counts them all. Two cubes that share only a
    // corner vertex give a degree of 6 but a fan of 3.
    return halfedges_around(vertex->halfedge).count() == degree ? nullptr : "has more than one fan of faces";
  }

  bool line_is_linked(const line_type* line) const {
    const edge_type* before = nullptr;
    for (const edge_type* edge = line->first_edge; edge; before = edge, edge = edge->next_in_line())
      if (!edges_.contains(edge) || edge->line() != line || edge->prev_in_line() != before) return false;
    return line->solid == solid_ && list_is_linked(line->first_chain);
  }

  const solid_type* solid_;
  // The half-edges that start at each vertex; its keys are also the set of the solid's own
  // vertices.
  std::unordered_map<const vertex_type*, int32_t> degrees_;
  std::unordered_set<const edge_type*> edges_;
  // Those reached through the loops of the faces, so it is complete only after every face has been
  // checked.
  std::unordered_set<const halfedge_type*> halfedges_;
};

defect shape_defect(const face_type* face, double tolerance) {
  for (const loop_type* loop : loops_of(face))
    if (!loop->first_halfedge->edge) return fmt::format("face {} has a loop of one vertex", face->number);
  const vector_type0 plane = compute_face_plane(face);
  // Rounding gives a face without area a normal in any direction.
  if (vector_length(loop_area_vector(face->outer_loop())) < tolerance * tolerance) return {};
  for (const loop_type* loop : loops_of(face)) {
    // Written as a negated comparison so that a coordinate that is not a number counts as a defect
    // too.
    for (const halfedge_type* h : halfedges_of(loop))
      if (!(std::abs(plane_value(plane, start_point(h))) <= tolerance))
        return fmt::format("face {} is not flat at vertex {}", face->number, h->vertex->number);
    // A hole runs against the outer loop, so its area vector must point away from the normal.
    if (loop != face->outer_loop() && vector_dot_product(loop_area_vector(loop), plane) > tolerance)
      return fmt::format("face {} has a hole that runs the wrong way", face->number);
  }
  if (vector_dot_product(face_area_vector(face), plane) < -tolerance)
    return fmt::format("face {} is smaller than its holes", face->number);
  return {};
}

}  // namespace

element_counts euler_counts(const solid_type* solid) {
  if (!solid) return {};
  element_counts counts{.vertices = vertices_of(solid).count(), .edges = edges_of(solid).count()};
  for (const face_type* face : faces_of(solid)) {
    ++counts.faces;
    for (const loop_type* loop : loops_of(face)) counts.inner_loops += loop != face->outer_loop();
  }
  return counts;
}

// Walks depth first with a stack of its own, so a large shell does not deepen the call stack. A
// face may wait several times; `meet` lets it through once.
std::vector<face_type*> connected_faces(face_type* face) {
  met_records<face_type> found;
  for (std::vector<face_type*> waiting{face}; !waiting.empty();) {
    face_type* current = waiting.back();
    waiting.pop_back();
    if (!found.meet(current)) continue;
    const auto earlier = std::ssize(waiting);
    for (const loop_type* loop : loops_of(current))
      for (const halfedge_type* h : halfedges_of(loop)) waiting.push_back(neighbour_face(h));
    // The last one in is taken first, so neighbours B, C, D are turned to D, C, B and B is visited
    // next.
    std::reverse(waiting.begin() + earlier, waiting.end());
  }
  return std::move(found).take();
}

// Each face not yet seen starts a shell, whose members are then all marked: a box with a closed
// cavity gives 2, a solid without faces 0.
int32_t count_shells(const solid_type* solid) {
  std::unordered_set<const face_type*> seen;
  int32_t shells = 0;
  for (face_type* face : faces_of(solid)) {
    if (seen.contains(face)) continue;
    ++shells;
    for (const face_type* member : connected_faces(face)) seen.insert(member);
  }
  return shells;
}

std::optional<std::string> topology_defect(const solid_type* solid) { return topology_check(solid).run(); }

namespace {

/// Whether the solid encloses a volume, inside out or not: two faces back to back, or faces that fold on to each other,
/// are closed and flat, but they are no body.
defect volume_defect(const solid_type* solid) {
  if (!solid->faces) return {};
  // A solid with faces has a vertex here, since the topology check found one of its own at every
  // half-edge.
  vector_type0 low = solid->vertices->point;
  vector_type0 high = low;
  for (const vertex_type* vertex : vertices_of(solid)) {
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], vertex->point[axis]);
      high[axis] = std::max(high[axis], vertex->point[axis]);
    }
  }
  double area = 0;
  for (const face_type* face : faces_of(solid)) area += vector_length(face_area_vector(face));
  const double volume = solid_volume(solid);
  // Both sides grow with the cube of the length, so the test does not depend on scale. A unit cube
  // has a limit near 1e-11 against a volume of 1. The strict comparison also reports a solid whose
  // area and volume are both zero.
  if (std::abs(volume) > no_volume_fraction * area * vector_length(vector_subtract(high, low))) return {};
  return fmt::format("the solid encloses no volume ({:g} m³)", volume);
}

}  // namespace

std::optional<std::string> solid_defect(const solid_type* solid, double tolerance) {
  if (defect found = topology_defect(solid)) return found;
  for (const face_type* face : faces_of(solid))
    if (defect found = shape_defect(face, tolerance)) return found;
  return volume_defect(solid);
}

}  // namespace sombrelk
