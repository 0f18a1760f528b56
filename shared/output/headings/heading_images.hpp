#pragma once

// The images of page headings: loaded from bitmap files, kept once per store, and placed in heading objects.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "output/headings/page_headings.hpp"

namespace sombrelk {

/// A new image with a new GUID and the file's bytes; none when the file cannot be read or is no bitmap.
std::optional<GPH_image_type> PRS_load_image(const std::string& file_name);

/// The fields of a record of a picture. Its links are never stored, so `data_link` and `picture_link` are dropped.
GPH_image_type make_image_record(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                                 const std::array<std::uint8_t, 8>& data4, std::string_view file_name,
                                 std::int32_t data_length, std::int32_t data_link, bool loaded, std::int32_t width,
                                 std::int32_t height, std::int32_t bits_per_pixel, std::int32_t bytes_per_line,
                                 std::int32_t picture_link);

/// Whether the two hold the same bytes.
bool PRS_same_image(const GPH_image_type& a, const GPH_image_type& b);

/// The slot (from 1) of the image in the store: one that has the same name, without regard to case, and the same
/// bytes, or else a new one. 0 when the store is full; the maximum is reported once, while `limit_reported` is false.
int PRS_store_image(PRS_page_headings& store, const GPH_image_type& image, bool& limit_reported);

/// Makes the object show the image of `slot`, at its size on the screen in millimetres, and names its file.
void PRS_place_image(const PRS_page_headings& store, PRS_heading_object& object, int slot);

}  // namespace sombrelk
