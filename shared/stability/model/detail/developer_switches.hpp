#pragma once

#include <atomic>

// Preparing a model sets these from the external variables, for a developer on the main thread only.

namespace sombrelk {

/// "valleydump": the search for the weakest axis writes what it saw to files.
inline std::atomic<bool> weakest_axis_dump_switch = false;

/// "test_compartiment_vervult": contents and floating position are brought to each other once, and not until they
/// agree.
inline std::atomic<bool> single_contents_pass_switch = false;

}  // namespace sombrelk
