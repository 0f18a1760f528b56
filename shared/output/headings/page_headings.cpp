/*
 * Keeps the process's one store of page headings in memory and moves stores to and from their
 * files. Reading builds a scratch store: the record's counts and lengths are checked first, then
 * the image bytes are cut out and objects are linked to images, and only the finished store
 * replaces the caller's. The global store is read on demand. A flag beside it records that a read
 * has been tried, and forgetting the headings resets both flag and store, so that another project
 * starts afresh.
 */
#include "output/headings/page_headings.hpp"

#include <algorithm>
#include <string>

#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/program/internal_error.hpp"
#include "base/project/project_name.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/records/codec.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view extension = ".gph";
constexpr std::size_t header_words = 8;

bool global_store_read = false;

PRS_page_headings& global_store() {
  static PRS_page_headings store;
  return store;
}

[[noreturn]] void refuse(const std::string& file, std::string_view reason) {
  throw recoverable_error(translate("The page headings file ") + file + translate(" cannot be read: ") +
                          std::string(reason));
}

/// Checks what the record says against itself and the file, before anything is indexed by it.
void check_store(const PRS_page_headings& store, std::size_t data_bytes, const std::string& file) {
  // The two counts come first because they bound the loops below, and the arrays have no slots
  // beyond these maxima.
  if (store.image_count < 0 || store.image_count > most_heading_images) refuse(file, "the number of images");
  if (store.heading_count < 0 || store.heading_count > most_headings) refuse(file, "the number of headings");
  // The lengths are summed as std::size_t, since a few large 32-bit lengths together would
  // overflow an int.
  std::size_t total = 0;
  for (int i = 1; i <= store.image_count; ++i) {
    const auto length = store.images[i].data_length;
    if (length < 0) refuse(file, "the length of an image");
    total += static_cast<std::size_t>(length);
  }
  if (total > data_bytes) refuse(file, "the images are cut short");
  for (int h = 1; h <= store.heading_count; ++h) {
    const PRS_page_heading& heading = store.headings[h];
    if (heading.object_count < 0 || heading.object_count > most_heading_objects)
      refuse(file, "the number of objects of a heading");
    // Only the objects within object_count are checked; whatever the unused slots hold is ignored.
    for (int o = 1; o <= heading.object_count; ++o) {
      const PRS_heading_object& object = heading.objects[o];
      if (object.line < 0 || object.line > most_heading_lines) refuse(file, "the line of an object");
      if (object.font_size <= 0) refuse(file, "the font size of an object");
    }
  }
}

void link_images(PRS_page_headings& store) {
  for (int h = 1; h <= store.heading_count; ++h) {
    PRS_page_heading& heading = store.headings[h];
    for (int o = 1; o <= heading.object_count; ++o) {
      PRS_heading_object& object = heading.objects[o];
      // The slot number is not part of the stored record, so it is worked out anew here. The first
      // image with the GUID wins when two share it, and 0 remains when none has it.
      object.image = 0;
      for (int i = 1; i <= store.image_count && object.image == 0; ++i)
        if (GUID_equal(store.images[i].guid, object.image_guid)) object.image = i;
    }
  }
}

PRS_heading_object heading_object(PRS_heading_object_type type, heading_tab_type tab, int position, int line) {
  PRS_heading_object object;
  object.type = type;
  object.tab_type = tab;
  object.tab_position = position;
  object.line = line;
  return object;
}

}  // namespace

PRS_page_headings& PRS_global_page_headings() { return global_store(); }

std::string encode_page_headings(const PRS_page_headings& store) {
  std::string bytes = encoded(store);
  for (int i = 1; i <= store.image_count; ++i) {
    const GPH_image_type& image = store.images[i];
    const auto length = static_cast<std::size_t>(std::max(image.data_length, 0));
    // The data is cut or padded with zero bytes to exactly data_length, because the decoder finds
    // each image by adding up the lengths before it. With a length of 10 and 7 bytes of data, 3
    // zero bytes follow.
    std::string data = image.data.substr(0, length);
    data.resize(length, '\0');
    bytes += data;
  }
  return bytes;
}

