/*
 * Connects the list of requirement sets with its `.req` file and with the block that programs
 * share. Reading and writing run through `shared_list_read` and `shared_list_write`, which call
 * back the functions held in `requirements_format`. A read first brings the file on disk up to
 * date where its version asks for it, and only then loads it.
 */
#include "shipdata/requirements/detail/requirement_file.hpp"

#include "shipdata/requirements/detail/requirement_trees.hpp"
#include "shipdata/requirements/detail/version2_conversion.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

struct found_version {
  std::int32_t number = 0;
  bool needs_conversion = false;
};

/// A file begins either with the signature and its version, or with a single byte that is its version.
found_version version_of_file(const std::string& name) {
  const auto contents = load_file_or_nothing(name);
  if (contents.empty()) return {};
  const auto first_byte = static_cast<std::uint8_t>(contents.front());
  // A first byte of 2 is not enough: the size must also be a whole number of records of 2727
  // bytes, so 5454 bytes are converted and 5455 are not.
  if (first_byte != static_cast<std::uint8_t>(file_signature))
    return {first_byte, first_byte == 2 && contents.size() % binarySize<stabiliteitseis_v2_type> == 0};
  std::int32_t version = 0;
  const bool is_signed = has_file_signature(name, version);
  return {version, is_signed && version <= 2};
}

// `shared_list_read` passes a copy of the current list with its count at 0 but its old elements in
// place, so these are cleared before `add_set` numbers from 1 again. An error halfway spoils only
// that copy.
bool read_file(vrmfile_stabeis_type& list, const shared_list_state& state) {
  check_requirement_file_version(state.file_name);
  const auto contents = load_file(state.file_name);
  list.stabiliteitseisverzamelingen.clear();
  for (ByteSlice bytes(contents); !bytes.empty();) {
    read_requirement_set(bytes, list.add_set());
    expect_count("aantal_stabiliteitseisverzamelingen", list.aantal_stabiliteitseisverzamelingen, max_requirement_sets);
  }
  return true;
}

// The bytes are packed before `save_or_report` is called, so a count out of range raises an error
// while the file is still untouched.
bool write_file(const vrmfile_stabeis_type& list, const shared_list_state& state) {
  return save_or_report(state.file_name, packed_requirement_sets(list));
}

constexpr shared_list_format<vrmfile_stabeis_type> requirements_format{
    .suffix = ".req",
    .change_code = requirement_sets_changed_code,
    .count = &vrmfile_stabeis_type::aantal_stabiliteitseisverzamelingen,
    .to_payload = requirement_sets_payload,
    .from_payload = requirement_sets_from_payload,
    .read_file = read_file,
    .write_file = write_file,
};

}  // namespace

void check_requirement_file_version(const std::string& name) {
  const auto version = version_of_file(name);
  // This test comes first, since the steps after it may rewrite the file or delete its backup.
  if (version.number > requirement_file_version) halt_for_newer_file();
  if (version.needs_conversion) convert_requirement_file_v2(name);
  // Beside a file that a conversion never got to fill, the backup is all there is.
  if (has_file_signature(name)) remove_file(name + version2_backup_suffix);
}

bool read_requirement_sets(std::string_view project, std::int32_t value, shared_list_state& state,
                           vrmfile_stabeis_type& list) {
  return shared_list_read(requirements_format, project, value, state, list);
}

bool write_requirement_sets(const vrmfile_stabeis_type& list, shared_list_state& state, list_destination destination) {
  return shared_list_write(requirements_format, list, state, destination);
}

}  // namespace sombrelk
