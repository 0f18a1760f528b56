#pragma once

// What the layout project file carries besides the compartments, the reference planes and the physical planes: the
// project text and the two time stamps of the model. Process-wide, used from the main thread.

#include <cstdint>
#include <vector>

#include "compat/program/file_time.hpp"
#include "layout/files/layout_file_header.hpp"
#include "layout/planes/physical_plane_records.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// A physical plane as the file holds it, with its boundary-contour vertices in contour order.
struct stored_physical_plane {
  FV_physical_plane_IOtype_v2 record;  ///< times in local time; the vertex numbers are the writer's
  bool has_vertex_list = false;
  std::vector<FV_boundary_contour_vertex_IOtype> vertices;
};

inline layout_project_text_type layout_project_text;

/// Local time; unset until the first save, or until a file is read.
inline FILETIME layout_creation_time;
/// Local time: the latest change of the model that the last file read recorded.
inline FILETIME layout_modification_time;

}  // namespace sombrelk
