/*
 * Holds the process's list of auxiliary lines and turns such a list into a payload and back. A
 * payload is the list's header, with its count, followed by just the lines in use; both directions
 * check the counts as they go.
 */
#include "shipdata/deck_lines/auxiliary_lines.hpp"

#include "compat/records/serializer.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

void check(const vrmfile_auxlijnen_type& list) {
  expect_count("aantal_auxlijnen", list.aantal_auxlijnen, max_auxiliary_lines);
}

void check(const vrmfile_auxlijn_type& line) {
  // The marker -1 is let through, as it is a legitimate state and not a damaged count.
  if (line.aantal_punten != no_deck_line) expect_count("aantal_punten", line.aantal_punten, max_auxiliary_line_points);
  expect_members(line);
}

}  // namespace

vrmfile_auxlijnen_type& ship_auxiliary_lines() {
  static vrmfile_auxlijnen_type lines;
  return lines;
}

std::string auxiliary_lines_payload(const vrmfile_auxlijnen_type& list) {
  check(list);
  auto payload = serialize_record(list);
  for (const auto& line : list.lines()) {
    check(line);
    payload += serialize_record(line);
  }
  return payload;
}

vrmfile_auxlijnen_type auxiliary_lines_from_payload(std::string_view payload) {
  serialized_input input(payload);
  vrmfile_auxlijnen_type list;
  input.deserialize_record_part(list);
  list.aantal_auxlijnen = std::max(list.aantal_auxlijnen, 0);
  // The count comes from outside and must be checked before it sets the extent of the loop below.
  check(list);
  for (auto& line : list.auxlijnen.first(list.aantal_auxlijnen)) {
    input.deserialize_record_part(line);
    check(line);
  }
  input.expect_end();
  return list;
}

}  // namespace sombrelk
