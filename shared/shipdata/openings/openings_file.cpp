/*
 * Converts the list of openings to and from packed records on disk. The reading side accepts two
 * record layouts and widens the older one to the newer, so the rest of the code handles one record
 * type; the writing side produces the newer layout only. Both converters are handed, with the file
 * suffix and the payload functions, to the generic shared-list code through one constant table.
 * `get_openings` and `release_openings` work on the same process-wide state, whereas the read and
 * write functions take the state from their caller.
 */
#include "shipdata/openings/openings_file.hpp"

#include <fmt/format.h>

#include "base/files/file_formats.hpp"
#include "base/project/project_name.hpp"
#include "compat/records/serializer.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

struct vrmfile_opening_IOtype_v1 {
  LongString<20> naam;
  float lengte = 0;
  float breedte = 0;
  float hoogte = 0;
  soort_opening_type soort{};
  STORED(naam, lengte, breedte, hoogte, soort)
};
static_assert(binarySize<vrmfile_opening_IOtype_v1> == 34);

// The older record comes first and unchanged, followed by 12 more bytes: 34 + 2 + 1 + 1 + 2 + 1 +
// 5 = 46. The filler counts towards the size, so a new field has to be taken out of it or old
// files no longer fit.
struct vrmfile_opening_IOtype_v2 {
  vrmfile_opening_IOtype_v1 place;
  std::uint16_t compartiment_id = 0;
  bool verbonden_met_compartiment = false;
  bool elders_beheerd = false;
  std::uint16_t compartiment_id_Vline_point = 0;
  eigenschap_opening_type eigenschap{};
  Filler<5> reserved;
  STORED(place, compartiment_id, verbonden_met_compartiment, elders_beheerd, compartiment_id_Vline_point, eigenschap,
         reserved)
};
static_assert(binarySize<vrmfile_opening_IOtype_v2> == 46);

// The older layout is chosen only when the size fits it and not the newer one. A file of 102 bytes
// is 3 × 34 and no multiple of 46, so it is old; one of 782 bytes is both 23 × 34 and 17 × 46, and
// is read as new.
std::vector<vrmfile_opening_IOtype_v2> load_either_layout(const std::string& name) {
  const auto fit =
      file_size_in_records(name, binarySize<vrmfile_opening_IOtype_v1>, binarySize<vrmfile_opening_IOtype_v2>);
  if (!fit.exact_a || fit.exact_b) return load_records<vrmfile_opening_IOtype_v2>(name);
  std::vector<vrmfile_opening_IOtype_v2> records;
  // Only `place` is given, so the other members take their defaults: compartment numbers 0 and
  // both flags false.
  for (const auto& older : load_records<vrmfile_opening_IOtype_v1>(name)) records.push_back({older});
  return records;
}

/// Leaves the fields that the file does not keep.
void take_record(const vrmfile_opening_IOtype_v2& record, vrmfile_opening_type& opening) {
  expect_members(record);
  opening.naam = record.place.naam;
  opening.lengte = record.place.lengte;
  opening.breedte = record.place.breedte;
  opening.hoogte = record.place.hoogte;
  opening.soort = record.place.soort;
  opening.compartiment_id = record.compartiment_id;
  opening.compartiment_id_Vline_point = record.compartiment_id_Vline_point;
  opening.verbonden_met_compartiment = record.verbonden_met_compartiment;
  opening.elders_beheerd = record.elders_beheerd;
  opening.eigenschap = record.eigenschap;
}

// `reserved` is not named and so takes its default. The two compartment numbers are wider in
// memory than the 16 bits they get here, hence the conversion.
vrmfile_opening_IOtype_v2 record_of(const vrmfile_opening_type& opening) {
  return {.place = {opening.naam, opening.lengte, opening.breedte, opening.hoogte, opening.soort},
          .compartiment_id = to_stored_word(opening.compartiment_id),
          .verbonden_met_compartiment = opening.verbonden_met_compartiment,
          .elders_beheerd = opening.elders_beheerd,
          .compartiment_id_Vline_point = to_stored_word(opening.compartiment_id_Vline_point),
          .eigenschap = opening.eigenschap};
}

bool read_file(vrmfile_openingen_type& list, const shared_list_state& state) {
  for (const auto& record : load_either_layout(state.file_name)) {
    // The count is raised before it is used as index, so the first opening lands in element 1 and
    // the count is also the index of the last one. Records are added behind what the list already
    // holds.
    if (list.aantal_openingen < max_openings)
      take_record(record, list.openingen[++list.aantal_openingen]);
    else
      Y_message(fmt::format("The file with openings contains more openings than the maximum number of {}. A number of "
                            "openings will not be read.",
                            max_openings),
                message_kind::informative);
  }
  return true;
}

// All records are built before the file is touched, so a compartment number that cannot be stored
// leaves the old file as it was.
bool write_file(const vrmfile_openingen_type& list, const shared_list_state& state) {
  std::vector<vrmfile_opening_IOtype_v2> records;
  for (const auto& opening : list.openings()) records.push_back(record_of(opening));
  save_records(state.file_name, records);
  return true;
}

constexpr shared_list_format<vrmfile_openingen_type> openings_format{
    .suffix = ".ope",
    .change_code = openings_changed_code,
    .count = &vrmfile_openingen_type::aantal_openingen,
    .to_payload = openings_payload,
    .from_payload = openings_from_payload,
    .read_file = read_file,
    .write_file = write_file,
};

}  // namespace

bool read_openings_file(std::string_view project, std::int32_t value, shared_list_state& state,
                        vrmfile_openingen_type& list) {
  return shared_list_read(openings_format, project, value, state, list);
}

namespace {

// The state is made on the first call and lives as long as the process, so every caller in this
// file gets the same object.
shared_list_state& openings_state() {
  static shared_list_state state;
  return state;
}

}  // namespace

shared_list_state& get_openings(vrmfile_openingen_type& list, std::int32_t value) {
  read_openings_file(project_name(), value, openings_state(), list);
  return openings_state();
}

void release_openings() { release_vrmfile_data(openings_state()); }

bool write_openings_file(const vrmfile_openingen_type& list, shared_list_state& state, list_destination destination) {
  return shared_list_write(openings_format, list, state, destination);
}

}  // namespace sombrelk
