#pragma once

// The wave that calculations apply. Each thread refers to one, which need not be its own.

#include "settings/record/wave.hpp"

namespace sombrelk {

/// Changes the wave to which the calling thread refers, and returns what it was. A thread that refers to none first
/// gets its own, with still water, which lasts as long as the thread.
golfgegevens_type set_thread_wave(const golfgegevens_type& wave);

/// The wave of the calling thread; null until it is given one.
golfgegevens_type* thread_wave_reference();

/// Makes the calling thread refer to `wave`, which stays the caller's and may be null. Returns `wave`.
golfgegevens_type* set_thread_wave_reference(golfgegevens_type* wave);

}  // namespace sombrelk
