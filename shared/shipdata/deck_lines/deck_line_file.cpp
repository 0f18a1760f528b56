/*
 * Translates between the list of auxiliary lines and the two fixed records of the deck line file,
 * starboard and port. Reading and writing go through the shared-list functions, which get this
 * file's functions by way of `deck_lines_format`. On reading, the records are checked and then
 * laid over the deck lines already in the list; on writing, one record per side is drawn from it.
 */
#include "shipdata/deck_lines/detail/deck_line_file.hpp"

#include <array>

#include "base/project/project_name.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

bool is_deck_line(const vrmfile_auxlijn_type& line, zijde_type side) {
  return line.lijnsoort == vrmfile_auxlijnsoort::deck_line && line.zijde == side;
}

// Goes through the whole list without stopping at a match, so a later deck line of the same side
// replaces an earlier one. Without a match the record keeps its default count, `no_deck_line`.
vrmfile_deckline_IOtype points_of_side(const vrmfile_auxlijnen_type& list, zijde_type side) {
  vrmfile_deckline_IOtype record;
  for (const auto& line : list.lines()) {
    if (!is_deck_line(line, side)) continue;
    // Assigns a whole new record, so no points of an earlier, longer line remain behind the new
    // ones.
    record = {.aantal_punten = static_cast<std::int16_t>(line.aantal_punten)};
    std::ranges::transform(line.points(), record.punten.begin(), [](const vrmfile_punt_type& point) {
      const auto& [x, y, z, w] = point.punt;
      return stored_deck_point{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    });
  }
  return record;
}

void take_points(const vrmfile_deckline_IOtype& record, vrmfile_auxlijn_type& line) {
  line.aantal_punten = record.aantal_punten;
  // A count of -1 or 0 copies no points, yet the line does take over that count.
  for (int i = 1; i <= record.aantal_punten; ++i) {
    const auto& [x, y, z] = record.punten[i];
    // The file has no fourth component, so the one already in the line is kept.
    line.punten[i].punt = {x, y, z, line.punten[i].punt.w};
  }
}

void set_side(vrmfile_auxlijnen_type& list, zijde_type side, const vrmfile_deckline_IOtype& record) {
  bool found = false;
  for (auto& line : list.auxlijnen.first(list.aantal_auxlijnen)) {
    if (!is_deck_line(line, side)) continue;
    take_points(record, line);
    found = true;
  }
  // Reached as well when the record says `no_deck_line`; the side then gets a line with that
  // count.
  if (!found) add_deck_line(list, side, record);
}

bool read_file(vrmfile_auxlijnen_type& list, const shared_list_state& state) {
  auto records = load_records<vrmfile_deckline_IOtype>(state.file_name, 2);
  // A file without records is read as a deck line of 0 points on both sides, which also guarantees
  // that `front` and `back` below have something to refer to.
  if (records.empty()) records.push_back({.aantal_punten = 0});
  for (const auto& record : records)
    if (record.aantal_punten != no_deck_line)
      expect_count("aantal_punten", record.aantal_punten, max_auxiliary_line_points);
  // With a single record, `front` and `back` are the same one, and both sides get its points.
  points_to_deck_lines(list, {records.front(), records.back()});
  return true;
}

bool write_file(const vrmfile_auxlijnen_type& list, const shared_list_state& state) {
  const auto [starboard, port] = deck_lines_to_points(list);
  // Starboard has to come first, since reading takes the first record for that side.
  save_records(state.file_name, std::array{starboard, port});
  return true;
}

constexpr shared_list_format<vrmfile_auxlijnen_type> deck_lines_format{
    .suffix = ".dkl",
    .change_code = deck_lines_changed_code,
    .count = &vrmfile_auxlijnen_type::aantal_auxlijnen,
    .to_payload = auxiliary_lines_payload,
    .from_payload = auxiliary_lines_from_payload,
    .read_file = read_file,
    .write_file = write_file,
};

}  // namespace

deck_line_points deck_lines_to_points(const vrmfile_auxlijnen_type& list) {
  deck_line_points points{points_of_side(list, zijde_type::sb_only), points_of_side(list, zijde_type::ps_only)};
  // Compares with the marker -1, so a side with 0 points counts as given and is not filled in. If
  // starboard has 12 points and port has -1, port becomes a copy with 12. If both have -1, both
  // stay so.
  if (points.port.aantal_punten == no_deck_line) points.port = points.starboard;
  if (points.starboard.aantal_punten == no_deck_line) points.starboard = points.port;
  return points;
}

void points_to_deck_lines(vrmfile_auxlijnen_type& list, const deck_line_points& points) {
  set_side(list, zijde_type::sb_only, points.starboard);
  set_side(list, zijde_type::ps_only, points.port);
}

void add_deck_line(vrmfile_auxlijnen_type& list, zijde_type side, const vrmfile_deckline_IOtype& points) {
  if (list.aantal_auxlijnen >= max_auxiliary_lines) return;
  // Places count from 1, so the count is raised before it serves as the index.
  auto& line = list.auxlijnen[++list.aantal_auxlijnen];
  line.zijde = side;
  line.lijnsoort = vrmfile_auxlijnsoort::deck_line;
  take_points(points, line);
}

bool read_deckline_file(std::string_view project, std::int32_t value, shared_list_state& state,
                        vrmfile_auxlijnen_type& list) {
  return shared_list_read(deck_lines_format, project, value, state, list);
}

shared_list_state& deck_line_state() {
  static shared_list_state state;
  return state;
}

shared_list_state& get_deck_lines(vrmfile_auxlijnen_type& list, std::int32_t value) {
  read_deckline_file(project_name(), value, deck_line_state(), list);
  return deck_line_state();
}

bool write_deckline_file(const vrmfile_auxlijnen_type& list, shared_list_state& state, list_destination destination) {
  return shared_list_write(deck_lines_format, list, state, destination);
}

}  // namespace sombrelk
