#include "brep/boolean/prepare/nonplanar_faces.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/user_port.hpp"
#include "brep/boolean/chords.hpp"
#include "brep/euler/edits.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/diagnostics.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

using split_callback = std::function<void(halfedge_type*)>;

/// Metres: well within the distance at which a point counts as lying in a plane.
constexpr double flat_enough = 1e-10;
/// Each level of cuts between the middles of edges may double the number of faces.
constexpr int deepest_midpoint_cut = 10;

double deviation(const face_type* face, const vector_type0& plane) {
  double largest = 0;
  for (const loop_type* loop : loops_of(face))
    for (const halfedge_type* h : halfedges_of(loop))
      largest = std::max(largest, std::abs(plane_value(plane, start_point(h))));
  return largest;
}

struct diagonal {
  halfedge_type* from;
  halfedge_type* to;
};

/// The one within the face that divides it most evenly.
std::optional<diagonal> best_diagonal(const face_type* face, const vector_type0& normal) {
  std::optional<diagonal> best;
  double best_score = 0;
  const halfedge_type* first = face->outer_loop->first_halfedge;
  for (halfedge_type* from : halfedges_of(face->outer_loop)) {
    for (halfedge_type* to = from->next; to != first; to = to->next) {
      const double part = vector_length_squared(sub_polygon_normal(from, to));
      const double rest = vector_length_squared(sub_polygon_normal(to, from));
      if (!(std::min(part, rest) > std::numeric_limits<double>::epsilon())) continue;
      const double score = std::sqrt(std::sqrt(part)) + std::sqrt(std::sqrt(rest));
      if (score <= best_score || !chord_lies_in_face(from, to, normal)) continue;
      best = {from, to};
      best_score = score;
    }
  }
  return best;
}

void split_edge_at_midpoint(halfedge_type* h) {
  split_edge(h, point_between(start_point(h), end_point(h), 0.5), same_line_as(h->edge));
}

diagonal moved_to_midpoints(const diagonal& cut, const vector_type0& normal) {
  split_edge_at_midpoint(cut.from);
  split_edge_at_midpoint(cut.to);
  return chord_lies_in_face(cut.from, cut.to, normal) ? cut : diagonal{cut.from->prev, cut.to->prev};
}

/// Gives the faces that this adds, which stand before the one that was first.
void open_holes_and_split(face_type* face, float tolerance) {
  const face_type* newest = face->solid->faces;
  remove_inner_loops(face);
  for (face_type* piece = face->solid->faces; piece != newest; piece = piece->next)
    if (!piece->loops->next) split_nonplanar_face(piece, tolerance);
}

void split(face_type* face, float tolerance, int depth, const split_callback& callback) {
  const vector_type0 plane = compute_face_plane(face);
  const double bend = deviation(face, plane);
  if (vector_length_squared(plane) == 0 || bend <= flat_enough) return;
  if (face->loops->next) {
    open_holes_and_split(face, tolerance);
    if (!face->loops->next) return split(face, tolerance, depth, callback);
  }
  if (outer_loop_size(face) <= 3) return;

  std::optional<diagonal> cut = best_diagonal(face, plane);
  if (!cut) {
    constexpr std::string_view failure = "Splitsen van nietvlak face mislukt";
    trace_line(failure);
    Y_message(failure, message_kind::informative);
    return;
  }
  const bool strongly_bent = bend > tolerance && depth <= deepest_midpoint_cut;
  if (strongly_bent) cut = moved_to_midpoints(*cut, plane);
  face_type* split_off = split_along_chord(cut->from, cut->to);
  if (!strongly_bent) {
    if (diagnostics_on()) trace_line(fmt::format("facegesplitst{:6}{:6}", split_off->number, face->number));
    if (callback) callback(cut->from);
  }
  split(face, tolerance, depth + 1, {});
  split(split_off, tolerance, depth + 1, {});
}

}  // namespace

void split_nonplanar_face(face_type* face, float tolerance, const split_callback& callback) {
  split(face, tolerance, 0, callback);
}

void split_nonplanar_faces(solid_type* solid, float tolerance) {
  for (face_type* face : faces_of(solid)) split_nonplanar_face(face, tolerance);
}

}  // namespace sombrelk
