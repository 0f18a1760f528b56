#pragma once

// The environment variables of the host product, which it knows by number.

#include <string>
#include <string_view>

#include "tessovex/messages/receiver.hpp"

namespace tessovex {

inline constexpr int installation_folder_variable = 10;  ///< qztpath
inline constexpr int database_folder_variable = 13;      ///< qztdb

/// Empty for a number that has no variable.
std::string_view environment_variable_name(int index);

/// The value. An unknown number or a variable that is not set is reported, and gives an empty text.
std::string get_environment_variable(int index, MessageReceiverBase& receiver);
std::string get_environment_variable_silent(int index);

}  // namespace tessovex
