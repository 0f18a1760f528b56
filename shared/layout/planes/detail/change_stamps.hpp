#pragma once

// The stamps by which the layout model tells fresh derived data from stale. A stamp is a local file time, but one
// that always rises: two changes in one clock tick, or across a clock that goes back, still get stamps in their order.

#include <span>

#include "compat/program/file_time.hpp"

namespace sombrelk {

/// A new stamp, later than every stamp handed out or noted before. Safe from any thread.
FILETIME next_change_stamp();

/// New stamps, each later than the one before it and the first later than every stamp handed out or noted before: what
/// as many calls of `next_change_stamp` in a row give when the clock does not move meanwhile, for the price of one.
void next_change_stamps(std::span<FILETIME> stamps);

/// The local time now, as `now_local_time_stamp` gives it, with the zone's lead on UTC looked up once a second: for
/// the stamps of the subdivision's nodes, which a regeneration sets by the thousand.
FILETIME local_time_now();

/// Makes every later `next_change_stamp` later than `stamp`: for stamps that come from a file.
void note_change_stamp(const FILETIME& stamp);

/// The earliest stamp that counts as set: a definition that carries it is older than anything computed from it.
inline constexpr FILETIME earliest_set_stamp = FILETIME::from_ticks(1);

/// Whether the stamp was ever set. An unset stamp is earlier than any set one.
constexpr bool stamp_is_set(const FILETIME& stamp) { return stamp.ticks() != 0; }

/// Whether `a` is later than `b`.
constexpr bool stamp_is_later(const FILETIME& a, const FILETIME& b) { return a.ticks() > b.ticks(); }

constexpr FILETIME later_stamp(const FILETIME& a, const FILETIME& b) { return stamp_is_later(a, b) ? a : b; }

}  // namespace sombrelk
