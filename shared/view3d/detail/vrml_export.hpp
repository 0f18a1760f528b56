#pragma once

// The view as a VRML 2.0 world, for other programs to show.

#include <string>

#include "compat/files/text_file.hpp"
#include "view3d/detail/render_objects.hpp"
#include "view3d/records/detail/storage_records.hpp"

namespace sombrelk {

/// Writes the objects that are shown as shapes of triangles and polygons, placed as they are in the view, with the
/// scene's background and the lights that are on, and a viewpoint from starboard. VRML's y is our -y; z stays up.
/// Facets of fewer than three corners are left out.
void write_vrml(text_file& file, const render_object_list& objects, const openGL_scene_IO_type& scene);

/// The same as the whole of the file `name`. Throws `recoverable_error`.
void save_vrml_file(const std::string& name, const render_object_list& objects, const openGL_scene_IO_type& scene);

}  // namespace sombrelk
