#pragma once

// One flag, set from program start until the window system has started, that the user sets again by asking to stop
// the calculation. Long calculations read it to end early; printing clears it.

namespace sombrelk {

/// True until the window system has started, and again once the user has confirmed that the calculation must stop.
bool Y_windows_not_started();

/// Clears the flag: the window system's start and the print procedure do this.
void Y_set_windows_started();

/// Sets the flag to the user's answer to the question whether the calculation must stop.
void Y_set_stop_calculation(bool stop);

}  // namespace sombrelk
