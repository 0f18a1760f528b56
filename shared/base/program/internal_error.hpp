#pragma once

#include <string_view>

namespace sombrelk {

/// Tells the user of a state that should not occur and asks for a report. It returns: the caller carries on with a
/// safe default.
void internal_error(std::string_view message);

/// Flushes the open files and ends the process. No stack is unwound and no static object destroyed, since other
/// threads may still be using them.
[[noreturn]] void halt_with_exit_code(int exit_code);

/// Ends the process with exit code 0.
[[noreturn]] void halt();

/// For a fatal condition: shows `text`, already translated, as an error message and ends with exit code 1.
[[noreturn]] void halt_with_message(std::string_view text);

}  // namespace sombrelk
