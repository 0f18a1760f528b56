/*
 * Recognises, checks, upgrades and reads a project's old files of compartments, subcompartments
 * and reference planes. The stored records have a fixed size, so the length of a file and its
 * first byte together tell which form it has. The upgrade functions rewrite a file of the oldest
 * form after saving its bytes as a backup; the compartment and subcompartment readers do not
 * decode that form, so the upgrades have to run first. Reference planes are converted in memory
 * and their file is not rewritten. A separate check decodes the same files without writing, so
 * that bad data can surface before an upgrade touches the disk.
 */
#include "layout/older/detail/old_compartment_files.hpp"

#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/files/binding.hpp"
#include "compat/records/codec.hpp"

namespace sombrelk {
namespace {

constexpr std::uint8_t version_1 = 1;
constexpr std::uint8_t version_2 = 2;

/// The whole file, or nothing when it is missing.
std::optional<std::string> contents_of(const std::string& name) {
  // A missing file gives nullopt and an empty one an empty string; upgrade_old_subcompartment_file
  // treats the two differently.
  if (!file_exists(name)) return std::nullopt;
  return load_file(name);
}

/// Whether `size` is a whole number of the older records, at least one, and not also of the newer ones.
bool older_form(std::size_t size, std::size_t older_size, std::size_t newer_size) {
  // A length that fits both forms counts as newer. With records of 10 and 15 bytes, for instance,
  // 20 bytes would be the older form, but 30 bytes would not.
  return size > 0 && size % older_size == 0 && size % newer_size != 0;
}

// The length is checked before the division, because a remainder would otherwise be dropped
// unnoticed. The one slice moves on with each decoded record, so a record that reads too few or
// too many bytes shifts all that follow.
template <class Record>
std::vector<Record> decode_all(const std::string& name, std::string_view bytes) {
  expect_whole_elements(name, bytes.size(), binarySize<Record>);
  std::vector<Record> records(bytes.size() / binarySize<Record>);
  ByteSlice slice(bytes);
  for (Record& record : records) decodeValue(record, slice);
  return records;
}

template <class Record>
std::string encode_all(const std::vector<Record>& records) {
  ByteSink sink;
  sink.reserve(records.size() * binarySize<Record>);
  for (const Record& record : records) encodeValue(record, sink);
  return std::move(sink).contents();
}

/// The backup first, then the file: when the second fails, the first holds what the file still holds.
void replace_with_backup(const std::string& name, const std::string& backup, std::string_view old_bytes,
                         std::string_view new_bytes) {
  save_file(backup, old_bytes);
  save_file(name, new_bytes);
}

}  // namespace

// Gives 0 for empty contents, and also for a file that really starts with a zero byte.
std::int32_t old_file_version(const std::string& extension, const std::string& base) {
  const std::string bytes = load_file_or_nothing(base + extension);
  return bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes.front());
}

// Returns true only when the file was rewritten. The length is tested first; that also rules out
// an empty file, so the first byte can be read afterwards.
bool upgrade_old_compartment_file(const std::string& base) {
  const std::string name = base + old_compartment_extension;
  const std::optional<std::string> bytes = contents_of(name);
  if (!bytes ||
      !older_form(bytes->size(), binarySize<old_compartment_IOtype_v0>, binarySize<old_compartment_IOtype_v1>))
    return false;
  Y_set_statusbar_text(translate("Convert compartments..."));
  const auto first = static_cast<std::uint8_t>(bytes->front());
  // A version 1 or 2 file can have a length that happens to fit the oldest records, so its first
  // byte overrules the length here.
  if (first == version_1 || first == version_2) return false;
  // Every record is converted before anything is saved; one that throws leaves both the file and
  // the backup untouched.
  std::vector<old_compartment_IOtype_v1> records;
  for (const old_compartment_IOtype_v0& oldest : decode_all<old_compartment_IOtype_v0>(name, *bytes))
    records.push_back(upgraded(oldest));
  replace_with_backup(name, base + old_compartment_backup_extension, *bytes, encode_all(records));
  return true;
}

