#pragma once

#include "settings/record/wave.hpp"

namespace sombrelk {

/// The wave of the calling thread, to read or to change. A thread that has none gets its own, with still water.
golfgegevens_type& integ_get_thread_setting();

/// Makes the calling thread use `wave`, which stays the caller's; null gives still water.
void integ_set_thread_setting(golfgegevens_type* wave);

/// Gives the calling thread a wave of its own, a copy of `wave`. It needs no freeing.
void integ_init_thread_with_wave(const golfgegevens_type& wave);

}  // namespace sombrelk
