#pragma once

#include <cstdint>
#include <string>

namespace sombrelk {

/// The generation of the window system, from 1 for the oldest. This platform counts as the newest.
inline constexpr std::uint8_t windows_version_class = 3;

/// The version whose algorithms the library follows. It lies above every version that had other ones.
constexpr std::uint32_t emulated_program_version() { return 1048576; }

/// The host's name without its domain, cut to 15 bytes. Empty when the system does not tell.
std::string get_computer_name();

/// Empty when the system does not tell.
std::string get_user_name();

}  // namespace sombrelk
