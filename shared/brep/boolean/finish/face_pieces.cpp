#include "brep/boolean/finish/detail/face_pieces.hpp"

#include <algorithm>
#include <vector>

#include "brep/boolean/detail/chords.hpp"
#include "brep/euler/detail/zipping.hpp"
#include "brep/euler/edits.hpp"
#include "brep/euler/operators.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/point_in_face.hpp"
#include "brep/geometry/segments.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"

namespace sombrelk {
namespace {

std::vector<halfedge_type*> boundary_of(const face_type* face) {
  std::vector<halfedge_type*> boundary;
  for (const loop_type* loop : loops_of(face))
    for (halfedge_type* h : halfedges_of(loop)) boundary.push_back(h);
  return boundary;
}

bool are_opposite(const halfedge_type* a, const halfedge_type* b) {
  return a != b && halfedges_start_at_same_point(a, b->next) && halfedges_start_at_same_point(b, a->next);
}

/// The two sides of a part without width; null if there is none. Its tip comes first, for there the sides are certain.
std::pair<halfedge_type*, halfedge_type*> find_sliver(const std::vector<halfedge_type*>& boundary) {
  for (halfedge_type* h : boundary)
    if (are_opposite(h, h->next)) return {h, h->next};
  for (auto h = boundary.begin(); h != boundary.end(); ++h)
    for (auto other = boundary.begin(); other != h; ++other)
      if (are_opposite(*h, *other)) return {*h, *other};
  return {};
}

/// Gives an edge on which a corner of the face lies a vertex there. Gives whether there was any.
bool split_at_corners(const std::vector<halfedge_type*>& boundary) {
  bool split = false;
  for (halfedge_type* h : boundary) {
    for (const halfedge_type* corner : boundary) {
      if (halfedges_start_at_same_point(corner, h) || halfedges_start_at_same_point(corner, h->next) ||
          !point_on_segment(start_point(h), end_point(h), start_point(corner), same_point_tolerance))
        continue;
      split_edge_in_line(h, start_point(corner));
      split = true;
    }
  }
  return split;
}

/// Gives whether anything is left of the face.
bool zip_up_slivers(face_type* face) {
  // Each round of splits leaves only the parts that they made to be looked at again.
  for (int rounds_left = outer_loop_size(face) + static_cast<int>(boundary_of(face).size());;) {
    const std::vector<halfedge_type*> boundary = boundary_of(face);
    if (const auto [h, opposite] = find_sliver(boundary); h) {
      make_successor(h, opposite);
      make_successor(opposite, h);
      if (!remove_sliver(h->loop)) return false;
    } else if (--rounds_left < 0 || !split_at_corners(boundary)) {
      return true;
    }
  }
}

/// Where the boundary passes a point more than once, lets each way in go on by the way out that closes its corner.
void untangle_corners(const face_type* face, const vector_type0& normal) {
  const std::vector<halfedge_type*> boundary = boundary_of(face);
  for (halfedge_type* in : boundary) {
    const vector_type0 back = vector_scale(direction_of(in), -1);
    halfedge_type* out = in->next;
    for (halfedge_type* other : boundary)
      if (other != out && halfedges_start_at_same_point(other, out) &&
          clockwise_angle(back, direction_of(other), normal) < clockwise_angle(back, direction_of(out), normal))
        out = other;
    make_successor(in, out);
  }
}

double area_within(const loop_type* loop, const vector_type0& normal) {
  return vector_dot_product(loop_area_vector(loop), normal);
}

}  // namespace

bool sort_out_pieces(face_type* face, const vector_type0& normal) {
  if (!zip_up_slivers(face)) return true;
  untangle_corners(face, normal);

  std::vector<loop_type*> outlines, holes;
  for (loop_type* loop : loops_of(face)) (area_within(loop, normal) > 0 ? outlines : holes).push_back(loop);
  if (outlines.empty()) return false;
  std::ranges::stable_sort(outlines, {}, [&](const loop_type* loop) { return area_within(loop, normal); });

  if (face->outer_loop() != outlines.back()) move_loop_to_face(outlines.back(), face, loop_role::outer);
  for (loop_type* outline : outlines)
    if (outline != face->outer_loop()) LMFKRH(outline, face->face_klasse)->solid_serial = face->solid_serial;
  for (loop_type* hole : holes) {
    const auto around =
        std::ranges::find_if(outlines, [&](auto* loop) { return loop_lies_in_loop(hole, loop, normal); });
    if (around == outlines.end()) return false;
    if ((*around)->face != face) move_loop_to_face(hole, (*around)->face, loop_role::inner);
  }
  return true;
}

}  // namespace sombrelk
