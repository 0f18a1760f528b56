#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sombrelk {

/// The value of a configuration switch, in upper case; none when it is not set or empty. The name is compared without
/// regard to case. The first of these to give a value wins:
///  - the command line (NAME=value or -NAME=value; the last one counts),
///  - the per-user general settings,
///  - the environment,
///  - the file "ruvo.cfg", in the project folder, the program folder or along the search path.
///
/// Every answer is kept for the rest of the run. Only the main thread looks a name up; other threads get the answers
/// that it already has, so read there what the workers will need.
std::optional<std::string> read_external_variable(std::string_view name);

/// The same with the value as it was written, for variables that hold a path or an address.
std::optional<std::string> read_external_variable_verbatim(std::string_view name);

/// Drops the answers kept so far, so that the next look-up sees the outside world anew.
void forget_external_variables();

}  // namespace sombrelk
