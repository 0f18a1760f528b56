#pragma once

#include <string>

#include "shipdata/requirements/detail/version2_record.hpp"

namespace sombrelk {

inline constexpr char version2_backup_suffix[] = ".V2";

/// Fills a new `set` from one record, leaving its sub-sets to the caller. A count or an enumeration out of range is a
/// recoverable error.
void convert_v2_requirement(stabiliteitseisverzameling_type& set, const stabiliteitseis_v2_type& record);

/// Replaces a file of version 2 by one of the current version, and leaves a copy of the old one under its name plus
/// `version2_backup_suffix`. Any failure is a recoverable error, after which the file is as it was.
void convert_requirement_file_v2(const std::string& name);

}  // namespace sombrelk
