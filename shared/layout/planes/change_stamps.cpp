#include "layout/planes/detail/change_stamps.hpp"

#include <algorithm>
#include <atomic>

#include "base/time/time_stamps.hpp"

namespace sombrelk {

namespace {

std::atomic<std::uint64_t> last_stamp{0};

}  // namespace

FILETIME next_change_stamp() {
  const std::uint64_t now = now_local_time_stamp().ticks();
  std::uint64_t last = last_stamp.load();
  std::uint64_t next = 0;
  do {
    next = std::max(now, last + 1);
  } while (!last_stamp.compare_exchange_weak(last, next));
  return FILETIME::from_ticks(next);
}

void note_change_stamp(const FILETIME& stamp) {
  std::uint64_t last = last_stamp.load();
  while (stamp.ticks() > last && !last_stamp.compare_exchange_weak(last, stamp.ticks())) {
  }
}

}  // namespace sombrelk
