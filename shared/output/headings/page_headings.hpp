#pragma once

// Page headings: small layouts of objects that are printed at the top of report pages, and the project's file of them
// (the project path followed by ".gph"): the store record, then the bytes of each image in order.

#include <cstdint>
#include <optional>
#include <string>

#include "base/types/guid.hpp"
#include "compat/records/stored.hpp"
#include "compat/values/arrays.hpp"

namespace sombrelk {

enum class PRS_heading_object_type : std::uint8_t {
  no_object,
  image,
  normal_text,
  title,
  project_name,
  date_and_time,
  date,
  page_number,
  chapter_name,
  ruvo_version,
  pc_and_username,
  application_date,
};

/// 0 left, 1 centre, 2 right, 3 none (printed as a decimal stop).
enum class heading_tab_type : std::uint8_t { left, centre, right, none };

inline constexpr int most_heading_objects = 100;
inline constexpr int most_headings = 10;
inline constexpr int most_heading_images = 50;
inline constexpr int most_heading_lines = 100;
inline constexpr std::int32_t page_headings_signature = 0x6F1300A9;
inline constexpr std::int32_t page_headings_version = 1;

struct PRS_heading_object {
  ShortString<255> text;  ///< for a page-number object, whether it holds "W"
  PRS_heading_object_type type = PRS_heading_object_type::normal_text;
  std::int32_t font_size = 11;     ///< points
  std::int32_t line = 0;           ///< from 1
  std::int32_t image_breadth = 1;  ///< millimetres
  std::int32_t image_height = 1;
  heading_tab_type tab_type = heading_tab_type::left;
  std::int32_t tab_position = 0;  ///< millimetres from the left margin
  GUID_type image_guid;
  StoredLink image_link;
  int image = 0;  ///< the slot of the image with that GUID, 0 for none; found after reading
  STORED(text, type, font_size, line, image_breadth, image_height, tab_type, tab_position, image_guid, image_link)
};
static_assert(binarySize<PRS_heading_object> == 299);

struct PRS_page_heading {
  ShortString<255> description;
  std::int32_t level = 1;  ///< 1 the first page, 2 the following pages; other levels are never printed
  StaticArray<PRS_heading_object, 1, most_heading_objects> objects;
  std::int32_t object_count = 0;
  STORED(description, level, objects, object_count)
};
static_assert(binarySize<PRS_page_heading> == 30165);

struct GPH_image_type {
  GUID_type guid;
  ShortString<254> file_name;
  std::int32_t data_length = 0;
  StoredLink data_link;
  bool loaded = false;
  std::int32_t width = 0, height = 0, bits_per_pixel = 0, bytes_per_line = 0;  ///< pixels, of the opened bitmap
  StoredLink picture_link;
  std::string data;  ///< the bitmap file's bytes
  STORED(guid, file_name, data_length, data_link, loaded, width, height, bits_per_pixel, bytes_per_line, picture_link)
};
static_assert(binarySize<GPH_image_type> == 301);

struct PRS_page_headings {
  std::int32_t signature = page_headings_signature;
  std::int32_t version = page_headings_version;
  StaticArray<GPH_image_type, 1, most_heading_images> images;
  StaticArray<PRS_page_heading, 1, most_headings> headings;
  std::int32_t image_count = 0;
  std::int32_t heading_count = 0;
  bool loaded = false;
  STORED(signature, version, images, headings, image_count, heading_count, loaded)
};
static_assert(binarySize<PRS_page_headings> == 316717);

/// The bytes of a page-headings file: the store record, then the bytes of each image in order.
std::string encode_page_headings(const PRS_page_headings& store);
/// The store that the bytes of a file hold, its images linked. Throws `recoverable_error`, naming `file`, when the
/// bytes are cut short or what they say does not fit together.
PRS_page_headings decode_page_headings(std::string_view bytes, const std::string& file);

/// The store of the process.
PRS_page_headings& PRS_global_page_headings();

/// Reads the file `name` + ".gph". A missing file leaves a local store as it is, and gives the global store the
/// default heading when it has none. Throws `recoverable_error` for a damaged or truncated file and leaves the store
/// as it was; ends the program after a message for a file of a newer version.
void PRS_read_page_headings(PRS_page_headings& store, const std::string& name);
/// Replaces or creates the file `name` + ".gph"; a failure is shown to the user.
void PRS_write_page_headings(const PRS_page_headings& store, const std::string& name);
/// Makes the store empty.
void PRS_clear_page_headings(PRS_page_headings& store);
/// Makes the default heading in slot 1 of the global store.
void PRS_default_page_heading(PRS_page_headings& store);
/// Reads the global store for the current project, unless that has been done in this run. A damaged file is reported.
void PRS_read_page_headings_once();
/// Forgets that the global store has been read, so that the next print reads it again.
void PRS_forget_page_headings();

bool PRS_is_heading_level(int level);

/// The version that the file of that name claims; none for a file shorter than eight 4-byte words.
std::optional<std::int32_t> page_headings_file_version(const std::string& file_name);

}  // namespace sombrelk
