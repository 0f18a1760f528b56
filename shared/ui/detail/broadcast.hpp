#pragma once

// Notices between the family's running programs that shared data has changed. A notice carries two numbers; the
// second is the code of what changed (20 openings, 21 deck lines, 40 settings, ...). Every windowed program has one
// socket for them, so a program also hears its own. Codes that no window handles are kept, up to 50 distinct ones,
// until a module polls for them.

#include <cstdint>

namespace sombrelk {

class window_backend;

inline constexpr int maximum_remembered_codes = 50;

/// Starts taking part: opens this program's socket and listens on it through `backend`. False when the socket cannot
/// be had; the program then neither sends nor hears notices.
bool start_broadcasts(window_backend& backend);
void stop_broadcasts();

/// Sends (a, b) to every program that takes part, this one included; nothing before `start_broadcasts`.
void Y_broadcast_message(std::int32_t a, std::int32_t b);

/// Delivers the notices that have arrived: each goes to the frame windows as event 41 and is kept when none of them
/// handles it. The backend calls it when the socket is readable.
void Y_receive_broadcasts();

void Y_remember_broadcast_code(std::int32_t code);
void Y_drop_broadcast_code(std::int32_t code);
/// Whether `code` has arrived; with `consume`, the arrival is forgotten.
bool Y_broadcast_code_kept(std::int32_t code, bool consume);

}  // namespace sombrelk
