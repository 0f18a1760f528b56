/*
 * Turns the tree of contours, subcontours and points into bytes and back, for payloads and files
 * alike. One walk writes and one reads, and each is handed a function that encodes or decodes a
 * single record, so the two forms differ only in that function. A record goes before its children
 * and holds their number, which the reader checks before it takes them.
 */
#include "shipdata/wind/detail/contours.hpp"

#include "compat/records/serializer.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

// The number of records that follow a record.
std::int32_t& count_of(vrmfile_contouren_type& list) { return list.aantal_contouren; }
std::int32_t& count_of(vrmfile_contour_type& contour) { return contour.aantal_deelcontouren; }
std::int32_t& count_of(vrmfile_deelcontour_type& subcontour) { return subcontour.aantal_deelcontour_punten; }

/// File and payload hold the records in one order, depth first. `bytes_of` gives the form of each.
std::string written_tree(const vrmfile_contouren_type& list, auto bytes_of) {
  auto bytes = bytes_of(list);
  for (const auto& contour : list.contours()) {
    bytes += bytes_of(contour);
    for (const auto& subcontour : contour.subcontours()) {
      bytes += bytes_of(subcontour);
      for (const auto& point : subcontour.points()) bytes += bytes_of(point);
    }
  }
  return bytes;
}

void read_subcontour(vrmfile_deelcontour_type& subcontour, auto read) {
  read(subcontour);
  expect_count("aantal_deelcontour_punten", subcontour.aantal_deelcontour_punten);
  // This is itself a stored field of the record just read, so it is emptied to hold exactly the
  // points that follow.
  subcontour.punten.clear();
  for (int i = 0; i < subcontour.aantal_deelcontour_punten; ++i) {
    vrmfile_punt_type point;
    read(point);
    subcontour.punten.append(point);
  }
}

vrmfile_contouren_type read_tree(auto read) {
  vrmfile_contouren_type list;
  read(list);
  // The check has to come before first() takes that many of the 20 elements: 20 passes, 21 throws.
  expect_count("aantal_contouren", list.aantal_contouren, max_wind_contours);
  for (auto& contour : list.contouren.first(list.aantal_contouren)) {
    read(contour);
    expect_count("aantal_deelcontouren", contour.aantal_deelcontouren, max_subcontours);
    for (auto& subcontour : contour.deelcontouren.first(contour.aantal_deelcontouren))
      read_subcontour(subcontour, read);
  }
  return list;
}

}  // namespace

vrmfile_contouren_type& ship_wind_contours() {
  static vrmfile_contouren_type contours;
  return contours;
}

std::string wind_contours_payload(const vrmfile_contouren_type& list) {
  return written_tree(list, [](const auto& record) { return serialize_record(record); });
}

vrmfile_contouren_type wind_contours_from_payload(std::string_view payload) {
  serialized_input input(payload);
  // A contour count of -1 becomes 0 here and gives an empty list, while the same count in the
  // packed form fails in expect_count. Points have no count_of and stay as read.
  return read_tree([&](auto& record) {
    input.deserialize_record_part(record);
    // In a payload a negative count says that nothing follows.
    if constexpr (requires { count_of(record); }) count_of(record) = std::max(count_of(record), 0);
  });
}

std::string packed_wind_contours(const vrmfile_contouren_type& list) {
  return written_tree(list, [](const auto& record) { return encoded(record); });
}

vrmfile_contouren_type unpacked_wind_contours(ByteSlice& bytes) {
  return read_tree([&](auto& record) { decodeValue(record, bytes); });
}

}  // namespace sombrelk
