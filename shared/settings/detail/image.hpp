#pragma once

// The settings as the bytes that running programs exchange: a time stamp, the record, and the draught marks in use.

#include <string>
#include <string_view>

#include "compat/program/file_time.hpp"
#include "settings/record.hpp"

namespace sombrelk {

std::string encode_settings_image(const FILETIME& stamp, const Ruvoinstellingen_type& settings);

/// Takes the stamp and the settings from `image`. An image too short for a stamp is ignored, and so are bytes behind
/// the last mark. Damage, such as a count that exceeds its list, is a recoverable error and changes nothing.
void read_settings_image(std::string_view image, FILETIME& stamp, Ruvoinstellingen_type& settings);

}  // namespace sombrelk
