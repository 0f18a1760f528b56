#pragma once

#include <string>
#include <string_view>

#include "hull/bodies/detail/part_body.hpp"
#include "hull/files/tri_file.hpp"

namespace sombrelk {

// These give a form as its file has it. One that cannot be used is a recoverable error with a message for the user.

/// The starboard half hull of the frames from the file `name`.
part_description form_of_frames(hydfile_spanten_type frames, const std::string& name);

/// The solid of all the objects from the file `name`, which must close. One that is inside out is put right.
part_description integ_read_tri_solid(const tri_file& file, const std::string& name);

/// The form `base` from the file that the settings prefer. A ".tri" file that is not marked as a closed solid is passed
/// over, which the user is told behind `message_prefix`.
part_description read_form(const std::string& base, std::string_view message_prefix);

/// Whether there is a file for `read_form` to try.
bool form_exists(const std::string& base);

}  // namespace sombrelk
