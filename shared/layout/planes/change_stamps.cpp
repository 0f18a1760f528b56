#include "layout/planes/detail/change_stamps.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/time/time_stamps.hpp"
#include "platform/this_process.hpp"

namespace sombrelk {

namespace {

std::atomic<std::uint64_t> last_stamp{0};

/// The local clock's lead on UTC, as last looked up in this UTC second under this setting of the zone: the zone's rules
/// change only between seconds, and a look-up reads the zone's files. The setting is read on every stamp, so that a
/// change of the zone is seen at once, but through a watch of the environment, which costs far less than a search of
/// it.
struct zone_lead {
  std::uint64_t second = UINT64_MAX;
  std::string zone;
  std::uint64_t lead = 0;
  platform::environment_watch setting{"TZ"};
};
thread_local zone_lead last_lead;

constexpr std::uint64_t ticks_per_second = 10'000'000;

std::uint64_t local_ticks_now() {
  const FILETIME utc = now_utc_time_stamp();
  const std::uint64_t second = utc.ticks() / ticks_per_second;
  const char* setting = last_lead.setting.value();
  const std::string_view zone = setting ? setting : "";
  if (second != last_lead.second || zone != last_lead.zone) {
    last_lead.lead = utc_to_local_time_stamp(utc).ticks() - utc.ticks();
    last_lead.second = second;
    last_lead.zone = zone;
  }
  return utc.ticks() + last_lead.lead;
}

}  // namespace

FILETIME local_time_now() { return FILETIME::from_ticks(local_ticks_now()); }

FILETIME next_change_stamp() {
  const std::uint64_t now = local_ticks_now();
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
