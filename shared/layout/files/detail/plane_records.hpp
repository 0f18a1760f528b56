#pragma once

// Physical planes to and from their records in the layout project file.

#include <memory>
#include <span>

#include "layout/planes/detail/physical_plane_records.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// The record of a plane, in local time; the vertex numbers are left 0 for the writer to fill.
FV_physical_plane_IOtype_v2 plane_record_of(const FV_physical_plane_class& plane);

/// A new plane, not in any list, that holds what the record holds, with these boundary-contour vertices in contour
/// order.
std::unique_ptr<FV_physical_plane_class> plane_from_record(const FV_physical_plane_IOtype_v2& record,
                                                           std::span<const FV_boundary_contour_vertex_IOtype> vertices);

}  // namespace sombrelk
