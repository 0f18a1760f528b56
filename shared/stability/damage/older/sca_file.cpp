/*
 * Reads the project's sca file in any of four record layouts and returns the records in the
 * newest, sca_record_v102. The first byte of the file picks the layout, and upgraded() carries the
 * older records over field by field. Upgrading is that same read followed by a save, done for a
 * first byte below 102.
 */
#include "stability/damage/older/detail/sca_file.hpp"

#include "base/project/project_name.hpp"
#include "stability/damage/older/detail/older_files.hpp"

namespace sombrelk {
namespace {

std::string sca_name() { return project_name() + sca_extension; }

/// What is not named here is dropped.
template <class Older>
sca_record_v102 upgraded(const Older& old) {
  sca_record_v102 record;
  record.name = old.name;
  record.Loading_use = old.Loading_use;
  record.number_of_compartments = old.number_of_compartments;
  copy_in_use(old.compartment_numbers, old.number_of_compartments, record.compartment_numbers);
  // For sca_record_v0 this block is not compiled, so that type need not have these fields and the
  // new record keeps its own defaults.
  if constexpr (!std::is_same_v<Older, sca_record_v0>) {
    record.sca_real_1 = old.sca_real_1;
    record.sca_real_2 = old.sca_real_2;
    record.more_compartment_damage = old.more_compartment_damage;
    record.sca_flag_b = old.sca_flag_b;
    record.sca_flag_c = old.sca_flag_c;
    record.sca_flag_d = old.sca_flag_d;
    record.sca_flag_e = old.sca_flag_e;
  }
  return record;
}

}  // namespace

void upgrade_sca_file() {
  if (first_byte_of_file(sca_name()) < 102) save_upgraded_file(sca_name(), read_sca_file());
}

std::vector<sca_record_v102> read_sca_file() {
  const auto name = sca_name();
  const int version = first_byte_of_file(name);
  if (version < 100) return read_older_file(name, upgraded<sca_record_v0>);
  if (version == 100) return read_older_file(name, upgraded<sca_record_v100>);
  if (version == 101) return read_older_file(name, upgraded<sca_record_v101>);
  return read_older_file<sca_record_v102>(name);
}

}  // namespace sombrelk
