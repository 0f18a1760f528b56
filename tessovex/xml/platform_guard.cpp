#include "tessovex/xml/platform_guard.hpp"

#include <chrono>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace tessovex {
namespace {

constexpr std::chrono::milliseconds longest_wait{500};

}  // namespace

constinit std::timed_mutex xerces_platform_mutex;

XercesPlatformGuard::XercesPlatformGuard() {
  const std::unique_lock lock(xerces_platform_mutex, longest_wait);
  if (!lock) {
    message_ = u"Xerces initialization not possible";
    return;
  }
  try {
    xercesc::XMLPlatformUtils::Initialize();
    succeeded_ = true;
  } catch (const xercesc::XMLException& error) {
    message_ = error.getMessage();
  }
}

XercesPlatformGuard::~XercesPlatformGuard() {
  if (!succeeded_) return;
  // After a time-out Xerces stays initialised, which does no harm.
  const std::unique_lock lock(xerces_platform_mutex, longest_wait);
  if (lock) xercesc::XMLPlatformUtils::Terminate();
}

}  // namespace tessovex
