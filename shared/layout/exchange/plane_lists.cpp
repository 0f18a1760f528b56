/*
 * Turns the plane GUIDs in contour vertices into plane IDs.
 */
#include "layout/exchange/detail/plane_lists.hpp"

namespace sombrelk {

void resolve_contour_vertex_GUIDs(FV_physical_plane_class& plane, const FV_plane_list& list) {
  for (const auto& vertex : plane.boundary_contour_vertices) {
    for (int k = 0; k < 2; ++k) {
      GUID_type& guid = vertex->plane_GUIDs[static_cast<std::size_t>(k)];
      if (GUID_is_null(guid)) continue;
      const FV_physical_plane_class* found = FV_find_physical_plane_by_GUID(list, guid, true);
      if (!found) continue;
      (k == 0 ? vertex->plane_ID_1 : vertex->plane_ID_2) = found->ID;
      // Clearing the GUID marks this side as resolved; one that finds no plane stays, with its old
      // ID.
      guid = {};
    }
  }
}

}  // namespace sombrelk
