#include "base/system/console.hpp"

#include <cstdio>
#include <string>

#include "platform/this_process.hpp"

namespace sombrelk {
namespace {

/// In one piece, so that the lines of different threads do not mix.
void write_to(std::FILE* stream, std::string_view text, bool newline) {
  const auto whole = std::string(text) + (newline ? "\n" : "");
  std::fwrite(whole.data(), 1, whole.size(), stream);
  std::fflush(stream);
}

}  // namespace

void console_write(std::string_view text) { write_to(stdout, text, false); }

void console_writeln(std::string_view text) { write_to(stdout, text, true); }

void debug_output(std::string_view text, bool newline) {
  if (platform::debugger_is_attached()) write_to(stderr, text, newline);
}

}  // namespace sombrelk
