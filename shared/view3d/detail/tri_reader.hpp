#pragma once

#include <string>

#include "view3d/detail/render_objects.hpp"

namespace sombrelk {

enum class corner_order { as_stored, reversed };

/// Reads the objects of `path` + ".tri", of version 2 or 3, and puts them at the front of `objects`, the last of the
/// file first. Their facets are in the reverse order of the file too, and their corners in the `order` asked for.
/// A file that cannot be read, is of another version or is damaged gets a message, and `objects` stays as it was.
void lees_tri_file(const std::string& path, render_object_list& objects, corner_order order);

}  // namespace sombrelk
