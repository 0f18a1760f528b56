/*
 * Turns trees of requirement sets into bytes and back, in one form for the file and another for
 * the payload that programs share. Both forms are walked recursively, a set before its sub-sets,
 * and the counts in each set are checked before they steer a loop. Reading the file form also
 * brings older values up to date, while the payload form hands values over as they are. The reader
 * and writer of a form must keep to the same order of parts.
 */
#include "shipdata/requirements/detail/requirement_trees.hpp"

#include <cmath>

#include "compat/records/serializer.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

using requirement_set = stabiliteitseisverzameling_type;

/// Older files hold 0 where a power was never given.
constexpr float unset_power_limit = 0.00001f;

/// In a set for the loss of a crane load, this parameter of this kind of criterion must depend on this function.
constexpr stabiliteitseis_type crane_load_criterion{12};
constexpr std::int32_t crane_load_parameter = 3;
// Version 2 had only the functions 0 to 26, so a converted set cannot hold this one until
// `unpack_tree` reads it back from the new file.
constexpr real_functie_type crane_load_function{27};

void check(const vrmfile_stabeis_type& list) {
  expect_count("aantal_stabiliteitseisverzamelingen", list.aantal_stabiliteitseisverzamelingen, max_requirement_sets);
}

// The top set has depth 1. The number of trims has no upper limit here, but a negative one fails.
void check(const requirement_set& set, int depth) {
  expect_count("The depth of a requirement set", depth, max_requirement_depth);
  expect_count("aantal_subeisen", set.aantal_subeisen, max_requirement_subsets);
  expect_count("extern_maxkg_aantal_trimmen", set.extern_maxkg_aantal_trimmen);
  expect_members(set);
}

/// Gives `list` its `count` elements. They are made as they are read, so a false count takes no memory.
template <class Element>
void read_elements(dynamic_array<Element>& list, std::int32_t count, auto read) {
  list.clear();
  for (int index = 1; index <= count; ++index) {
    list.append({});
    read(list[index]);
  }
}

// `check` does not reach the counts inside the trims, so each is tested here before its draughts
// are read. A trim's draughts directly follow it: two trims with two and one draughts are stored
// as trim, draught, draught, trim, draught.
void read_trims(requirement_set& set, auto read) {
  read_elements(set.extern_maxkg_per_trim, set.extern_maxkg_aantal_trimmen, [&](extern_maxkg_per_trim_type& trim) {
    read(trim);
    expect_count("aantal_diepgangen", trim.aantal_diepgangen);
    read_elements(trim.diepgangen, trim.aantal_diepgangen, read);
  });
}

void write_trims(const requirement_set& set, auto write) {
  for (const auto& trim : set.trims()) {
    write(trim);
    for (const auto& draught : trim.draughts()) write(draught);
  }
}

void update_crane_load_parameters(requirement_set& set) {
  // The comparison is with exactly 1, so a set that is valid for further kinds of calculation as
  // well, such as 3, is left alone.
  if (!set.eisverzameling_voor_loss_of_crane_load || set.geldig_voor_berekeningssoort != 1) return;
  for (auto& subset : set.subeisen) {
    if (subset.stabiliteitseis != crane_load_criterion) continue;
    auto& parameter = subset.parameters[crane_load_parameter];
    const std::array modifiers{parameter.modifier1, parameter.modifier2, parameter.modifier3, parameter.modifier4};
    // One modifier with the function is enough to leave the parameter as it is, which also makes a
    // second pass harmless. Otherwise the constant and the function of the first modifier are
    // overwritten, and the other three modifiers stay.
    if (std::ranges::count(modifiers, crane_load_function, &real_functie_record_type::functie) > 0) continue;
    parameter.constante = 1;
    parameter.modifier1.functie = crane_load_function;
  }
}