PRS_page_headings decode_page_headings(std::string_view bytes, const std::string& file) {
  if (bytes.size() < binarySize<PRS_page_headings>) refuse(file, "it is cut short");
  ByteSlice slice(bytes);
  PRS_page_headings scratch = decoded<PRS_page_headings>(slice);
  // The size check above keeps this subtraction from wrapping. A file of 317217 bytes leaves 500
  // after the record of 316717: images of 300 and 150 bytes pass, images of 300 and 250 are
  // refused.
  check_store(scratch, bytes.size() - binarySize<PRS_page_headings>, file);
  for (int i = 1; i <= scratch.image_count; ++i)
    scratch.images[i].data = slice.take(static_cast<std::size_t>(scratch.images[i].data_length));
  scratch.loaded = true;
  link_images(scratch);
  return scratch;
}

bool PRS_is_heading_level(int level) { return level == 1 || level == 2; }

std::optional<std::int32_t> page_headings_file_version(const std::string& file_name) {
  const std::string bytes = load_file_or_nothing(file_name);
  if (bytes.size() < header_words * 4) return std::nullopt;
  ByteSlice words(bytes);
  words.take(4);
  // The version is the second word: the fifth lies in the first image's GUID.
  return words.take_number<std::int32_t>();
}

void PRS_clear_page_headings(PRS_page_headings& store) { store = PRS_page_headings{}; }

void PRS_default_page_heading(PRS_page_headings& store) {
  // Slot 1 is left out of the search because it is about to be replaced. If heading 3 already has
  // level 1, the new heading gets level 0 and is not printed as a second first-page heading. The
  // heading count is left to the caller.
  bool other_has_level_1 = false;
  for (int h = 2; h <= store.heading_count; ++h) other_has_level_1 |= store.headings[h].level == 1;
  PRS_page_heading heading;
  heading.description = "Tulm";
  heading.level = other_has_level_1 ? 0 : 1;
  heading.objects[1] = heading_object(PRS_heading_object_type::title, heading_tab_type::centre, 92, 1);
  heading.objects[2] = heading_object(PRS_heading_object_type::project_name, heading_tab_type::centre, 92, 2);
  heading.objects[3] = heading_object(PRS_heading_object_type::date_and_time, heading_tab_type::right, 184, 3);
  heading.object_count = 3;
  store.headings[1] = std::move(heading);
}

void PRS_read_page_headings(PRS_page_headings& store, const std::string& name) {
  // Set before the file is touched, so a direct read of the global store also counts as its one
  // read, even when it fails.
  if (&store == &global_store()) global_store_read = true;
  const std::string file = name + std::string(extension);
  if (!file_exists(file)) {
    // The default is made only for a store that was never loaded and holds no headings, so a
    // missing file cannot overwrite headings already in memory.
    if (&store == &global_store() && !store.loaded && store.heading_count < 1) {
      store.heading_count = 1;
      store.loaded = true;
      PRS_default_page_heading(store);
    }
    return;
  }
  const auto version = page_headings_file_version(file);
  // The version is looked at before decoding, so that a newer file leads to the update message and
  // not to a complaint about damage. A file too short to have a version goes on to the decoder,
  // which refuses it as cut short.
  if (version && *version > page_headings_version)
    halt_with_message(
        translate("You need to update your Ruvo software to read these newer files. Ruvo will now close."));

  PRS_page_headings scratch = decode_page_headings(load_file(file), file);
  store = std::move(scratch);
}

void PRS_write_page_headings(const PRS_page_headings& store, const std::string& name) {
  const std::string file = name + std::string(extension);
  const std::string bytes = encode_page_headings(store);
  try {
    save_file(file, bytes);
  } catch (const recoverable_error& failure) {
    report_failed_save(file, failure);
  }
}

void PRS_read_page_headings_once() {
  if (global_store_read) return;
  try {
    PRS_read_page_headings(global_store(), project_name());
  } catch (const recoverable_error& failure) {
    Y_message(failure.what(), message_kind::error);
  }
  // Set after a failure too, so a damaged file is reported once and not again at each print.
  global_store_read = true;
}

// Clearing matters as much as the flag: if the next project has no file, headings left in the
// store would stay in use and the default would not be made.
void PRS_forget_page_headings() {
  global_store_read = false;
  PRS_clear_page_headings(global_store());
}

}  // namespace sombrelk
