#pragma once

// A hook through which a test makes a file operation fail, or ends the process just before it, so that what a save
// leaves behind can be checked after every step. The program itself installs none, and then nothing changes.

#include <string_view>

namespace sombrelk::platform {

/// The operations that change what a file holds or where it stands.
enum class io_call { create, write, close, sync, rename, remove };

/// Answers 0 to let the call go ahead, or the error number with which it is to fail. It may also end the process.
using io_fault_hook = int (*)(io_call call, std::string_view name);

/// Installs `hook`, or none with null. For a test, before it starts threads that write files.
void set_io_fault_hook(io_fault_hook hook);

/// Asks the hook about a call that is about to be made on `name`: false, with errno set, when the call is to fail.
bool io_call_may_proceed(io_call call, std::string_view name);

}  // namespace sombrelk::platform
