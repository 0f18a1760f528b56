#pragma once

#include <vector>

#include "brep/boolean/detail/context.hpp"
#include "brep/boolean/finish/detail/interior.hpp"

namespace sombrelk {

/// What the result of an operation must be like, known from the operands alone.
class expected_result {
 public:
  expected_result(const per_operand<solid_type*>& solids, boolean_operatie_type op);

  const per_operand<solid_interior>& interiors() const { return interiors_; }

  /// Whether a solid is valid, has a volume that the operands allow, and fills the right space.
  bool is_met_by(const solid_type* result) const;

  /// Cubic metres: how much rounding may change the volume of the operands or of the result.
  double rounding_slack() const { return rounding_slack_; }

  /// Judged by a point in front of and a point behind each face: its own and the operands'.
  bool is_filled_by(const solid_type* result) const;

 private:
  bool allows_volume(double volume) const;
  bool agrees_at(const vector_type0& point, const solid_interior& result) const;

  boolean_operatie_type op_;
  per_operand<solid_interior> interiors_;
  per_operand<double> volumes_;
  double volume_slack_;
  double rounding_slack_;
  std::vector<vector_type0> probes_;
};

}  // namespace sombrelk
