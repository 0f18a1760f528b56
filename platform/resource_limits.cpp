/*
 * Raises the soft limit on open descriptors to the hard one; if that is refused, the old soft
 * limit stands and is returned.
 */
#include "platform/resource_limits.hpp"

#include <sys/resource.h>

namespace sombrelk::platform {

std::size_t raise_descriptor_limit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  const rlimit raised{limit.rlim_max, limit.rlim_max};
  return setrlimit(RLIMIT_NOFILE, &raised) == 0 ? raised.rlim_cur : limit.rlim_cur;
}

}  // namespace sombrelk::platform
