#pragma once

#include <string>
#include <string_view>

namespace sombrelk {

enum class console_log { off, on };

/// Body in, reply out. Needs `set_up_calculations`, and is then safe from any number of threads.
/// A body that is not UTF-8 is a recoverable error; every other body gets a reply, whose first line is its status.
std::string handle_request(std::string_view body, console_log log = console_log::off);

}  // namespace sombrelk
