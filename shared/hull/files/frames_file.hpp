#pragma once

// The ".frames" file, which docs/file-formats.md describes.

#include <string>
#include <string_view>

#include "hull/files/frames.hpp"

namespace sombrelk {

/// The form in the bytes of the file `name`: at least two frames, in order, with finite coordinates and none to port.
/// Anything else is a recoverable error with a message for the user.
hydfile_spanten_type decode_frames_file(std::string_view bytes, const std::string& name);

/// The bytes of a file that holds the curves of `form`, or its polylines if it has no curves.
std::string encode_frames_file(const hydfile_spanten_type& form);

/// Saves `form` as `base` + ".frames". Throws `recoverable_error`.
void write_frames_file(const std::string& base, const hydfile_spanten_type& form);

}  // namespace sombrelk
