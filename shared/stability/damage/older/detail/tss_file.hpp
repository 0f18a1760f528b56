#pragma once

// The ".tss" file, in which earlier releases kept the intermediate stages of all damage cases. Its size tells the
// layout. These routines are for the main thread, and throw `recoverable_error` for a file that cannot be read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stability/damage/compartment_directory.hpp"
#include "stability/damage/older/detail/tss_records.hpp"

namespace sombrelk {

inline constexpr char tss_extension[] = ".tss";

/// What the record of a damage case is recognised by.
struct tussenstadia_key {
  struct compartment {
    std::int32_t ID = 0;
    bool flag = true;  ///< its `compartment_flag_1`
  };

  std::vector<compartment> compartments;
  bool use_side_flags = false;  ///< the flags must agree too
};

/// Brings the file of the project `base_name` to the newest layout.
void tussenstadia_convert_file(const std::string& base_name);

/// Whether the record has as many atoms as the key has compartments, and one for each of them, in any order.
bool tussenstadia_spec_matches(const tussenstadia_key& key, const tussenstadia_spec_type& spec);

/// The atom of each of the key's compartments, from a record that matches. A compartment that occurs several times
/// takes its atoms in their order.
std::vector<tussenstadia_atom_type> tussenstadia_paired_atoms(const tussenstadia_key& key,
                                                              const tussenstadia_spec_type& spec);

enum class tussenstadia_access {
  read,
  read_cached,     ///< from memory, where the file is loaded first if it is not there yet
  extract,         ///< the record is taken out of the file, for editing; a case without one gets a new one
  extract_or_ask,  ///< the same, but a new one only if the user wants it
};

/// The first record that matches, without its connections to compartments that no longer exist. A file that has not
/// been converted yet is converted first.
std::optional<tussenstadia_spec_type> tussenstadia_read_spec(const std::string& base_name, const tussenstadia_key& key,
                                                             tussenstadia_access access,
                                                             const compartment_directory& directory);

void tussenstadia_load_cache(const std::string& base_name);
void tussenstadia_clear_cache();

}  // namespace sombrelk