// Returns true when the file was converted, but also when it is empty. A missing file and one
// already in the current form give false.
bool upgrade_old_subcompartment_file(const std::string& base) {
  const std::string name = base + old_subcompartment_extension;
  const std::optional<std::string> bytes = contents_of(name);
  if (!bytes) return false;
  const bool older =
      older_form(bytes->size(), binarySize<old_subcompartment_IOtype_v0>, binarySize<old_subcompartment_IOtype_v1>);
  // Here the length overrules the first byte: the oldest record starts with the compartment name,
  // not with a version, so its first byte may be 1 by chance.
  if (!older && !bytes->empty() && static_cast<std::uint8_t>(bytes->front()) == version_1) return false;
  const std::string backup = base + old_subcompartment_backup_extension;
  if (bytes->empty()) {
    // An empty file has nothing to upgrade, and the backup of an earlier upgrade is worth more than its copy.
    if (!file_exists(backup)) save_file(backup, "");
    return true;
  }
  std::vector<old_subcompartment_IOtype_v1> elements;
  for (const old_subcompartment_IOtype_v0& element : decode_all<old_subcompartment_IOtype_v0>(name, *bytes))
    elements.push_back(upgraded(element));
  replace_with_backup(name, backup, *bytes, encode_all(elements));
  return true;
}

// Decodes everything and throws the results away; what counts is the exception that bad data
// raises, such as an unknown shape kind. Missing and empty files of compartments and
// subcompartments pass.
void check_old_compartment_files(const std::string& base) {
  const std::string compartments = base + old_compartment_extension;
  if (const std::optional<std::string> bytes = contents_of(compartments); bytes && !bytes->empty()) {
    const auto first = static_cast<std::uint8_t>(bytes->front());
    if (first != version_1 && first != version_2 &&
        older_form(bytes->size(), binarySize<old_compartment_IOtype_v0>, binarySize<old_compartment_IOtype_v1>)) {
      // The conversion is run as well as the decoding, because it has its own failure: a number of
      // points outside 0 to 255.
      for (const old_compartment_IOtype_v0& oldest : decode_all<old_compartment_IOtype_v0>(compartments, *bytes))
        (void)upgraded(oldest);
    } else if (first == version_1) {
      (void)decode_all<old_compartment_IOtype_v1>(compartments, *bytes);
    } else if (first == version_2) {
      (void)decode_all<old_compartment_IOtype_v2>(compartments, *bytes);
    }
  }
  const std::string subcompartments = base + old_subcompartment_extension;
  if (const std::optional<std::string> bytes = contents_of(subcompartments); bytes && !bytes->empty()) {
    // Chooses the form by the same rule as upgrade_old_subcompartment_file; the two conditions
    // have to change together.
    if (older_form(bytes->size(), binarySize<old_subcompartment_IOtype_v0>, binarySize<old_subcompartment_IOtype_v1>) ||
        static_cast<std::uint8_t>(bytes->front()) != version_1) {
      (void)decode_all<old_subcompartment_IOtype_v0>(subcompartments, *bytes);
    } else {
      (void)decode_all<old_subcompartment_IOtype_v1>(subcompartments, *bytes);
    }
  }
  (void)read_old_reference_planes(base);
}

// The version in the first byte picks the alternative of the result. A missing or empty file gives
// an empty list of version 1 records, and so does a file still in the oldest form, which is why
// upgrade_old_compartment_file goes first.
old_compartment_records read_old_compartment_file(const std::string& base) {
  const std::string name = base + old_compartment_extension;
  const std::optional<std::string> bytes = contents_of(name);
  if (!bytes || bytes->empty()) return {};
  switch (static_cast<std::uint8_t>(bytes->front())) {
    case version_1:
      return decode_all<old_compartment_IOtype_v1>(name, *bytes);
    case version_2:
      return decode_all<old_compartment_IOtype_v2>(name, *bytes);
    default:
      return {};
  }
}

// Decodes the current form without looking at the version, so upgrade_old_subcompartment_file has
// to go first.
std::vector<old_subcompartment_IOtype_v1> read_old_subcompartment_file(const std::string& base) {
  const std::string name = base + old_subcompartment_extension;
  const std::optional<std::string> bytes = contents_of(name);
  if (!bytes) return {};
  return decode_all<old_subcompartment_IOtype_v1>(name, *bytes);
}

// The length alone decides between the two forms. The converted flag tells the caller that the
// planes in memory differ in form from those on disk.
old_reference_plane_table read_old_reference_planes(const std::string& base) {
  const std::string name = base + old_reference_plane_extension;
  const std::optional<std::string> bytes = contents_of(name);
  old_reference_plane_table table;
  if (!bytes) return table;
  if (older_form(bytes->size(), binarySize<old_reference_plane_IOtype_v0>, binarySize<old_reference_plane_type>)) {
    for (const old_reference_plane_IOtype_v0& older : decode_all<old_reference_plane_IOtype_v0>(name, *bytes))
      table.planes.push_back(upgraded(older));
    table.converted = true;
  } else {
    table.planes = decode_all<old_reference_plane_type>(name, *bytes);
  }
  return table;
}

}  // namespace sombrelk
