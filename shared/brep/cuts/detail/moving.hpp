#pragma once

// Moving shells from one solid to another: first the faces, and then, before either solid is used, the rest.

#include <cstdint>

#include "brep/model/solid.hpp"

namespace sombrelk {

/// The `active` of a face that `label_connected_faces` has reached.
constexpr int16_t labelled_face = -2;

/// Labels a face, and all that can be reached from it through faces whose `active` is 0. Does nothing for null.
void label_connected_faces(face_type* face);

/// Moves the shell of a face, face by face, to the head of the target's list. Does nothing for null.
void move_face_with_neighbours(face_type* face, solid_type* target);

/// Moves those vertices, edges and lines of `source` whose faces are now the target's. A line that moves loses the
/// edges that do not.
void move_elements_to_face_solid(solid_type* source, solid_type* target);

}  // namespace sombrelk
