#pragma once

#include "brep/model/solid.hpp"

namespace sombrelk {

/// Makes proper faces of one whose loops, in any order, bound any number of pieces of the plane with this unit normal.
/// Parts without width are zipped up, so that the faces on their two sides meet; the face itself may go that way.
/// Gives false if a hole lies in none of them.
[[nodiscard]] bool sort_out_pieces(face_type* face, const vector_type0& normal);

}  // namespace sombrelk
