#pragma once

// The file NAME.rnd, in which the 3-D view keeps its settings, lights and objects.

#include <span>
#include <string>

#include "view3d/detail/object_conversion.hpp"
#include "view3d/records/detail/storage_records.hpp"

namespace sombrelk {

/// Loads `path` + ".rnd" into `view`. Without such a file `view` gets the defaults; a file that cannot be read (one of
/// fewer than four bytes among them) or is of a newer format gets them too, after a message. A version-1 file is
/// converted. Objects that were not yet tied to the program's parameter sets are tied to `parameter_sets`.
///
/// A file that is damaged (a size that is no whole number of records, or too many objects) is a recoverable error,
/// and leaves `view` as it was.
void load_view_storage(const std::string& path, openGL_instellingen_IO_type& view,
                       std::span<const parameter_set_entry> parameter_sets = {});

/// Replaces or creates `path` + ".rnd", holding `view` as it stands. The old file stays until the new one is whole.
/// Throws `recoverable_error`.
void save_view_storage(const std::string& path, const openGL_instellingen_IO_type& view);

/// The record's defaults, with the view placed by the ship's moulded depth and length between perpendiculars from
/// the settings.
void install_view_defaults(openGL_instellingen_IO_type& view);

}  // namespace sombrelk
