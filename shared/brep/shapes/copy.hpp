#pragma once

#include "brep/model/solid.hpp"

namespace sombrelk {

/// An independent solid of the same shape, with the same serial and face classes but without the name, properties, tags
/// and lines. Its lists run the other way. Null for a source that is null or empty.
///
/// The source changes: its vertices and faces are numbered from 1, and it is cleaned up first if it has an edge from a
/// vertex to itself.
owned_solid copy_solid(solid_type* source);

/// The same for a source that is not null, and is to stay just as it is.
owned_solid clone_solid(const solid_type* source);

}  // namespace sombrelk
