#include "brep/shapes/cleanup.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "brep/cuts/detail/moving.hpp"
#include "brep/euler/detail/deletion.hpp"
#include "brep/euler/detail/zipping.hpp"
#include "brep/euler/edits.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/segments.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/detail/hooks.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/detail/opposite_faces.hpp"

namespace sombrelk {
namespace {

bool start_close_together(const halfedge_type* a, const halfedge_type* b) {
  return point_distance_squared(start_point(a), start_point(b)) < small_feature_tolerance;
}

bool starts_at_dangling_vertex(const halfedge_type* h) { return next_around_vertex(h) == h; }

int32_t halfedge_count(const face_type* face) {
  int32_t count = 0;
  for (const loop_type* loop : loops_of(face)) count += halfedges_of(loop).count();
  return count;
}

/// Gives whether there were any.
bool remove_two_edge_faces_around(const vertex_type* vertex) {
  bool removed = false;
  // Both edges of such a face end at the vertex, and one of them goes: the vertex cannot lose more than it has.
  int32_t restarts_left = vertex->halfedge ? halfedges_around(vertex->halfedge).count() : 0;
  for (halfedge_type* h = vertex->halfedge; h;) {
    // A loop that is the two sides of one edge is left for later: it would take a vertex along.
    if (restarts_left > 0 && h->next != mate_halfedge(h) && remove_two_edge_face(h)) {
      removed = true;
      --restarts_left;
      h = vertex->halfedge;
    } else if (h = next_around_vertex(h); h == vertex->halfedge) {
      break;
    }
  }
  return removed;
}

/// Where a loop goes out along one edge and back along another, other faces may need the vertex at the tip. That is no
/// dangling edge but a pinch, with a face of two edges behind it.
void kill_dangling_edges(solid_type* solid) {
  for (const edge_type* edge : edges_of(solid)) {
    const bool start_dangles = starts_at_dangling_vertex(edge->he1);
    if (start_dangles == starts_at_dangling_vertex(edge->he2)) continue;
    halfedge_type* from_tip = start_dangles ? edge->he1 : edge->he2;
    LKEV(from_tip, mate_halfedge(from_tip));
  }
}

/// Whether the edge of `h` can be split at this point.
bool passes_through(const halfedge_type* h, const vector_type0& point) {
  return point_on_segment(start_point(h), end_point(h), point, same_point_tolerance) &&
         point_distance_squared(point, start_point(h)) >= same_point_tolerance &&
         point_distance_squared(point, end_point(h)) >= same_point_tolerance;
}

void split_edges_at_own_corners(const loop_type* loop) {
  halfedge_type* h = loop->first_halfedge;
  do {
    for (const halfedge_type* corner = h->next->next; corner != h; corner = corner->next)
      if (passes_through(h, start_point(corner))) split_edge(h, start_point(corner));
    h = h->next;
  } while (h != loop->first_halfedge);
}

/// Whether one of the parts of the ring between `a` and `b` runs against the other, as round a hole.
bool parts_are_opposed(const halfedge_type* a, const halfedge_type* b) {
  const vector_type0 first = sub_polygon_normal(a, b);
  const vector_type0 second = sub_polygon_normal(b, a);
  return vector_dot_product(first, second) < 0 &&
         std::min(vector_length(first), vector_length(second)) > small_feature_tolerance;
}

/// Makes a face of the ring from `a` up to `b`, which start at the same point or nearly so.
face_type* split_at_pinch(halfedge_type* a, halfedge_type* b) {
  const intptr_t face_klasse = face_of(a)->face_klasse;
  if (a->vertex != b->vertex) {
    face_type* split_off = LMEF(a, b, face_klasse);
    LKEV(a->prev, b->prev);
    return split_off;
  }
  // An edge from the vertex to itself could never be killed again, so each part gets a vertex of its own instead.
  face_of(a)->forget_plane();
  LMEV(a, b, start_point(a));
  return LMFKRH(LKEMR(a->prev, b->prev), face_klasse);
}

/// The face that was split off, or null when there is no pinch.
face_type* split_first_pinch(face_type* face) {
  const halfedge_type* first = face->outer_loop()->first_halfedge;
  for (halfedge_type* a : halfedges_of(face->outer_loop()))
    for (halfedge_type* b = a->next; b != first; b = b->next)
      if (b->prev != a && b->next != a && start_close_together(a, b) && !parts_are_opposed(a, b))
        return split_at_pinch(a, b);
  return nullptr;
}

/// Makes one loop of two that meet where `a` and `b` start.
void join_loops_at(halfedge_type* a, halfedge_type* b) {
  if (a->vertex == b->vertex) {
    LMEV(a, b, start_point(a));
    kill_edge(a->prev->edge);
  } else {
    const edge_type* bridge = LMEKR(a, b);
    LKEV(bridge->he2, bridge->he1);
  }
}

/// Gives whether a corner of the first loop lay on the second.
bool join_loops_if_touching(const loop_type* loop, const loop_type* other) {
  for (halfedge_type* corner : halfedges_of(loop)) {
    for (halfedge_type* h : halfedges_of(other)) {
      if (!halfedges_start_at_same_point(h, corner)) {
        if (!passes_through(h, start_point(corner))) continue;
        split_edge(h, start_point(corner));
      }
      join_loops_at(h, corner);
      return true;
    }
  }
  return false;
}

bool join_first_touching_loops(const face_type* face) {
  for (const loop_type* loop : loops_of(face))
    for (const loop_type* other : loops_of(face))
      if (loop != other && join_loops_if_touching(loop, other)) return true;
  return false;
}

bool has_face_on_both_sides(const loop_type* loop) {
  return std::ranges::all_of(halfedges_of(loop), [&](const halfedge_type* h) {
    const loop_type* other = mate_halfedge(h)->loop;
    return other->face == loop->face && other != loop->face->outer_loop();
  });
}

void remove_rings_within(face_type* face) {
  // Each new start follows the death of an edge of the face, or of a lone vertex.
  int32_t restarts_left = halfedge_count(face);
  for (loop_type* loop = face->loops; loop;) {
    if (loop == face->outer_loop() || !has_face_on_both_sides(loop) || restarts_left-- == 0) {
      loop = loop->next;
      continue;
    }
    if (edge_type* edge = loop->first_halfedge->edge)
      kill_edge(edge);
    else
      kill_lone_loop(loop);
    loop = face->loops;
  }
}

/// Merges the face across `h` into that of `h`, which has no area: the result is the neighbour in all but its record.
void take_place_of_neighbour(halfedge_type* h) {
  face_type* face = face_of(h);
  face_type* neighbour = neighbour_face(h);
  face->face_klasse = neighbour->face_klasse;
  face->solid_serial = neighbour->solid_serial;
  if (face->plane() || face->sphere() || neighbour->plane() || neighbour->sphere()) {
    face_extras& own = face->extras();
    face_extras& across = neighbour->extras();
    own.plane = std::move(across.plane);
    own.sphere = std::move(across.sphere);
  }
  LKEF(h, mate_halfedge(h));
}

/// Gives whether a face of two edges was removed.
bool remove_thin_faces_and_rings(solid_type* solid) {
  bool removed = false;
  for (face_type* face = solid->faces; face; face = face->next) {
    if (remove_two_edge_face(face->outer_loop()->first_halfedge, face))
      removed = true;
    else
      remove_rings_within(face);
  }
  return removed;
}

/// Gives whether there was one.
bool collapse_first_spike(const loop_type* loop) {
  for (halfedge_type* out : halfedges_of(loop)) {
    halfedge_type* back = out->next;
    const halfedge_type* onward = back->next;
    if (onward == out || back->vertex == onward->vertex || !start_close_together(out, onward)) continue;
    const bool one_edge = back->edge == out->edge;
    LKEV(back, mate_halfedge(back));
    if (!one_edge && out->vertex != out->next->vertex) LKEV(mate_halfedge(out), out);
    return true;
  }
  return false;
}

using halfedge_pair = std::pair<halfedge_type*, halfedge_type*>;

/// Each half-edge of a loop with the one that runs against it in the other; none unless they all have one. A loop may
/// pass a point twice, so one common point is not enough.
std::vector<halfedge_pair> opposite_halfedges(const loop_type* loop, const loop_type* other) {
  const int32_t size = halfedges_of(loop).count();
  if (halfedges_of(other).count() != size) return {};
  for (halfedge_type* opposite : halfedges_of(other)) {
    std::vector<halfedge_pair> pairs;
    for (halfedge_type* h : halfedges_of(loop)) {
      if (!halfedges_start_at_same_point(h, opposite->next)) break;
      pairs.emplace_back(h, std::exchange(opposite, opposite->prev));
    }
    if (std::ssize(pairs) == size) return pairs;
  }
  return {};
}

/// A shell of which a single vertex is left, in a face of its own, goes with that face.
void remove_vertex_shells(solid_type* solid) {
  for (face_type *face = solid->faces, *following; face; face = following) {
    following = face->next;
    if (face->loops->next || face->loops->first_halfedge->edge) continue;
    const owned_solid stray = create_solid();
    move_face_with_neighbours(face, stray.get());
    move_elements_to_face_solid(solid, stray.get());
  }
}

}  // namespace

void check_coinciding_opposite_faces(solid_type* solid) {
  if (!solid) return;
  // A round is followed by another only when it has removed a face of two edges, and with it an edge; the other steps
  // of a round end by themselves. Splits make edges only where a corner lies on an edge of its own loop or a loop
  // pinches, which only the kills of the round before can bring about. Should splits and kills still undo each other
  // for ever, the rounds stop after as many as there were edges: more than the kills alone could ever need.
  for (int32_t rounds_left = edges_of(solid).count() + 1; rounds_left > 0; --rounds_left) {
    kill_short_edges(solid);
    kill_dangling_edges(solid);
    for (const face_type* face : faces_of(solid)) split_edges_at_own_corners(face->outer_loop());
    for (face_type* face : faces_of(solid)) split_pinched_face(face);
    kill_short_edges(solid);
    if (!remove_thin_faces_and_rings(solid)) break;
  }
  remove_vertex_shells(solid);

  if (diagnostics_on()) {
    report_opposite_faces(solid);
    check_outer_loop_vertices(solid);
  }
}

void kill_short_edges(solid_type* solid) {
  // The scan starts again only after an edge has gone, and makes none.
  int32_t restarts_left = edges_of(solid).count();
  for (edge_type *edge = solid->edges, *following; edge; edge = following) {
    following = edge->next;
    const vertex_type* kept = edge->he1->vertex;
    if (!start_close_together(edge->he1, edge->he2)) continue;
    if (edge->he2->vertex == kept) {
      kill_closed_edge(edge);
      continue;
    }
    LKEV(edge->he2, edge->he1);
    if (remove_two_edge_faces_around(kept) && restarts_left-- > 0) following = solid->edges;
  }
}

void split_pinched_face(face_type* face) {
  // Each part that is split off takes at least one half-edge of the outer loop with it.
  for (int32_t splits_left = outer_loop_size(face); splits_left > 0; --splits_left) {
    face_type* split_off = split_first_pinch(face);
    if (!split_off) break;
    split_off->solid_serial = face->solid_serial;
    redistribute_inner_loops(face, split_off);
    split_pinched_face(split_off);
  }
}

void join_touching_loops(face_type* face) {
  // Each join leaves one loop fewer.
  for (int32_t joins_left = loops_of(face).count(); joins_left > 0 && join_first_touching_loops(face); --joins_left) {
  }
}

bool remove_two_edge_face(halfedge_type* h, const face_type* survivor) {
  if (!h->edge || h->next->next != h || h->loop != face_of(h)->outer_loop()) return false;
  halfedge_type* inside = is_tag_line(h->edge->line()) ? h->next : h;
  halfedge_type* outside = mate_halfedge(inside);
  report_halfedge_to_hooks(inside);
  report_halfedge_to_hooks(outside);
  if (face_of(inside) == face_of(outside))
    kill_edge(inside->edge);
  else if (face_of(inside) == survivor)
    take_place_of_neighbour(inside);
  else
    LKEF(outside, inside);
  return true;
}

void remove_face_spikes(face_type* face) {
  // Each spike that collapses takes an edge of the face along.
  for (int32_t spikes_left = halfedge_count(face);
       spikes_left > 0 && std::ranges::any_of(loops_of(face), collapse_first_spike); --spikes_left) {
  }
}

bool halfedges_start_at_same_point(const halfedge_type* a, const halfedge_type* b) {
  return point_distance_squared(start_point(a), start_point(b)) < same_point_tolerance;
}

bool join_coincident_loops(face_type* face) {
  // A spike that both loops have is a real edge of the solid, along which the two parts touch.
  std::vector<halfedge_pair> pairs = opposite_halfedges(face->loops, face->loops->next);
  if (pairs.empty()) {
    remove_face_spikes(face);
    pairs = opposite_halfedges(face->loops, face->loops->next);
  }
  for (const auto& [h, opposite] : pairs) {
    make_successor(h, opposite);
    make_successor(opposite, h);
  }
  std::vector<loop_type*> slivers;
  for (const auto& [h, opposite] : pairs) slivers.push_back(h->loop);
  std::ranges::for_each(slivers, remove_sliver);
  return !pairs.empty();
}

}  // namespace sombrelk
