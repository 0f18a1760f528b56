#pragma once

#include <mutex>

#include "base/threads/processors.hpp"

namespace sombrelk {

/// A lock that its holder may enter again. Hold it with `std::lock_guard`. A record that has one stays copyable: the
/// copy gets a lock of its own.
class critical_section_type {
 public:
  critical_section_type() = default;
  critical_section_type(const critical_section_type&) {}
  critical_section_type& operator=(const critical_section_type&) { return *this; }

  void lock() { section_.lock(); }
  bool try_lock() { return section_.try_lock(); }
  void unlock() { section_.unlock(); }

 private:
  std::recursive_mutex section_;
};

/// The lock that modules share for short regions.
inline critical_section_type general_critical_section;

/// Holds `section` only if a parallel run is going on, for data that nothing but the workers of one run share.
[[nodiscard]] inline std::unique_lock<critical_section_type> lock_when_parallel(critical_section_type& section) {
  return parallel_run_active() ? std::unique_lock(section) : std::unique_lock(section, std::defer_lock);
}

}  // namespace sombrelk
