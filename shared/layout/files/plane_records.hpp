#pragma once

// Physical planes to and from their records in the layout project file.

#include "layout/files/layout_file_state.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// The record of a plane, in local time, with the plane's vertices; the vertex numbers are left to the writer.
stored_physical_plane stored_plane_of(const FV_physical_plane_class& plane);

/// A new plane, not in any list, that holds what the record holds.
std::unique_ptr<FV_physical_plane_class> plane_from_stored(const stored_physical_plane& stored);

}  // namespace sombrelk
