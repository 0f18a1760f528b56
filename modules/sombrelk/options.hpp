#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sombrelk {

struct server_options {
  bool log = false;  ///< show every request and reply on the console
  std::uint16_t listen_port = 80;
  bool help = false;
};

/// Reads the arguments that follow the program's name. Those without a leading dash are not options, and are passed
/// over. An unknown option, or a value that is missing or wrong, is a recoverable error.
server_options read_options(std::span<const std::string> arguments);

/// What --help shows, without a final line end.
std::string help_text();

}  // namespace sombrelk
