/*
 * Reads the current project's probabilistic-damage files. Older ".pd2" records are converted in
 * memory as they are read, so callers get the newest layout even when the upgraded file could not
 * be saved. Upgrading writes back what that same reading returns.
 */
#include "stability/damage/older/detail/probabilistic_files.hpp"

#include "base/project/project_name.hpp"
#include "stability/damage/older/detail/older_files.hpp"

namespace sombrelk {
namespace {

std::string pd2_name() { return project_name() + pd2_extension; }

/// The keys, the three numbered ordinals and the tail are dropped.
template <class Older>
pd2_record_v4 upgraded(const Older& old) {
  // `version` is not copied: it stays 4, which later reads go by.
  pd2_record_v4 record;
  record.name = old.name;
  record.Zarpint_use = old.Zarpint_use;
  record.number_of_compartments = old.number_of_compartments;
  // The count was checked on reading, and no older layout has room for more than 200.
  copy_in_use(old.compartments, old.number_of_compartments, record.compartments);
  record.settings = old.settings;
  record.values = old.values;
  record.values.pd_ordinal_1 = record.values.pd_ordinal_2 = record.values.pd_ordinal_3 = 0;
  return record;
}

}  // namespace

void upgrade_pd2_file() {
  const int version = first_byte_of_file(pd2_name());
  // A missing or empty file gives 255 and is left alone.
  if (version >= 1 && version <= 3) save_upgraded_file(pd2_name(), read_pd2_file());
}

std::vector<pd2_record_v4> read_pd2_file() {
  const auto name = pd2_name();
  switch (first_byte_of_file(name)) {
    case 1:
      return read_older_file(name, upgraded<pd2_record_v1>);
    case 2:
      return read_older_file(name, upgraded<pd2_record_v2>);
    case 3:
      return read_older_file(name, upgraded<pd2_record_v3>);
    default:
      return read_older_file<pd2_record_v4>(name);
  }
}

std::vector<pd3_record> read_pd3_file() {
  const auto name = project_name() + pd3_extension;
  std::int32_t version = 0;
  // The first test fills in `version`, so it must come before the comparison.
  if (!has_file_signature(name, version) || version < pd3_record::first_known_version) return {};
  return read_older_file<pd3_record>(name);
}

}  // namespace sombrelk
