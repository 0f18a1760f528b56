#pragma once

// Union, intersection and difference of solids. The operands may touch each other, and themselves, in any way.

#include <cstdint>

#include "brep/model/solid.hpp"

namespace sombrelk {

enum class boolean_operatie_type : uint8_t {
  boolean_vereniging,   ///< union
  boolean_doorsnede,    ///< intersection
  boolean_verschil,     ///< A less B
  boolean_samenvoegen,  ///< the shells of both in one solid, just as they are
};

/// Vertices and edges of the two operands that come within 0.1 mm of each other are first made to meet: halfway, or on
/// the operand that is fixed. With both fixed nothing is snapped. Either way, details of less than 0.1 mm that the
/// operands have, or that the cut makes, are cleaned away only where that leaves the volume as it was.
struct fixed_operands {
  bool fix_A = false;
  bool fix_B = false;
};

struct setop_result {
  owned_solid solid;  ///< null when nothing is left, and after a failure
  bool ok = true;
};

/// Combines two different solids; null stands for an empty one. The faces of the result are flat and without holes, and
/// keep their class and `solid_serial`. Where faces of both coincide, that of A is kept. A result that does not pass
/// its checks is a failure.
///
/// The result is made of the operands' own records. What is left of those, also after a failure, is fit only to be
/// deleted.
[[nodiscard]] setop_result SETOP(solid_type* a, solid_type* b, boolean_operatie_type op, fixed_operands fixed = {});

/// The union of two solids or, should that fail, their shells side by side. With one of them null it is the other.
[[nodiscard]] setop_result boolean_of_solids(owned_solid a, owned_solid b, fixed_operands fixed = {});

/// Moves the shell of a face, with its vertices, edges and lines, to another solid.
void move_face_into(solid_type* target, face_type* face);

/// Moves every shell of `source`, which may be null, to `target`.
void move_all_faces(solid_type* target, solid_type* source);

}  // namespace sombrelk
