#pragma once

#include "brep/model/solid.hpp"
#include "hull/shapes/detail/polyhedron.hpp"

namespace sombrelk {

/// The modeller's solid of a polyhedron. Faces in one plane become one, those that lie against each other vanish, and
/// no vertex is left in the middle of a straight edge. Null when there is no face, or no sound solid comes of it.
owned_solid solid_from(const polyhedron& shape);

}  // namespace sombrelk
