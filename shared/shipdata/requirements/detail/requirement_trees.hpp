#pragma once

// Trees of requirement sets as bytes. In a file a set is followed by its table of maximum KG and then by its sub-sets;
// in the payload that running programs exchange the sub-sets come first. Reading or writing a tree with a count, an
// enumeration or a depth out of range is a recoverable error.

#include <string>
#include <string_view>

#include "compat/records/bytes.hpp"
#include "shipdata/requirements/detail/requirement_sets.hpp"

namespace sombrelk {

/// Reads the next tree of a file into a new `set`, and brings what older programs wrote up to date.
void read_requirement_set(ByteSlice& bytes, stabiliteitseisverzameling_type& set);
void write_requirement_set(const stabiliteitseisverzameling_type& set, ByteSink& sink);

/// All that the file of `list` holds.
std::string packed_requirement_sets(const vrmfile_stabeis_type& list);

/// A surplus behind a payload is ignored.
std::string requirement_sets_payload(const vrmfile_stabeis_type& list);
vrmfile_stabeis_type requirement_sets_from_payload(std::string_view payload);

}  // namespace sombrelk
