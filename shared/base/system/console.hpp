#pragma once

#include <string_view>

namespace sombrelk {

/// Writes to the standard output at once, also when that is a file or a pipe. Failures are ignored.
void console_write(std::string_view text);
void console_writeln(std::string_view text = {});

/// Writes to the standard error when a debugger is attached, and does nothing otherwise.
void debug_output(std::string_view text, bool newline = true);

}  // namespace sombrelk
