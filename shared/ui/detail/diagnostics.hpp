#pragma once

// The framework's diagnostics for developers, one switch for all of them. GUI thread only.

namespace sombrelk {

/// Whether the diagnostics are on: for developers (`is_developer_user`) until set otherwise. Column headers of the
/// table screens then show their tooltips.
bool Y_diagnostics_setting();
void Y_set_diagnostics_setting(bool on);

}  // namespace sombrelk
