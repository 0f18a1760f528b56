/*
 * Cuts bent faces by recursion until the pieces are flat or no cut can be found. `split` fits a
 * plane, opens any holes first, picks the most even chord that lies within the face, and treats
 * both halves in the same way; the worst outcome among the pieces goes back to the caller. The
 * three entry points differ in the tolerance they pass on and in the outcomes of which they tell
 * the user.
 */
#include "brep/boolean/prepare/nonplanar_faces.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/user_port.hpp"
#include "brep/boolean/detail/chords.hpp"
#include "brep/boolean/detail/trace_text.hpp"
#include "brep/euler/edits.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view failure_text = "Splitsen van nietvlak face mislukt";

/// Each level of cuts between the middles of edges may double the number of faces.
constexpr int deepest_midpoint_cut = 10;

/// How the pieces of a face have come out, from best to worst. One that is `folded` has no diagonal within it.
enum class outcome { flat, folded, too_small };

// The cut joins the start points of the two half-edges.
struct diagonal {
  halfedge_type* from;
  halfedge_type* to;
};

/// Of those that are allowed, the one that divides the face most evenly.
template <class Predicate>
std::optional<diagonal> best_diagonal(const face_type* face, Predicate is_allowed) {
  std::optional<diagonal> best;
  double best_score = 0;
  const halfedge_type* first = face->outer_loop()->first_halfedge;
  for (halfedge_type* from : halfedges_of(face->outer_loop())) {
    // `to` runs only over the half-edges behind `from`, so each pair of corners comes up once.
    for (halfedge_type* to = from->next; to != first; to = to->next) {
      const double part = vector_length_squared(sub_polygon_normal(from, to));
      const double rest = vector_length_squared(sub_polygon_normal(to, from));
      // Neighbouring corners cut off nothing and drop out here, as do slivers; the negated test
      // also rejects NaN.
      if (!(std::min(part, rest) > std::numeric_limits<double>::epsilon())) continue;
      // The sum of the roots of the two lengths favours even halves: lengths 5 and 5 give 4.47,
      // but 1 and 9 give only 4.
      const double score = std::sqrt(std::sqrt(part)) + std::sqrt(std::sqrt(rest));
      if (score <= best_score || !is_allowed(from, to)) continue;
      best = {from, to};
      best_score = score;
    }
  }
  return best;
}

void split_edge_at_midpoint(halfedge_type* h) {
  split_edge_in_line(h, point_between(start_point(h), end_point(h), 0.5));
}

diagonal moved_to_midpoints(const diagonal& cut, const vector_type0& normal) {
  split_edge_at_midpoint(cut.from);
  split_edge_at_midpoint(cut.to);
  // After the splits `from` and `to` start at the midpoints, and the half-edges before them at the
  // old corners. If the chord between the midpoints leaves the face, the cut falls back on the old
  // corners, and the midpoints stay as extra vertices.
  return chord_lies_in_face(cut.from, cut.to, normal) ? cut : diagonal{cut.from->prev, cut.to->prev};
}

outcome split(face_type* face, float tolerance, int depth, const split_callback& callback);

outcome open_holes_and_split(face_type* face, float tolerance, int depth) {
  // The pieces are split without a callback, so a face with holes never reaches it.
  outcome worst = outcome::flat;
  for (face_type* piece : remove_inner_loops(face))
    worst = std::max(worst, piece->loops->next ? outcome::folded : split(piece, tolerance, depth, {}));
  return worst;
}

outcome split(face_type* face, float tolerance, int depth, const split_callback& callback) {
  const vector_type0 plane = compute_face_plane(face);
  const double bend = distance_from_plane(face, plane);
  if (vector_length_squared(plane) == 0 || bend <= flat_face_tolerance) return outcome::flat;
  if (face->loops->next) return open_holes_and_split(face, tolerance, depth);
  if (outer_loop_size(face) <= 3) return outcome::flat;

  std::optional<diagonal> cut =
      best_diagonal(face, [&](auto* from, auto* to) { return chord_lies_in_face(from, to, plane); });
  if (!cut) {
    trace_line(failure_text);
    // Tries again with every chord allowed: if even then no pair of corners divides the area, the
    // piece is too small, otherwise it is folded.
    return best_diagonal(face, [](auto*, auto*) { return true; }) ? outcome::folded : outcome::too_small;
  }
  // Cuts between midpoints need not reduce the corners: a quadrilateral can become two
  // quadrilaterals. Hence the limit on the depth; after it come diagonals, which leave each piece
  // fewer corners and so bring the recursion to an end.
  const bool strongly_bent = bend > tolerance && depth <= deepest_midpoint_cut;
  if (strongly_bent) cut = moved_to_midpoints(*cut, plane);
  face_type* split_off = split_along_chord(cut->from, cut->to);
  if (!strongly_bent && diagnostics_on()) trace_line("facegesplitst" + numbers_text(split_off->number, face->number));
  if (!strongly_bent && callback) callback(cut->from);
  const outcome first = split(face, tolerance, depth + 1, {});
  return std::max(first, split(split_off, tolerance, depth + 1, {}));
}

}  // namespace

void split_nonplanar_face(face_type* face, float tolerance, const split_callback& callback) {
  if (split(face, tolerance, 0, callback) == outcome::too_small) Y_message(failure_text, message_kind::informative);
}

void split_nonplanar_faces(solid_type* solid, float tolerance) {
  for (face_type* face : faces_of(solid))
    if (split(face, tolerance, 0, {}) != outcome::flat) Y_message(failure_text, message_kind::informative);
}

void flatten_faces(solid_type* solid) {
  for (face_type* face : faces_of(solid)) split(face, any_bend, 0, {});
}

}  // namespace sombrelk
