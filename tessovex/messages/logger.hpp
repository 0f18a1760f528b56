#pragma once

// The library's log: the console, or the output of the host application that has loaded us.

#include <cstdint>

namespace tessovex {

/// The number in the environment variable "vq_run_mode", read once; 0 without it.
int32_t run_mode();

/// Whether the run mode is 1, 3, or 30 or more.
bool debug_enabled();

/// On the console errors go to standard error and the rest to standard output, without a prefix or an added line end.
[[gnu::format(printf, 1, 2)]] void log_error(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void log_warning(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void log_info(const char* format, ...);

/// Dropped unless `debug_enabled` held at the first call of any of these.
[[gnu::format(printf, 1, 2)]] void log_debug(const char* format, ...);

}  // namespace tessovex
