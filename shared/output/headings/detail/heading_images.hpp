#pragma once

// The images of page headings: loaded from bitmap files, kept once per store, and placed in heading objects.

#include <optional>
#include <string>

#include "output/headings/detail/page_headings.hpp"

namespace sombrelk {

/// A new image with a new GUID and the file's bytes; none when the file cannot be read or is no bitmap.
std::optional<GPH_image_type> PRS_load_image(const std::string& file_name);

/// Whether the two hold the same bytes.
bool PRS_same_image(const GPH_image_type& a, const GPH_image_type& b);

/// The slot (from 1) of the image in the store: one that has the same name, without regard to case, and the same
/// bytes, or else a new one. 0 when the store is full; the maximum is reported once, while `limit_reported` is false.
int PRS_store_image(PRS_page_headings& store, const GPH_image_type& image, bool& limit_reported);

/// Makes the object show the image of `slot`, at its size on the screen in millimetres, and names its file.
void PRS_place_image(const PRS_page_headings& store, PRS_heading_object& object, int slot);

}  // namespace sombrelk
