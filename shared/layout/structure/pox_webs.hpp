#pragma once

// The webs that the user defines in the structural data: one plate record for each web group after the web frames
// of the plate section, and the corner records that bound it after those of the web frames.

#include <cstdint>

namespace sombrelk {

class POX_writer;

/// The plate records of the web groups, elements 2001 and on.
void POX_write_web_group_plates(POX_writer& writer);

/// Their corner records; the web frames took the plate numbers up to `web_frame_plates`.
void POX_write_web_group_corners(POX_writer& writer, std::int32_t web_frame_plates);

}  // namespace sombrelk