void update_cosine_power(windarm_functie_type& function, float& power) {
  using enum windarm_functie_type;
  // The fixed powers become the general one: `cosine_squared` with a stored power of 0 ends as
  // `cosine_power` with 2. Any other function with power 0 gets 1, and one with 2.5 keeps it.
  if (function == cosine_squared || function == cosine_cubed) {
    power = function == cosine_squared ? 2 : 3;
    function = cosine_power;
  }
  if (std::abs(power) < unset_power_limit) power = 1;
}

void unpack_tree(ByteSlice& bytes, requirement_set& set, int depth) {
  decodeValue(set, bytes);
  check(set, depth);
  // In memory a set bears the current version, whatever its record said.
  set.signature = file_signature;
  set.versienr = requirement_file_version;
  read_trims(set, [&](auto& record) { decodeValue(record, bytes); });
  read_elements(set.subeisen, set.aantal_subeisen, [&](auto& subset) { unpack_tree(bytes, subset, depth + 1); });

  // This changes the sub-sets, so it has to wait until they have been read.
  update_crane_load_parameters(set);
  update_cosine_power(set.hellende_windarm, set.macht_van_cosinus_windarm);
  update_cosine_power(set.met_extern_moment, set.macht_van_cosinus_extern_moment);
  update_cosine_power(set.met_draaicirkel_functie, set.macht_van_cosinus_draaicirkel);
}

void pack_tree(const requirement_set& set, ByteSink& sink, int depth) {
  check(set, depth);
  // The first set tells the version of the whole file, so these two words are never taken from memory.
  const auto heading = encoded(file_signature) + encoded(requirement_file_version);
  // The heading replaces just as many bytes, so the record keeps its length. This relies on the
  // signature and the version being the first two fields stored.
  sink.append(encoded(set).replace(0, heading.size(), heading));
  write_trims(set, [&](const auto& record) { encodeValue(record, sink); });
  for (const auto& subset : set.subsets()) pack_tree(subset, sink, depth + 1);
}

void deserialize_tree(serialized_input& input, requirement_set& set, int depth) {
  input.deserialize_record_part(set);
  check(set, depth);
  // Here the sub-sets come before the trims, the reverse of the file form, to match
  // `serialize_tree`.
  read_elements(set.subeisen, set.aantal_subeisen, [&](auto& subset) { deserialize_tree(input, subset, depth + 1); });
  read_trims(set, [&](auto& record) { input.deserialize_record_part(record); });
}

void serialize_tree(const requirement_set& set, std::string& payload, int depth) {
  check(set, depth);
  payload += serialize_record(set);
  for (const auto& subset : set.subsets()) serialize_tree(subset, payload, depth + 1);
  write_trims(set, [&](const auto& record) { payload += serialize_record(record); });
}

}  // namespace

void read_requirement_set(ByteSlice& bytes, stabiliteitseisverzameling_type& set) { unpack_tree(bytes, set, 1); }

void write_requirement_set(const stabiliteitseisverzameling_type& set, ByteSink& sink) { pack_tree(set, sink, 1); }

// The file holds no count of its top sets; `read_file` goes on until the bytes run out. An empty
// list therefore gives no bytes.
std::string packed_requirement_sets(const vrmfile_stabeis_type& list) {
  check(list);
  ByteSink sink;
  for (const auto& set : list.sets()) write_requirement_set(set, sink);
  return std::move(sink).contents();
}

std::string requirement_sets_payload(const vrmfile_stabeis_type& list) {
  check(list);
  auto payload = serialize_record(list);
  for (const auto& set : list.sets()) serialize_tree(set, payload, 1);
  return payload;
}

vrmfile_stabeis_type requirement_sets_from_payload(std::string_view payload) {
  serialized_input input(payload);
  vrmfile_stabeis_type list;
  input.deserialize_record_part(list);
  check(list);
  read_elements(list.stabiliteitseisverzamelingen, list.aantal_stabiliteitseisverzamelingen,
                [&](auto& set) { deserialize_tree(input, set, 1); });
  return list;
}

}  // namespace sombrelk
