#pragma once

// What the C streams cannot do by themselves. A failure leaves its reason in `last_error`.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/detail/system_call.hpp"

namespace sombrelk::platform {

/// The path that `name` stands for: both `\` and `/` separate folders.
std::filesystem::path native_path(std::string_view name);

/// The same for a system call. A name with a zero byte would mean the file that its first part names, so it becomes the
/// empty name, which no file has.
std::string system_name(std::string_view name);

/// Opens `name` with a mode of `fopen`; null on failure. A folder is refused, and child programs inherit nothing.
std::FILE* open_file(std::string_view name, std::string_view mode);

/// The bytes in the file, not counting what the stream has yet to flush.
std::optional<std::int64_t> file_size(std::FILE* file);

/// When the file's bytes last changed, in nanoseconds since 1970, as finely as its file system keeps the time.
std::optional<std::int64_t> file_write_time(std::FILE* file);

/// Cuts the file to nothing.
bool truncate_file(std::FILE* file);

enum class lock_kind { shared, exclusive };

/// Locks the whole file against other openers who ask for a lock, waiting as long as it takes. Closing unlocks.
bool lock_file(std::FILE* file, lock_kind kind);

}  // namespace sombrelk::platform
