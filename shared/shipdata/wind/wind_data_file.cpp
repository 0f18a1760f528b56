/*
 * Converts sets of wind data to the large fixed records of their file and back. The records last
 * read or written stay in a buffer for the life of the process, and writing lays the sets over the
 * front of it, so that bytes unknown to the list return to the file. They survive only if a read
 * filled the buffer before the write; a record new to the buffer starts from its defaults.
 */
#include "shipdata/wind/detail/wind_data_file.hpp"

#include "base/text/translation.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

/// A list from a file hands out its next identifiers above this one at least.
constexpr std::int32_t least_maximum_id = 10;

/// The records as this process last read or wrote them.
std::vector<vrmfile_wind_data_IOtype>& wind_data_conversion_buffer() {
  static std::vector<vrmfile_wind_data_IOtype> records;
  return records;
}

void take_entry(const vrmfile_wind_lever_entry_IOtype& entry, vrmfile_windarmen_per_contour_type& table) {
  // A file can hold a count up to 65535, but there is room for 200 rows, so the check comes before
  // the copy.
  expect_count("aantal_windarm_punten", entry.aantal_windarm_punten, max_wind_lever_rows);
  table.contour_id = entry.contour_id;
  table.aantal_windarm_punten = entry.aantal_windarm_punten;
  table.momenten_handmatig_ingevoerd = entry.momenten_handmatig_ingevoerd;
  std::ranges::copy(entry.windarmen.first(entry.aantal_windarm_punten), table.windarmen.begin());
}

vrmfile_wind_gegevens_type converted_set(const vrmfile_wind_data_IOtype& record) {
  expect_count("aantal_windgebieden", record.aantal_windgebieden, max_wind_areas);
  vrmfile_wind_gegevens_type set;
  set.niet_geselecteerd = record.niet_geselecteerd;
  set.naam = record.naam;
  set.wind_gegevens_id = record.wind_gegevens_id;
  set.aantal_windgebieden = record.aantal_windgebieden;
  set.vast_punt_voor_windarm = record.vast_punt_voor_windarm;
  set.windarm_onderwater = to_vrmfile_windarm_onderwater(record.windarm_onderwater);
  // Area 0 is passed over and keeps its default; 3 areas fill elements 1 to 3.
  std::copy_n(&record.windgebied[1], record.aantal_windgebieden, &set.windgebied[1]);
  // An entry without rows counts as unused, so the tables close up: entries 1 and 3 in use become
  // tables 1 and 2. The 12 entries of a record cannot exceed the 20 tables of a set.
  for (const auto& entry : record.windarmen_per_contour)
    if (entry.aantal_windarm_punten != 0) take_entry(entry, set.add_lever_table());
  return set;
}

void store_table(const vrmfile_windarmen_per_contour_type& table, vrmfile_wind_lever_entry_IOtype& entry) {
  entry.contour_id = to_stored_word(table.contour_id);
  entry.aantal_windarm_punten = to_stored_word(table.aantal_windarm_punten);
  entry.momenten_handmatig_ingevoerd = table.momenten_handmatig_ingevoerd;
  std::ranges::copy(table.rows(), entry.windarmen.begin());
}

void store_set(const vrmfile_wind_gegevens_type& set, vrmfile_wind_data_IOtype& record) {
  record.in_gebruik = true;
  record.niet_geselecteerd = set.niet_geselecteerd;
  record.naam = set.naam;
  record.wind_gegevens_id = to_stored_word(set.wind_gegevens_id);
  record.aantal_windgebieden = to_stored_word(set.aantal_windgebieden);
  record.vast_punt_voor_windarm = set.vast_punt_voor_windarm;
  // A value beyond the last member is stored as that member: 5 becomes 2.
  record.windarm_onderwater = to_windarm_onderwater(set.windarm_onderwater);
  std::ranges::copy(set.areas(), &record.windgebied[1]);

  // The entries may still hold tables from an earlier read or write. A count of 0 marks them
  // unused, so that a table removed since then does not come back.
  for (auto& entry : record.windarmen_per_contour) entry.contour_id = entry.aantal_windarm_punten = 0;
  const auto tables = set.lever_tables();
  // The span counts from 0 and the record from 1. Of 15 tables, 0 to 11 go into entries 1 to 12,
  // and the other 3 are left out.
  for (int i = 0; i < std::ssize(tables) && i < stored_wind_lever_tables; ++i)
    store_table(tables[i], record.windarmen_per_contour[i + 1]);
}

