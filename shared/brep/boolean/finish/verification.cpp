/*
 * Judges the outcome of a boolean operation by what the two operands imply. The constructor takes
 * all it needs from the operands: their interiors, their volumes, a slack in proportion to their
 * surface, and probe points on both sides of their faces. `is_met_by` then goes from validity to
 * volume to probes and stops at the first failure, without looking at the operands again.
 */
#include "brep/boolean/finish/detail/verification.hpp"

#include <algorithm>

#include "brep/boolean/detail/chords.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

using enum boolean_operatie_type;

/// Metres. The surface may have been moved a little, so the result is wrong at a point only if it is also wrong this
/// far from it, all round.
constexpr double probe_radius = 3 * small_feature_size;
// Twice the radius, so that a probe shifted by one radius along an axis is still at least one
// radius from the plane of its own face, and on the same side of it.
constexpr double probe_depth = 2 * probe_radius;

void append_probes(std::vector<vector_type0>& probes, const solid_type* solid) {
  for (const face_type* face : faces_of(solid)) {
    const vector_type0 normal = face_equation(face);
    const vector_type0 point = point_beside(face->outer_loop(), normal);
    for (const double depth : {probe_depth, -probe_depth})
      probes.push_back(vector_add(point, vector_scale(normal, depth)));
  }
}

double area_of(const solid_type* solid) {
  double area = 0;
  for (const face_type* face : faces_of(solid)) area += vector_length(face_area_vector(face));
  return area;
}

}  // namespace

expected_result::expected_result(const per_operand<solid_type*>& solids, boolean_operatie_type op)
    : op_(op),
      interiors_{solid_interior(solids.a), solid_interior(solids.b)},
      volumes_{solid_volume(solids.a), solid_volume(solids.b)},
      // The operands have been snapped already, so only a point that is taken to lie in a plane explains more.
      volume_slack_((area_of(solids.a) + area_of(solids.b)) * on_plane_tolerance),
      rounding_slack_((area_of(solids.a) + area_of(solids.b)) * flat_face_tolerance) {
  append_probes(probes_, solids.a);
  append_probes(probes_, solids.b);
}

bool expected_result::allows_volume(double volume) const {
  const auto within = [&](double least, double most) {
    return volume >= least - volume_slack_ && volume <= most + volume_slack_;
  };
  const auto [a, b] = volumes_;
  // With volumes 10 and 4, a union must have 10 to 14, an intersection 0 to 4 and a difference 6
  // to 10, each widened by the slack at both ends.
  if (op_ == boolean_vereniging) return within(std::max(a, b), a + b);
  if (op_ == boolean_doorsnede) return within(0, std::min(a, b));
  return within(std::max(a - b, 0.0), a);
}

bool expected_result::agrees_at(const vector_type0& point, const solid_interior& result) const {
  const bool in_a = interiors_.a.contains(point);
  const bool in_b = interiors_.b.contains(point);
  // `==` binds before `&&`: for an intersection the point must be in both, for a difference in A
  // and not in B.
  const bool expected = op_ == boolean_vereniging ? in_a || in_b : in_a && in_b == (op_ == boolean_doorsnede);
  return result.winding_number(point) == (expected ? 1 : 0);
}

bool expected_result::is_met_by(const solid_type* result) const {
  return !solid_defect(result) && allows_volume(solid_volume(result)) && is_filled_by(result);
}

bool expected_result::is_filled_by(const solid_type* result) const {
  const solid_interior interior(result);
  std::vector<vector_type0> probes = probes_;
  append_probes(probes, result);
  // One agreeing point out of seven is enough: the probe itself, or one that is a radius away
  // along an axis in either direction.
  return std::ranges::all_of(probes, [&](const vector_type0& probe) {
    if (agrees_at(probe, interior)) return true;
    for (int axis = 0; axis < 3; ++axis)
      for (const double offset : {probe_radius, -probe_radius})
        if (agrees_at(vector_add(probe, vector_scale(vector_along_axis(axis), offset)), interior)) return true;
    return false;
  });
}

}  // namespace sombrelk
