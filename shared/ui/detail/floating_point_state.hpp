#pragma once

// The floating-point environment (rounding and the exceptions that trap), as it was when the program started, to be
// put back after calls into printer drivers and other outside code that may change it.

namespace sombrelk {

/// Keeps the present environment; the base services call it once at start.
void save_fpu_control_word();
/// Puts the kept environment back; nothing before it was kept.
void restore_fpu_control_word();

}  // namespace sombrelk
