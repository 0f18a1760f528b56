#pragma once

// The ship's ".req" file: its trees of requirement sets, one after another.

#include "shipdata/requirements/detail/requirement_sets.hpp"
#include "shipdata/storage/detail/shared_list.hpp"

namespace sombrelk {

inline constexpr int requirement_sets_changed_code = 24;

/// Converts a file of version 2, and ends the program for one of a later version than ours. A conversion that fails is
/// a recoverable error and leaves the file as it was.
void check_requirement_file_version(const std::string& name);

/// A `shared_list_read`, with that check. A file that is damaged or cannot be read is a recoverable error.
bool read_requirement_sets(std::string_view project, std::int32_t value, shared_list_state& state,
                           vrmfile_stabeis_type& list);

/// A `shared_list_write`.
bool write_requirement_sets(const vrmfile_stabeis_type& list, shared_list_state& state, list_destination destination);

}  // namespace sombrelk
