#pragma once

#include <functional>

#include "brep/model/solid.hpp"

namespace sombrelk {

using split_callback = std::function<void(halfedge_type*)>;

/// As a tolerance: faces are cut along diagonals only.
constexpr float any_bend = 1e20F;

/// Cuts a face into pieces that are flat: between the middles of two edges while it is bent by more than `tolerance`
/// metres, and then along diagonals. If the first cut is a diagonal, `callback` gets the half-edge behind it. The user
/// is told of a piece that is too small to cut. One that is folded over itself is left for the clean-up.
void split_nonplanar_face(face_type* face, float tolerance, const split_callback& callback = {});

/// The same for a whole solid, as a last step: the user is told of every face that stays bent.
void split_nonplanar_faces(solid_type* solid, float tolerance);

/// The same along diagonals only, and without telling the user.
void flatten_faces(solid_type* solid);

}  // namespace sombrelk
