/*
 * Loads and saves the wind contours through contours_format, which gives shared_list_read and
 * shared_list_write the suffixes, conversions and file functions. Reading takes the current file
 * if it exists; otherwise it converts the older one, copies it, writes a current file if there are
 * contours, and broadcasts the change code. A current file is a header with a signature, followed
 * by the packed contour tree.
 */
#include "shipdata/wind/detail/contours_file.hpp"

#include "base/files/file_header.hpp"
#include "base/text/translation.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view older_suffix = ".wd1";

/// A converted list hands out its next identifiers above this one at least.
constexpr std::int32_t least_maximum_id = 10;

// Written with these defaults in front of the contours, and decoded first so that the signature is
// tested before the tree is read.
struct vrmfile_file_header_IOtype {
  std::uint32_t signature = file_signature;
  std::int32_t version = 1;
  STORED(signature, version)
};

vrmfile_contour_type converted_contour(const vrmfile_wind_contour_IOtype_v1& record) {
  // The stored count has 16 bits and can reach 65535, while there is room for 500 points, so it
  // must be checked before first() uses it.
  expect_count("aantal_punten", record.aantal_punten, record.punten.hi);
  vrmfile_contour_type contour;
  contour.niet_geselecteerd = record.niet_geselecteerd;
  contour.naam = record.naam;
  contour.contour_id = record.contour_id;
  // The count goes from 0 to 1, which is also the index of the first subcontour, as the array
  // starts at 1.
  auto& outline = contour.deelcontouren[++contour.aantal_deelcontouren];
  outline.naam = record.naam;
  for (const auto& [x, z] : record.punten.first(record.aantal_punten)) outline.add_point(x, z);
  return contour;
}

bool read_either_file(vrmfile_contouren_type& list, const shared_list_state& state) {
  if (file_state(state.file_name) != file_state_type::missing) return vrmfile_lees_windcontouren(list, state);

  const auto older_name = sibling_file_name(state, older_suffix);
  convert_old_wind_contours(list, load_records<vrmfile_wind_contour_IOtype_v1>(older_name, max_wind_contours));
  // The older file stays, so the contours are good even when the user hears that one of these two failed.
  copy_file(older_name, older_name + ".org");
  // Without contours no current file is written, though the change is still broadcast.
  if (list.aantal_contouren > 0) write_wind_contours_file(list, state);
  Y_broadcast(wind_contours_changed_code);
  return true;
}

constexpr shared_list_format<vrmfile_contouren_type> contours_format{
    .suffix = ".wd3",
    .older_suffix = older_suffix,
    .change_code = wind_contours_changed_code,
    .count = &vrmfile_contouren_type::aantal_contouren,
    .to_payload = wind_contours_payload,
    .from_payload = wind_contours_from_payload,
    .read_file = read_either_file,
    .write_file = write_wind_contours_file,
};

}  // namespace

void convert_old_wind_contours(vrmfile_contouren_type& list, std::span<const vrmfile_wind_contour_IOtype_v1> records) {
  list.aantal_contouren = 0;
  // Starting from 10, identifiers 3 and 7 leave the maximum at 10, while 3 and 17 raise it to 17.
  list.maximum_contour_id = least_maximum_id;
  for (const auto& record : records.first(std::min<std::size_t>(records.size(), max_wind_contours))) {
    // The right side is evaluated first, so a record whose conversion throws is not counted.
    list.contouren[++list.aantal_contouren] = converted_contour(record);
    list.maximum_contour_id = std::max<std::int32_t>(list.maximum_contour_id, record.contour_id);
  }
}

bool vrmfile_lees_windcontouren(vrmfile_contouren_type& list, const shared_list_state& state) {
  if (file_state(state.file_name) == file_state_type::missing) return false;
  try {
    const auto contents = load_file(state.file_name);
    ByteSlice bytes(contents);
    if (decoded<vrmfile_file_header_IOtype>(bytes).signature != file_signature)
      throw recoverable_error(translate("Not a valid Ruvo file: ") + state.file_name);
    // The list is replaced only once the whole tree is decoded, so an error part way leaves it as
    // it was.
    list = unpacked_wind_contours(bytes);
    return true;
  } catch (const recoverable_error& error) {
    Y_messagebox(translate("Error reading wind contours"),
                 error.what() + std::string(" (vrmfile.vrmfile_lees_windcontouren)"), message_icon::stop);
    return false;
  }
}

bool write_wind_contours_file(const vrmfile_contouren_type& list, const shared_list_state& state) {
  return save_or_report(state.file_name, encoded(vrmfile_file_header_IOtype{}) + packed_wind_contours(list));
}

bool read_wind_contours(std::string_view project, std::int32_t value, shared_list_state& state,
                        vrmfile_contouren_type& list) {
  return shared_list_read(contours_format, project, value, state, list);
}

bool write_wind_contours(const vrmfile_contouren_type& list, shared_list_state& state, list_destination destination) {
  return shared_list_write(contours_format, list, state, destination);
}

}  // namespace sombrelk
