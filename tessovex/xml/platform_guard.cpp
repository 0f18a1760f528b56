#include "tessovex/xml/platform_guard.hpp"

#include <chrono>
#include <xercesc/util/PlatformUtils.hpp>

namespace tessovex {
namespace {

constexpr std::chrono::milliseconds longest_wait{500};

std::unique_lock<std::timed_mutex> try_to_lock_platform() {
  // The thread sanitizer does not see a lock that is timed by the steady clock.
  return {xerces_platform_mutex, std::chrono::system_clock::now() + longest_wait};
}

}  // namespace

constinit std::timed_mutex xerces_platform_mutex;

XercesPlatformGuard::XercesPlatformGuard() {
  const auto lock = try_to_lock_platform();
  if (!lock) {
    message_ = u"Xerces initialization not possible";
    return;
  }
  xercesc::XMLPlatformUtils::Initialize();
  succeeded_ = true;
}

XercesPlatformGuard::~XercesPlatformGuard() {
  if (!succeeded_) return;
  // After a time-out Xerces stays initialised, which does no harm.
  const auto lock = try_to_lock_platform();
  if (lock) xercesc::XMLPlatformUtils::Terminate();
}

}  // namespace tessovex
