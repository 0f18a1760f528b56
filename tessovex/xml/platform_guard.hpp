#pragma once

#include <mutex>
#include <string>

namespace tessovex {

/// Xerces counts its initialisations, but not safely from several threads.
extern std::timed_mutex xerces_platform_mutex;

/// Keeps Xerces initialised while it lives. Guards may nest and overlap.
class XercesPlatformGuard {
 public:
  /// Gives up when the mutex is not free within half a second. Passes on what Xerces throws.
  XercesPlatformGuard();
  XercesPlatformGuard(const XercesPlatformGuard&) = delete;
  ~XercesPlatformGuard();

  /// If not, Xerces must not be used, and `message` says why.
  bool succeeded() const { return succeeded_; }
  const std::u16string& message() const { return message_; }

 private:
  bool succeeded_ = false;
  std::u16string message_;
};

}  // namespace tessovex
