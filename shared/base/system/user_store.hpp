#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the programs remember for each user: named texts, numbers and byte strings in the file sombrelk/user-settings
// of the XDG configuration folder. Names are compared without regard to case. A value that is absent or of another
// kind reads as nothing. A write answers whether it was stored; without a writable home it is not, and that is no
// error. Threads and processes may read and write at once.

namespace sombrelk {

enum class user_section : std::uint8_t { Ruvo, General, Columnorder, Columnwidth };

std::optional<std::string> read_user_text(user_section section, std::string_view name);
std::optional<std::int32_t> read_user_number(user_section section, std::string_view name);
std::optional<std::string> read_user_bytes(user_section section, std::string_view name);

bool write_user_text(user_section section, std::string_view name, std::string_view value);
bool write_user_number(user_section section, std::string_view name, std::int32_t value);
bool write_user_bytes(user_section section, std::string_view name, std::string_view value);

/// Both answer whether anything was removed.
bool remove_user_value(user_section section, std::string_view name);
bool clear_user_section(user_section section);

/// The texts of the section General.
std::optional<std::string> read_general_setting(std::string_view name);
bool write_general_setting(std::string_view name, std::string_view value);

}  // namespace sombrelk
