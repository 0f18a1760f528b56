#include "output/headings/heading_images.hpp"

#include "base/files/safe_save.hpp"
#include "base/messages/small_dialogs.hpp"
#include "base/text/letter_case.hpp"
#include "output/pictures/detail/emf.hpp"

namespace sombrelk {
namespace {

constexpr std::size_t longest_shown_name = 80;
/// Millimetres a pixel on the screen, at 96 pixels an inch.
constexpr double screen_mm_per_pixel = 25.4 / 96;

/// A long name as its first folder, "..." and its file.
std::string shortened(const std::string& name) {
  if (name.size() <= longest_shown_name) return name;
  const auto first = name.find('\\');
  const auto last = name.rfind('\\');
  if (first == std::string::npos || last == name.size() - 1) return {};
  return name.substr(0, first + 1) + "..." + name.substr(last);
}

}  // namespace

std::optional<GPH_image_type> PRS_load_image(const std::string& file_name) {
  std::string bytes;
  try {
    bytes = load_file(file_name);
  } catch (const recoverable_error&) {
    return std::nullopt;
  }
  const auto info = read_bitmap_info(bytes);
  if (!info) return std::nullopt;
  GPH_image_type image;
  image.guid = create_GUID();
  image.file_name = file_name;
  image.data_length = static_cast<std::int32_t>(bytes.size());
  image.data = std::move(bytes);
  image.width = info->width;
  image.height = info->height;
  image.bits_per_pixel = info->bits_per_pixel;
  return image;
}

bool PRS_same_image(const GPH_image_type& a, const GPH_image_type& b) {
  return a.data_length == b.data_length && a.data == b.data;
}

int PRS_store_image(PRS_page_headings& store, const GPH_image_type& image, bool& limit_reported) {
  for (int slot = 1; slot <= store.image_count; ++slot)
    if (equal_ignoring_case(store.images[slot].file_name, image.file_name) && PRS_same_image(store.images[slot], image))
      return slot;
  if (store.image_count < most_heading_images) {
    store.images[++store.image_count] = image;
    return store.image_count;
  }
  if (!limit_reported) report_maximum_reached("images", most_heading_images);
  limit_reported = true;
  return 0;
}

void PRS_place_image(const PRS_page_headings& store, PRS_heading_object& object, int slot) {
  if (slot < 1 || slot > store.image_count) return;
  const GPH_image_type& image = store.images[slot];
  object.image_guid = image.guid;
  object.image = slot;
  object.image_breadth = static_cast<std::int32_t>(image.width * screen_mm_per_pixel);
  object.image_height = static_cast<std::int32_t>(image.height * screen_mm_per_pixel);
  if (const std::string shown = shortened(image.file_name); !shown.empty()) object.text = shown;
}

GPH_image_type make_image_record(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                                 const std::array<std::uint8_t, 8>& data4, std::string_view file_name,
                                 std::int32_t data_length, std::int32_t, bool loaded, std::int32_t width,
                                 std::int32_t height, std::int32_t bits_per_pixel, std::int32_t bytes_per_line,
                                 std::int32_t) {
  GPH_image_type image;
  image.guid = make_GUID(data1, data2, data3, data4);
  image.file_name = file_name;
  image.data_length = data_length;
  image.loaded = loaded;
  image.width = width;
  image.height = height;
  image.bits_per_pixel = bits_per_pixel;
  image.bytes_per_line = bytes_per_line;
  return image;
}

}  // namespace sombrelk
