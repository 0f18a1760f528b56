#pragma once

// Who runs this code, and where.

#include <cstdint>
#include <string>

namespace sombrelk::platform {

/// The system's number for the calling thread.
std::uint32_t thread_id();

/// True on the thread with which the process began.
bool on_first_thread();

/// Both are empty when the system does not tell.
std::string host_name();
std::string login_name();

bool debugger_is_attached();

}  // namespace sombrelk::platform
