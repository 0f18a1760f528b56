#pragma once

#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// Each contour vertex of the plane that names a plane by GUID gets the ID of the plane with that GUID, found in
/// `list` and then in the model's list, and forgets the GUID. A GUID that names no plane stays, with the ID as read.
void resolve_contour_vertex_GUIDs(FV_physical_plane_class& plane, const FV_plane_list& list);

}  // namespace sombrelk
