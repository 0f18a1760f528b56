/*
 * Opens the holes of a flat face by cutting it along chords, new edges between two corners that
 * see each other. remove_inner_loops works through a growing list of pieces and opens one hole at
 * a time: the first chord joins the hole to the outer loop, and later ones split faces off. A
 * chord is free if it passes the angle test at both corners and plane_frame finds no nearer
 * boundary along it.
 */
#include "brep/boolean/detail/chords.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "base/numbers/heap_sort.hpp"
#include "brep/euler/edits.hpp"
#include "brep/euler/operators.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

/// How far along an edge, and how far across the face, `point_beside` lies.
constexpr double odd_fraction_along = 0.41421356;
constexpr double odd_fraction_across = 0.46410162;

constexpr int most_splits_for_a_hole = 4;

/// Coordinates in the plane of a face: x along a direction from an origin, and y to the left of it.
class plane_frame {
 public:
  plane_frame(const vector_type0& origin, const vector_type0& direction, const vector_type0& normal)
      : origin_(origin),
        left_(vector_normalise(vector_cross_product(normal, direction))),
        ahead_(vector_cross_product(left_, normal)) {}

  double x(const vector_type0& point) const { return vector_dot_product(vector_subtract(point, origin_), ahead_); }
  double y(const vector_type0& point) const { return vector_dot_product(vector_subtract(point, origin_), left_); }

  /// The least x at which the boundary of the face meets the x axis, or has a corner near it, beyond the origin.
  double reach(const face_type* face, double clearance) const {
    double nearest = std::numeric_limits<double>::infinity();
    for (const loop_type* loop : loops_of(face)) {
      for (const halfedge_type* h : halfedges_of(loop)) {
        const double y0 = y(start_point(h));
        const double y1 = y(end_point(h));
        // An edge that starts near the axis counts by its start; one that merely ends there is
        // skipped, as the next edge of the loop starts at that corner. Otherwise the ends must lie
        // on opposite sides: y0 = 3 and y1 = -1 meet the axis at 3 / (3 + 1) = 0.75 of the edge.
        const bool starts_on_axis = std::abs(y0) < clearance;
        if (!starts_on_axis && (y0 * y1 > 0 || std::abs(y1) < clearance)) continue;
        const double met = x(point_between(start_point(h), end_point(h), starts_on_axis ? 0 : y0 / (y0 - y1)));
        // Leaves out what meets the axis at or behind the origin, such as the edges at the corner
        // where a chord starts.
        if (met > on_plane_tolerance) nearest = std::min(nearest, met);
      }
    }
    return nearest;
  }

 private:
  vector_type0 origin_;
  vector_type0 left_;
  // Computed from left_, so it must stay declared after it.
  vector_type0 ahead_;
};

// Measures clockwise from the way back along the previous edge, and wants the direction strictly
// between the two edges. With the way back (0, 1), the next edge along (1, 0) and the normal
// towards the viewer, (1, 1) passes at 45 of 90 degrees, while either edge itself fails.
bool points_into_corner(const halfedge_type* h, const vector_type0& direction, const vector_type0& normal) {
  constexpr double least_angle = 1e-9;
  const vector_type0 back = vector_scale(direction_of(h->prev), -1);
  const double angle = clockwise_angle(back, direction, normal);
  return angle > least_angle && angle < clockwise_angle(back, direction_of(h), normal) - least_angle;
}

struct hole_corner {
  halfedge_type* h = nullptr;
  double turn = 0;  ///< radians, greatest where the hole is sharpest
  vector_type0 bisector;
};

std::vector<hole_corner> corners_by_sharpness(const loop_type* hole, const vector_type0& normal) {
  std::vector<hole_corner> corners;
  for (halfedge_type* h : halfedges_of(hole)) {
    const vector_type0 in = vector_normalise(direction_of(h->prev));
    const vector_type0 out = vector_normalise(direction_of(h));
    // A hole runs clockwise, so a corner that juts into the face turns by a positive angle, pi / 2
    // for a square. At a notch 3 pi / 2 becomes -pi / 2, which sorts behind those.
    const double turn = std::remainder(clockwise_angle(in, out, normal), 2 * std::numbers::pi);
    corners.push_back({h, turn, vector_normalise(vector_cross_product(normal, vector_add(in, out)))});
  }
  heap_sort(corners, [](const hole_corner& a, const hole_corner& b) { return a.turn > b.turn; });
  return corners;
}

/// Of the candidates that the corner can see, the one that lies nearest to its bisector; or null.
halfedge_type* find_partner(const hole_corner& corner, const std::vector<halfedge_type*>& candidates,
                            const vector_type0& normal, double clearance) {
  halfedge_type* partner = nullptr;
  double best = -2;
  for (halfedge_type* h : candidates) {
    const vector_type0 direction = vector_normalise(vector_subtract(start_point(h), start_point(corner.h)));
    const double cosine = vector_dot_product(direction, corner.bisector);
    // The sight test walks round the whole face, so it comes last. The loop test drops candidates
    // that an earlier chord has put into another face.
    if (cosine <= best || h->loop != face_of(corner.h)->outer_loop() ||
        !chord_lies_in_face(corner.h, h, normal, clearance))
      continue;
    partner = h;
    best = cosine;
  }
  return partner;
}

