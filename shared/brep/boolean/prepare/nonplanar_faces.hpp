#pragma once

#include <functional>

#include "brep/model/solid.hpp"

namespace sombrelk {

/// For `tolerance`: no face counts as strongly bent.
constexpr float diagonals_only = 1e20F;

/// Cuts a face into pieces that are flat. One that is bent by more than `tolerance` metres is cut between the middles
/// of two edges, and any other along a diagonal. If the first cut is a diagonal, `callback` gets the half-edge behind
/// it.
void split_nonplanar_face(face_type* face, float tolerance, const std::function<void(halfedge_type*)>& callback = {});

/// The same for every face.
void split_nonplanar_faces(solid_type* solid, float tolerance);

/// Makes every face flat without adding a vertex.
inline void flatten_faces(solid_type* solid) { split_nonplanar_faces(solid, diagonals_only); }

}  // namespace sombrelk
