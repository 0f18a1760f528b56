/*
 * Writes and reads the project's settings file: a header with a table of sections, the layout
 * settings, then the byte blocks callers hand in. Encoding fills the table and appends the bytes
 * in the same order, so the offsets hold. Reading relies on the fixed sizes of the first two parts
 * and passes whatever follows them to the caller undivided.
 */
#include "layout/files/detail/layout_settings_file.hpp"

#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/project/project_name.hpp"
#include "compat/errors.hpp"
#include "compat/records/codec.hpp"

namespace sombrelk {
namespace {

constexpr std::int32_t header_section_ID = -1;
constexpr std::int32_t settings_section_ID = -2;
// The callers' bytes begin here; a shorter file cannot hold both fixed parts and is refused on
// reading.
constexpr std::size_t settings_end = binarySize<layout_settings_file_header_type> + binarySize<layout_settings_type>;

std::string settings_file_name() { return project_name() + ".lo2"; }

}  // namespace

std::string encode_layout_settings_file(const std::vector<layout_settings_section>& sections) {
  require(sections.size() <= static_cast<std::size_t>(caller_settings_sections));
  layout_settings_file_header_type header;
  header.sections[1] = {
      .kind = 1, .section_size = binarySize<layout_settings_file_header_type>, .section_id = header_section_ID};
  header.sections[2] = {.kind = 1, .section_size = binarySize<layout_settings_type>, .section_id = settings_section_ID};
  header.entry_count = 2;
  for (const layout_settings_section& section : sections) {
    header.sections[++header.entry_count] = {.kind = section.kind,
                                             .section_size = static_cast<std::int32_t>(section.bytes.size()),
                                             .section_id = section.ID,
                                             .int_field_4 = section.int_field_4};
  }
  // Each entry starts where the one before it ends, so the sizes must be final by now: with 40
  // bytes in entry 3, entry 4 starts 40 bytes after it.
  for (std::int32_t place = 2; place <= header.entry_count; ++place)
    header.sections[place].section_offset =
        header.sections[place - 1].section_offset + header.sections[place - 1].section_size;
  ByteSink sink;
  encodeValue(header, sink);
  encodeValue(layout_settings, sink);
  for (const layout_settings_section& section : sections) sink.append(section.bytes);
  return std::move(sink).contents();
}

void save_layout_settings_file(const std::vector<layout_settings_section>& sections) {
  save_file(settings_file_name(), encode_layout_settings_file(sections));
}

bool read_layout_settings_file(const std::function<void(std::string_view)>& read_sections) {
  const std::string name = settings_file_name();
  if (!file_exists(name)) return false;
  const std::string bytes = load_file_or_nothing(name);
  if (bytes.size() < settings_end) return false;
  ByteSlice slice(bytes);
  if (slice.take_number<std::uint32_t>() != file_signature) return false;
  slice = ByteSlice(std::string_view(bytes).substr(binarySize<layout_settings_file_header_type>));
  // Decoded apart, so that a failure part-way leaves the current layout_settings untouched.
  layout_settings_type settings;
  try {
    decodeValue(settings, slice);
  } catch (const recoverable_error&) {
    return false;
  }
  layout_settings = std::move(settings);
  // The new settings are already in place when the callback runs. Its view points into the local
  // bytes, so it must copy what it keeps.
  if (read_sections) read_sections(slice.rest());
  return true;
}

}  // namespace sombrelk