/// Gives whether the hole can see the outer loop. Faces that are split off are appended.
bool open_hole(const loop_type* hole, const vector_type0& normal, double clearance, std::vector<face_type*>& faces) {
  const auto outer = halfedges_of(hole->face->outer_loop());
  const std::vector<halfedge_type*> candidates(outer.begin(), outer.end());
  int edges_made = 0;
  for (const hole_corner& corner : corners_by_sharpness(hole, normal)) {
    halfedge_type* partner = find_partner(corner, candidates, normal, clearance);
    if (!partner) continue;
    if (edges_made == 0)
      LMEKR(partner, corner.h);
    else
      faces.push_back(split_along_chord(corner.h, partner));
    // The joining chord counts too, so a hole gets at most five: one that joins and four that
    // split.
    if (++edges_made > most_splits_for_a_hole) break;
  }
  return edges_made > 0;
}

/// A hole may be hidden behind others, but never all of them are.
bool open_some_hole(const face_type* face, const vector_type0& normal, double clearance,
                    std::vector<face_type*>& faces) {
  // Stops at the first hole that opens, because the loops being walked have then changed.
  return std::ranges::any_of(loops_of(face), [&](const loop_type* loop) {
    return loop != face->outer_loop() && open_hole(loop, normal, clearance, faces);
  });
}

}  // namespace

// The axis must have unit length; the other two need not, and their parts along the axis do not
// count. From (0, 1, 0) to (1, 0, 0) about (0, 0, 1) gives pi / 2, the reverse 3 pi / 2.
double clockwise_angle(const vector_type0& from, const vector_type0& to, const vector_type0& axis) {
  const double sine = vector_dot_product(vector_cross_product(to, from), axis);
  const double cosine = vector_dot_product(from, to) - vector_dot_product(from, axis) * vector_dot_product(to, axis);
  const double angle = std::atan2(sine, cosine);
  return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

bool chord_lies_in_face(const halfedge_type* from, const halfedge_type* to, const vector_type0& normal,
                        double clearance) {
  const vector_type0 chord = vector_subtract(start_point(to), start_point(from));
  if (vector_length_squared(chord) < same_point_tolerance) return false;
  if (!points_into_corner(from, chord, normal) || !points_into_corner(to, vector_scale(chord, -1), normal))
    return false;
  const plane_frame frame(start_point(from), chord, normal);
  // The far corner lies on the axis itself, so a free chord reaches just to it. If an edge crosses
  // a chord of length 10 at 4, the reach is 4 and the chord is refused.
  return frame.reach(face_of(from), clearance) > frame.x(start_point(to)) - on_plane_tolerance;
}

// Goes from the longest edge square into the face, part of the way to the next boundary. On a 10
// by 6 rectangle it starts 4.142 along a long side and ends 2.785 inside.
vector_type0 point_beside(const loop_type* loop, const vector_type0& normal) {
  const auto length = [](const halfedge_type* h) { return vector_length_squared(direction_of(h)); };
  const halfedge_type* h = *std::ranges::max_element(halfedges_of(loop), {}, length);
  const vector_type0 origin = point_between(start_point(h), end_point(h), odd_fraction_along);
  const vector_type0 inwards = vector_normalise(vector_cross_product(normal, direction_of(h)));
  const double width = plane_frame(origin, inwards, normal).reach(face_of(h), on_plane_tolerance);
  return std::isfinite(width) ? vector_add(origin, vector_scale(inwards, odd_fraction_across * width)) : origin;
}

face_type* split_along_chord(halfedge_type* from, halfedge_type* to) {
  face_type* face = face_of(from);
  face_type* split_off = LMEF(from, to, face->face_klasse);
  split_off->solid_serial = face->solid_serial;
  // A hole may now lie within the part that was split off, and must then move to that face.
  redistribute_inner_loops(face, split_off);
  return split_off;
}

std::vector<face_type*> remove_inner_loops(face_type* face) {
  std::vector<face_type*> pieces{face};
  if (!face->loops->next) return pieces;
  const vector_type0 normal = compute_face_plane(face);
  // Goes by index because pieces grows meanwhile, so that faces split off here get their turn too.
  // The second clearance serves only once the first opens no more holes.
  for (size_t i = 0; i < pieces.size(); ++i)
    for (const double clearance : {small_feature_size, on_plane_tolerance})
      while (open_some_hole(pieces[i], normal, clearance, pieces)) continue;
  return pieces;
}

}  // namespace sombrelk
