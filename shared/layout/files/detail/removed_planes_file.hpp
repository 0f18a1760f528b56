#pragma once

// The removed-plane file: the records of the removed physical planes one after the other, with no header or count.

#include <string>
#include <vector>

#include "base/files/file_set.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// Replaces the file with one record per entry, in list order. With no entry the file goes, so that planes removed
/// before do not come back at the next opening. Throws `recoverable_error` and leaves the old file on failure.
void save_removed_planes_file(const std::string& name, const std::vector<FV_removed_physical_plane_type>& removed);

/// The same as part of `set`: the new file, or the removal of the old one, waits for the set's commit.
void add_removed_planes_file(file_set_replacement& set, const std::string& name,
                             const std::vector<FV_removed_physical_plane_type>& removed);

/// The records of the file; nothing when it is missing. Throws `recoverable_error` when it cannot be read, is not a
/// whole number of records long, or holds a record whose kind code is not that of a removed plane.
std::vector<FV_removed_physical_plane_type> read_removed_planes_file(const std::string& name);

}  // namespace sombrelk
