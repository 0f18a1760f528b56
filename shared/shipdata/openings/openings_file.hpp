#pragma once

// The ship's ".ope" file: one record to an opening, in one of two layouts that only its size tells apart.

#include "shipdata/openings/openings.hpp"
#include "shipdata/storage/detail/shared_list.hpp"

namespace sombrelk {

inline constexpr int openings_changed_code = 20;

/// A `shared_list_read`. A file that is damaged or cannot be read is a recoverable error.
bool read_openings_file(std::string_view project, std::int32_t value, shared_list_state& state,
                        vrmfile_openingen_type& list);

/// Reads the openings of the current project, and gives the process's state, with which to write them.
shared_list_state& get_openings(vrmfile_openingen_type& list, std::int32_t value);

/// Lets go of the ship whose openings were read, so that the next `get_openings` reads those of the project current
/// then.
void release_openings();

/// A `shared_list_write`. A file that cannot be written, or a compartment number beyond 16 bits, is a recoverable
/// error and leaves the old file.
bool write_openings_file(const vrmfile_openingen_type& list, shared_list_state& state, list_destination destination);

}  // namespace sombrelk