void report_unsaved_tables(const vrmfile_wind_gegevens_type& set) {
  if (std::ssize(set.lever_tables()) <= stored_wind_lever_tables) return;
  Y_message(translate_sentence(
                "The wind data $s have $s wind lever tables, of which only the first $s can be saved.",
                {set.naam, std::to_string(set.lever_tables().size()), std::to_string(stored_wind_lever_tables)}),
            message_kind::error);
}

bool read_file(vrmfile_alle_wind_gegevens_type& list, const shared_list_state& state) {
  const auto records = load_records<vrmfile_wind_data_IOtype>(state.file_name, max_wind_data_sets);
  // Converting first means that a count out of range throws before the buffer changes.
  convert_old_wind_data(list, records);
  time_stamp_clear(list.creatietijd);
  auto& buffer = wind_data_conversion_buffer();
  // The buffer never shrinks: if it has 5 records and the file 3, the first 3 are replaced and the
  // last 2 stay.
  buffer.resize(std::max(buffer.size(), records.size()));
  std::ranges::copy(records, buffer.begin());
  return true;
}

bool write_file(const vrmfile_alle_wind_gegevens_type& list, const shared_list_state& state) {
  ByteSink sink;
  // All records are encoded before the save begins, so an identifier that does not fit throws
  // while the file is still untouched.
  for (const auto& record : wind_data_to_old(list, wind_data_conversion_buffer())) encodeValue(record, sink);
  if (!save_or_report(state.file_name, sink.contents())) return false;
  std::ranges::for_each(list.sets(), report_unsaved_tables);
  return true;
}

constexpr shared_list_format<vrmfile_alle_wind_gegevens_type> wind_data_format{
    .suffix = ".wd2",
    .change_code = wind_data_changed_code,
    .count = &vrmfile_alle_wind_gegevens_type::aantal_wind_gegevens,
    .to_payload = wind_data_payload,
    .from_payload = wind_data_from_payload,
    .read_file = read_file,
    .write_file = write_file,
};

}  // namespace

void convert_old_wind_data(vrmfile_alle_wind_gegevens_type& list, std::span<const vrmfile_wind_data_IOtype> records) {
  list.aantal_wind_gegevens = 0;
  list.maximum_wind_gegevens_id = least_maximum_id;
  for (const auto& record : records.first(std::min<std::size_t>(records.size(), max_wind_data_sets))) {
    list.wind_gegevens[++list.aantal_wind_gegevens] = converted_set(record);
    list.maximum_wind_gegevens_id = std::max<std::int32_t>(list.maximum_wind_gegevens_id, record.wind_gegevens_id);
  }
}

std::span<const vrmfile_wind_data_IOtype> wind_data_to_old(const vrmfile_alle_wind_gegevens_type& list,
                                                           std::vector<vrmfile_wind_data_IOtype>& buffer) {
  const auto sets = list.sets();
  buffer.resize(std::max(buffer.size(), sets.size()));
  // Set and record are matched by position, not by identifier.
  for (std::size_t i = 0; i < sets.size(); ++i) store_set(sets[i], buffer[i]);
  // Records behind the last set stay in the buffer but are not returned, so they do not reach the
  // file.
  return std::span(buffer).first(sets.size());
}

bool read_wind_data(std::string_view project, std::int32_t value, shared_list_state& state,
                    vrmfile_alle_wind_gegevens_type& list) {
  return shared_list_read(wind_data_format, project, value, state, list);
}

bool write_wind_data(const vrmfile_alle_wind_gegevens_type& list, shared_list_state& state,
                     list_destination destination) {
  return shared_list_write(wind_data_format, list, state, destination);
}

}  // namespace sombrelk
