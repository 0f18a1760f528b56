/*
 * Ties a shared_list_state to one file name and one block: attach settles the name, the time
 * lookup and sibling names are derived from it, and publish fills the block.
 */
#include "shipdata/storage/detail/shared_list.hpp"

#include <algorithm>

#include "base/files/file_names.hpp"
#include "base/text/path_text.hpp"

namespace sombrelk {

void release_vrmfile_data(shared_list_state& state) { state = {}; }

// Cuts at the last dot, so "ship.wd3" with ".wd1" gives "ship.wd1"; a name without a dot gets the
// suffix added.
std::string sibling_file_name(const shared_list_state& state, std::string_view suffix) {
  return state.file_name.substr(0, state.file_name.rfind('.')).append(suffix);
}

namespace shared_list_detail {

// The name is settled once: while the state holds one, another project or suffix has no effect on
// it.
bool attach(shared_list_state& state, std::string_view project, std::string_view suffix, std::int32_t value) {
  if (state.file_name.empty()) state.file_name = full_path_name(expand_file_name(project).append(suffix));
  return ruvoipc_attach(state.block, state.file_name, value).created;
}

std::optional<FILETIME> time_of_file(const shared_list_state& state, std::string_view older_suffix) {
  const auto written = get_file_time(state.file_name);
  return written || older_suffix.empty() ? written : get_file_time(sibling_file_name(state, older_suffix));
}

void publish(shared_list_state& state, std::string_view payload) {
  ruvoipc_publish(state.block, payload.size(), [&](std::span<char> room) { std::ranges::copy(payload, room.begin()); });
}

}  // namespace shared_list_detail
}  // namespace sombrelk
