#pragma once

// Programs that work on the same file share its latest data in memory: one publishes, the others read it back.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace sombrelk {

/// One process's hold on the registry of one file. It starts detached, detaches when it is destroyed, and is used by
/// one thread.
struct ruvoipc_shared_block_type {
  ruvoipc_shared_block_type();
  ruvoipc_shared_block_type(ruvoipc_shared_block_type&&) noexcept;
  ruvoipc_shared_block_type& operator=(ruvoipc_shared_block_type&&) noexcept;
  ~ruvoipc_shared_block_type();

  struct attachment;
  std::unique_ptr<attachment> attached;
};

/// Turns sharing on or off for the whole process. It starts off, and then the operations below do nothing.
void ruvoipc_set_sharing(bool on);

/// Sharing is on and `block` is attached.
bool ruvoipc_enabled(const ruvoipc_shared_block_type& block);

struct ruvoipc_attach_result {
  bool registered = false;  ///< this process is on the list, which has room for 20
  bool created = true;      ///< no registry was there before, so the caller must read the file itself
};

/// Attaches to the registry of the file at `path`, in which a leading "&" stands for the current project, and enters
/// this process with `value`. Attaching again to the same file only renews the value.
ruvoipc_attach_result ruvoipc_attach(ruvoipc_shared_block_type& block, std::string_view path, std::int32_t value);

/// Takes this process off the list and lets go of the registry.
void ruvoipc_detach(ruvoipc_shared_block_type& block);

/// Keeps the other processes out, say while the file is read. The lock is not counted: `ruvoipc_unlock` releases it,
/// and so does the end of any other operation on `block`.
void ruvoipc_lock(ruvoipc_shared_block_type& block);
void ruvoipc_unlock(ruvoipc_shared_block_type& block);

/// Publishes a new version of `size` bytes, which `writer` fills in under the lock.
/// Throws `recoverable_error` when the system has no room for them.
void ruvoipc_publish(ruvoipc_shared_block_type& block, std::size_t size,
                     const std::function<void(std::span<char>)>& writer);

/// Hands the published bytes to `reader`, under the lock, if they are newer than what `block` last read or published,
/// and tells whether it did. When `reader` throws, the lock is released and the version does not count as read.
bool ruvoipc_read_if_changed(ruvoipc_shared_block_type& block, const std::function<void(std::string_view)>& reader);

/// Takes the processes that have ended off the list and counts the rest, this one included; 0 when not enabled.
std::int32_t ruvoipc_count_live_processes(ruvoipc_shared_block_type& block);

void ruvoipc_set_own_flag(ruvoipc_shared_block_type& block, bool flag);

/// How the values of the other processes that have their flag set relate to the value of this one.
struct ruvoipc_comparison {
  bool same = false;
  bool other_higher = false;
  bool other_lower = false;

  bool operator==(const ruvoipc_comparison&) const = default;
};

ruvoipc_comparison ruvoipc_compare_with_others(ruvoipc_shared_block_type& block);

}  // namespace sombrelk
