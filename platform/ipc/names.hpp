#pragma once

// Where the programs of one user find each other. Programs meet when they have the same XDG_RUNTIME_DIR, or none.

#include <optional>
#include <string>
#include <string_view>

namespace sombrelk::platform {

/// The POSIX name of the shared memory that the programs call `name`, which may be any text of any length.
std::string shared_memory_name(std::string_view name);

/// The socket file of the pipe `name`, in a folder that is made for this user alone. Nothing, with the reason in
/// errno, when that folder cannot be made or others can enter it.
std::optional<std::string> pipe_socket_file(std::string_view name);

}  // namespace sombrelk::platform
