#pragma once

#include <functional>

#include "brep/model/solid.hpp"

namespace sombrelk {

/// Cuts a face into pieces that are flat: between the middles of two edges while it is bent by more than `tolerance`
/// metres, and then along diagonals. The user is told of a face that cannot be cut.
void split_nonplanar_face(face_type* face, float tolerance);
void split_nonplanar_faces(solid_type* solid, float tolerance);

/// The same along diagonals only, and in silence. `callback` gets the half-edge behind the first diagonal.
void flatten_face(face_type* face, const std::function<void(halfedge_type*)>& callback = {});
void flatten_faces(solid_type* solid);

}  // namespace sombrelk
