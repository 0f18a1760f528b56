/*
 * Holds the ship's wind data and turns such a list into a payload and back. The list record comes
 * first; then each set gives its own record, a bool and, if that is true, all 20 lever tables in
 * one block, used or not. Both directions check the counts against the array sizes, and reading
 * must follow the order of writing exactly.
 */
#include "shipdata/wind/detail/wind_data.hpp"

#include "compat/records/serializer.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

/// What an error in a payload calls the `wind_lever_tables`.
constexpr std::string_view lever_tables_name = "StaticArray!(vrmfile_windarmen_per_contour_type, 1, 20)";

void check(const vrmfile_alle_wind_gegevens_type& list) {
  expect_count("aantal_wind_gegevens", list.aantal_wind_gegevens, max_wind_data_sets);
}

void check(const vrmfile_wind_gegevens_type& set) {
  expect_count("aantal_windgebieden", set.aantal_windgebieden, max_wind_areas);
  expect_count("aantal_handmatig_opgegeven_windarmen", set.aantal_handmatig_opgegeven_windarmen, max_wind_lever_tables);
  // lever_tables() makes a span as long as the count just checked, so this loop has to come after
  // that check.
  for (const auto& table : set.lever_tables())
    expect_count("aantal_windarm_punten", table.aantal_windarm_punten, max_wind_lever_rows);
}

}  // namespace

std::span<const vrmfile_windarmen_per_contour_type> vrmfile_wind_gegevens_type::lever_tables() const {
  // Without tables the result is empty, whatever the count says.
  if (!windarmen_per_contour) return {};
  return windarmen_per_contour->first(aantal_handmatig_opgegeven_windarmen);
}

// The first call creates the tables. Indexes start at 1, so the raised count is also the index of
// the new table.
vrmfile_windarmen_per_contour_type& vrmfile_wind_gegevens_type::add_lever_table() {
  if (!windarmen_per_contour) windarmen_per_contour.emplace();
  return (*windarmen_per_contour)[++aantal_handmatig_opgegeven_windarmen];
}

vrmfile_alle_wind_gegevens_type& ship_wind_data() {
  static vrmfile_alle_wind_gegevens_type wind_data;
  return wind_data;
}

std::string wind_data_payload(const vrmfile_alle_wind_gegevens_type& list) {
  check(list);
  auto payload = serialize_record(list);
  // Each set is copied, so that one field can be adjusted while the caller's list stays unchanged.
  for (auto set : list.sets()) {
    check(set);
    set.windarm_onderwater = to_vrmfile_windarm_onderwater(ord(set.windarm_onderwater));  // as in the file
    payload += serialize_record(set) + serialize_record(set.windarmen_per_contour.has_value());
    if (set.windarmen_per_contour) payload += serialize_record(*set.windarmen_per_contour);
  }
  return payload;
}

vrmfile_alle_wind_gegevens_type wind_data_from_payload(std::string_view payload) {
  serialized_input input(payload);
  vrmfile_alle_wind_gegevens_type list;
  input.deserialize_record_part(list);
  check(list);
  for (auto& set : list.wind_gegevens.first(list.aantal_wind_gegevens)) {
    bool has_tables = false;
    input.deserialize_record_part(set);
    // The tables are not among the stored fields of a set, so this bool tells whether they follow.
    input.deserialize_record_part(has_tables);
    if (has_tables) input.deserialize_record_part(set.windarmen_per_contour.emplace(), lever_tables_name);
    check(set);
  }
  return list;
}

}  // namespace sombrelk
