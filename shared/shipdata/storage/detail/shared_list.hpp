#pragma once

// Every program that has a ship open holds its own copy of each list of ship data. The copies are kept equal through
// a shared block that is named after the list's file. Within a process a list belongs to one thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/files/file_operations.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "comm/shared_memory/registry.hpp"

namespace sombrelk {

/// What ties a list to its ship, from the first read until `release_vrmfile_data`.
struct shared_list_state {
  std::string file_name;  ///< absolute; empty before the first read
  ruvoipc_shared_block_type block;
  bool has_filled_list = false;  ///< until then the list may still bear the time of another ship's file
};

/// Lets go of the ship, so that the next read may be of another.
void release_vrmfile_data(shared_list_state& state);

enum class list_destination { shared_block, block_and_file };

/// How one kind of list is shared and stored. A `List` has a time stamp `creatietijd`.
template <class List>
struct shared_list_format {
  std::string_view suffix;
  std::string_view older_suffix;  ///< of a file that `read_file` takes when there is no current one; may be empty
  int change_code;                ///< under which a change is broadcast
  std::int32_t List::*count;
  /// Neither lets a count or an enumeration out of range pass.
  std::string (*to_payload)(const List&);
  List (*from_payload)(std::string_view);
  /// Both either raise a recoverable error on failure, or tell the user and answer false. The reader gets an emptied
  /// copy of the list that bears the time of the file.
  bool (*read_file)(List&, const shared_list_state&);
  bool (*write_file)(const List&, const shared_list_state&);
};

/// The name of the state's file with another suffix.
std::string sibling_file_name(const shared_list_state& state, std::string_view suffix);

namespace shared_list_detail {

/// Names the file if that is still to be done, and tells whether no other program was there before.
bool attach(shared_list_state& state, std::string_view project, std::string_view suffix, std::int32_t value);

/// When the state's file was written, or else the older one; nothing without either.
std::optional<FILETIME> time_of_file(const shared_list_state& state, std::string_view older_suffix);

void publish(shared_list_state& state, std::string_view payload);

/// Keeps the other programs out of a block until it goes, or until something is published.
class block_lock {
 public:
  explicit block_lock(ruvoipc_shared_block_type& block) : block_(block) { ruvoipc_lock(block_); }
  block_lock(const block_lock&) = delete;
  ~block_lock() { ruvoipc_unlock(block_); }

 private:
  ruvoipc_shared_block_type& block_;
};

}  // namespace shared_list_detail

template <class List>
void shared_list_publish(const shared_list_format<List>& format, const List& list, shared_list_state& state) {
  shared_list_detail::publish(state, format.to_payload(list));
}

/// Takes the list from the block if another program has published it, and then from the file if that is newer or
/// nobody has read it yet. Tells whether the list was filled. A source that is damaged changes nothing.
/// In `project` a leading '&' stands for the current project's folder; `value` is entered in the block's registry.
template <class List>
bool shared_list_read(const shared_list_format<List>& format, std::string_view project, std::int32_t value,
                      shared_list_state& state, List& list) {
  const bool is_alone = shared_list_detail::attach(state, project, format.suffix, value);
  const auto take = [&](std::string_view payload) { list = format.from_payload(payload); };
  const bool taken = !is_alone && ruvoipc_read_if_changed(state.block, take);
  state.has_filled_list |= taken;

  const bool time_counts = state.has_filled_list && !is_alone;
  const auto written = shared_list_detail::time_of_file(state, format.older_suffix);
  if (!written || (time_counts && compare_time_stamps(*written, list.creatietijd) <= 0)) return taken;

  const shared_list_detail::block_lock lock(state.block);
  List fresh = list;
  fresh.*format.count = 0;
  fresh.creatietijd = *written;
  if (!format.read_file(fresh, state)) return taken;
  list = std::move(fresh);
  state.has_filled_list = true;
  shared_list_publish(format, list, state);
  return true;
}

/// Publishes the list, tells the other programs, and if asked replaces the file, or removes it for an empty list.
/// False when the user has been told that this failed. The list must have been read before.
template <class List>
bool shared_list_write(const shared_list_format<List>& format, const List& list, shared_list_state& state,
                       list_destination destination) {
  require(!state.file_name.empty(), "A shared list is read before it is written");
  shared_list_publish(format, list, state);
  Y_broadcast(format.change_code);
  if (destination == list_destination::shared_block) return true;
  return list.*format.count == 0 ? remove_file(state.file_name) : format.write_file(list, state);
}

}  // namespace sombrelk
