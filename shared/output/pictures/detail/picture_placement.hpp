#pragma once

#include <string_view>

#include "output/job/detail/print_job.hpp"

namespace sombrelk {

/// Places a bitmap (the bytes of a ".bmp" file) into the output of the running job: on the page at `x` tenths of a
/// millimetre right of the left margin, at the current line and `height` tenths of a millimetre high, and in the RTF
/// stream as a metafile picture of its own. `heading_image` is 1 for page-heading images and 0 for the logo of the
/// information page; `reserved` is 0. The current position does not move. False when the bytes are no bitmap.
bool GPH_place_picture(std::string_view bitmap, int x, int height, int heading_image, int reserved,
                       PRS_print_kind print_kind);

/// Writes a metafile into the RTF stream as a shape of the current paragraph, `left_mm100` right of the margin and at
/// the paragraph's top, that takes no room in the text: a line that opens the shape and its "\pict" group, the bytes
/// as lines of hexadecimal digits, and a line that closes them.
void PRS_write_rtf_picture(std::string_view emf, int left_mm100, int width_mm100, int height_mm100);

}  // namespace sombrelk
