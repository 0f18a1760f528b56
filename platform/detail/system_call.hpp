#pragma once

#include <cerrno>
#include <string>
#include <system_error>

namespace sombrelk::platform {

/// What errno holds.
inline std::error_code last_error() { return {errno, std::generic_category()}; }

[[noreturn]] inline void throw_system_error(int error, const std::string& subject) {
  throw std::system_error(error, std::generic_category(), subject);
}

/// Makes a call that answers -1 on failure, and makes it again for as long as a signal breaks it off.
template <class Call>
auto uninterrupted(Call call) {
  while (true)
    if (const auto result = call(); result != -1 || errno != EINTR) return result;
}

/// After a failed call on a descriptor that does not block: it only came at a bad moment.
inline bool worth_retrying() { return errno == EINTR || errno == EAGAIN; }

}  // namespace sombrelk::platform
