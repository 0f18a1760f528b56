#include "base/program/stop_flag.hpp"

#include <atomic>

namespace sombrelk {
namespace {

/// Read by the threads of a calculation while the user-interface thread sets it.
std::atomic<bool> not_started = true;

}  // namespace

bool Y_windows_not_started() { return not_started.load(); }

void Y_set_windows_started() { not_started = false; }

void Y_set_stop_calculation(bool stop) { not_started = stop; }

}  // namespace sombrelk
