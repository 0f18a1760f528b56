/*
 * Finds the intermediate stages that belong to a damage case, given as a key of compartments, in a
 * project's tss file. A request first converts the file if the project differs from the last one
 * converted, then reads, reads through the cache, or extracts the matching spec, and finally
 * clears connections to compartments that are gone. Extracting removes the spec from the file, and
 * makes a new one if none matched. The cache holds the specs of one project at a time, and is
 * emptied before this code rewrites the file.
 */
#include "stability/damage/older/detail/tss_file.hpp"

#include <algorithm>

#include "base/files/file_formats.hpp"
#include "base/system/console.hpp"
#include "base/system/thread_identity.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "stability/damage/damage_case.hpp"
#include "stability/damage/older/detail/older_files.hpp"

namespace sombrelk {
namespace {

using spec_list = std::vector<tussenstadia_spec_type>;

struct cached_file {
  std::string base_name;
  spec_list specs;
};

// Both are shared by all callers. The cache is tied to one base name, and last_converted_project
// keeps the layout test from being repeated on each request for the same project.
std::optional<cached_file> tussenstadia_cache;
std::optional<std::string> last_converted_project;

/// The spare fields are dropped.
template <class Older>
tussenstadia_atom_type upgraded_atom(const Older& old) {
  return {.compartment_ID = old.compartment_ID,
          .connected_compartment_ID = old.connected_compartment_ID,
          .connected = old.connected,
          .connected_with_sea = old.connected_with_sea,
          .side_flag = old.side_flag,
          .critical_point_length = old.critical_point_length,
          .critical_point_breadth = old.critical_point_breadth,
          .critical_point_height = old.critical_point_height,
          .S_x_F = old.S_x_F,
          .percentage_per_stage = old.percentage_per_stage};
}

/// Of the spare fields only the first two reals are kept.
template <class Older>
tussenstadia_spec_type upgraded(const Older& old) {
  tussenstadia_spec_type spec;
  spec.number_of_compartments = old.number_of_compartments;
  spec.number_of_intermediate_stages = old.number_of_intermediate_stages;
  spec.calculation_kind = old.calculation_kind;
  spec.final_stage_criteria_stages = old.final_stage_criteria_stages;
  spec.maximum_number_of_time_steps = old.maximum_number_of_time_steps;
  spec.time_interval_tenths = old.time_interval_tenths;
  spec.spare_real_1 = old.spare_real_1;
  spec.spare_real_2 = old.spare_real_2;
  // Atoms are counted from 1, and those beyond the number in use keep their defaults.
  for (int atom = 1; atom <= old.number_of_compartments; ++atom) spec.atoms[atom] = upgraded_atom(old.atoms[atom]);
  return spec;
}

template <class Older>
bool has_layout(const std::string& name) {
  // The layout is judged by file size alone. A size that fits both record lengths counts as the
  // current layout: with records of 30 and 40 bytes, a file of 90 would be old but one of 120
  // current.
  const auto fit = file_size_in_records(name, binarySize<Older>, binarySize<tussenstadia_spec_type>);
  return fit.exact_a && !fit.exact_b;
}

spec_list read_any_layout(const std::string& name) {
  if (has_layout<tussenstadia_spec_type_v0>(name)) return read_older_file(name, upgraded<tussenstadia_spec_type_v0>);
  if (has_layout<tussenstadia_spec_type_v1>(name)) return read_older_file(name, upgraded<tussenstadia_spec_type_v1>);
  return read_older_file<tussenstadia_spec_type>(name);
}

spec_list read_specs(const std::string& name) {
  auto specs = read_any_layout(name);
  // Done after the upgrade, so that one check covers all three layouts.
  for (const auto& spec : specs)
    check_stored_count(name, spec.number_of_intermediate_stages, tussenstadia_maximum_stages);
  return specs;
}

// The reference holds until the cache is next loaded or cleared, so take a copy of what must last
// longer.
const spec_list& cached_specs(const std::string& base_name) {
  if (!tussenstadia_cache || tussenstadia_cache->base_name != base_name) tussenstadia_load_cache(base_name);
  return tussenstadia_cache->specs;
}

/// The test for an atom of this compartment of the key.
auto atom_of(const tussenstadia_key& key, const tussenstadia_key::compartment& compartment) {
  // Key and compartment are captured by reference and must outlive the test.
  return [&key, &compartment](const tussenstadia_atom_type& atom) {
    // An atom fits when its side flag is the opposite of the key's. new_spec stores the flag
    // inverted in the same way, so a spec it makes matches the key it was made from. Change both
    // together.
    return atom.compartment_ID == compartment.ID && (!key.use_side_flags || atom.side_flag != compartment.flag);
  };
}

spec_list::const_iterator first_match(const spec_list& specs, const tussenstadia_key& key) {
  return std::ranges::find_if(specs, [&](const auto& spec) { return tussenstadia_spec_matches(key, spec); });
}

std::optional<tussenstadia_spec_type> look_up(const spec_list& specs, const tussenstadia_key& key) {
  const auto match = first_match(specs, key);
  if (match == specs.end()) return std::nullopt;
  return *match;
}

tussenstadia_spec_type new_spec(const tussenstadia_key& key) {
  tussenstadia_spec_type spec;
  spec.maximum_number_of_time_steps = default_maximum_number_of_time_steps;
  spec.time_interval_tenths = default_time_interval_tenths;
  // Every atom gets the defaults, also those beyond the compartments in use.
  for (auto& atom : spec.atoms) {
    atom.S_x_F = default_S_x_F;
    atom.percentage_per_stage.fill(100);
  }
  for (const auto& compartment : key.compartments) {
    // The count goes up before it serves as index, so the first compartment lands in atom 1. There
    // is no check on capacity here: obtain_spec has done that.
    auto& atom = spec.atoms[++spec.number_of_compartments];
    atom.compartment_ID = compartment.ID;
    atom.side_flag = key.use_side_flags && !compartment.flag;
  }
  return spec;
}

bool user_wants_new_spec() {
  return Y_question(
      translate("For this damage case no complex intermediate stages have been defined. Do you wish to do that ?"));
}

std::optional<tussenstadia_spec_type> extract(const std::string& name, const tussenstadia_key& key) {
  // The file is about to change, and a cache kept from before would still offer the extracted
  // spec.
  tussenstadia_clear_cache();
  auto specs = read_specs(name);
  const auto match = first_match(specs, key);
  if (match == specs.end()) return std::nullopt;
  // A copy is needed, because erasing destroys the element that match points to.
  const auto spec = *match;
  specs.erase(match);
  save_older_file(name, specs);
  return spec;
}

std::optional<tussenstadia_spec_type> obtain_spec(const std::string& base_name, const tussenstadia_key& key,
                                                  tussenstadia_access access) {
  const auto name = base_name + tss_extension;
  if (access == tussenstadia_access::read) return look_up(read_specs(name), key);
  if (access == tussenstadia_access::read_cached) return look_up(cached_specs(base_name), key);

  // Checked before the file is touched, as a key with too many compartments would overrun the
  // atoms of a new spec.
  check_stored_count(name, std::ssize(key.compartments), tussenstadia_spec_type::capacity);
  if (auto spec = extract(name, key)) return spec;
  // Declining gives no spec. Other accesses that get this far receive a new one unasked, and it is
  // not written to the file here.
  if (access == tussenstadia_access::extract_or_ask && !user_wants_new_spec()) return std::nullopt;
  return new_spec(key);
}

// Works on the caller's copy, so the file and the cache keep the connection. An atom connected
// with the sea is passed over, since it needs no other compartment.
void drop_lost_connections(tussenstadia_spec_type& spec, const compartment_directory& directory) {
  for (auto& atom : spec.atoms.first(spec.number_of_compartments))
    if (atom.connected && !atom.connected_with_sea && !directory.compartment_GUID(atom.connected_compartment_ID))
      atom.connected = false;
}

}  // namespace

void tussenstadia_convert_file(const std::string& base_name) {
  tussenstadia_clear_cache();
  last_converted_project = base_name;
  const auto name = base_name + tss_extension;
  if (has_layout<tussenstadia_spec_type_v0>(name) || has_layout<tussenstadia_spec_type_v1>(name))
    save_upgraded_file(name, read_specs(name));
}

bool tussenstadia_spec_matches(const tussenstadia_key& key, const tussenstadia_spec_type& spec) {
  // Equal numbers are required because the test below looks one way only: without this, a spec
  // with extra compartments would match too.
  if (spec.number_of_compartments != std::ssize(key.compartments)) return false;
  const auto atoms = spec.atoms.first(spec.number_of_compartments);
  return std::ranges::all_of(
      key.compartments, [&](const auto& compartment) { return std::ranges::any_of(atoms, atom_of(key, compartment)); });
}

std::vector<tussenstadia_atom_type> tussenstadia_paired_atoms(const tussenstadia_key& key,
                                                              const tussenstadia_spec_type& spec) {
  // The match guarantees that each search below finds an atom, since the queue is reordered but
  // never shortened.
  require(tussenstadia_spec_matches(key, spec));
  const auto in_use = spec.atoms.first(spec.number_of_compartments);
  std::vector<tussenstadia_atom_type> queue(in_use.begin(), in_use.end());
  std::vector<tussenstadia_atom_type> paired;
  for (const auto& compartment : key.compartments) {
    // For a key A, A, B and atoms A1, A2, B the queue becomes A2, B, A1 after the first pick, so
    // the second A gets A2 and not A1 again.
    const auto atom = std::ranges::find_if(queue, atom_of(key, compartment));
    paired.push_back(*atom);
    // It goes to the back, to serve again only when its compartment has no other.
    std::rotate(atom, atom + 1, queue.end());
  }
  return paired;
}

std::optional<tussenstadia_spec_type> tussenstadia_read_spec(const std::string& base_name, const tussenstadia_key& key,
                                                             tussenstadia_access access,
                                                             const compartment_directory& directory) {
  // Conversion has to come first, and it also empties the cache, so cached specs are read from the
  // converted file.
  if (last_converted_project != base_name) tussenstadia_convert_file(base_name);
  auto spec = obtain_spec(base_name, key, access);
  if (spec) drop_lost_connections(*spec, directory);
  return spec;
}

void tussenstadia_load_cache(const std::string& base_name) {
  if (!is_main_thread()) console_writeln("The intermediate stages are being loaded outside the main thread.");
  // The specs are read in full before the assignment, so if reading throws, the earlier cache is
  // still there.
  tussenstadia_cache = cached_file{base_name, read_specs(base_name + tss_extension)};
}

void tussenstadia_clear_cache() { tussenstadia_cache.reset(); }

}  // namespace sombrelk
