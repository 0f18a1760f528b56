/*
 * Holds one hook for the whole process and turns its nonzero answer into errno and a refusal.
 */
#include "platform/files/io_faults.hpp"

#include <atomic>
#include <cerrno>

namespace sombrelk::platform {
namespace {

std::atomic<io_fault_hook> installed_hook{nullptr};

}  // namespace

void set_io_fault_hook(io_fault_hook hook) { installed_hook.store(hook, std::memory_order_release); }

bool io_call_may_proceed(io_call call, std::string_view name) {
  // Read once, so the pointer tested is the one called.
  const io_fault_hook hook = installed_hook.load(std::memory_order_acquire);
  if (hook == nullptr) return true;
  const int error = hook(call, name);
  if (error == 0) return true;
  errno = error;
  return false;
}

}  // namespace sombrelk::platform
