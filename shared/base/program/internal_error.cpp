/*
 * Shows errors through the user port and ends the process, with both other halting functions
 * passing through halt_with_exit_code.
 */
#include "base/program/internal_error.hpp"

#include <cstdio>
#include <cstdlib>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {

void internal_error(std::string_view message) {
  auto text = translate("Please report to TULM and include all (BRENVASK)RUVO ship files. The error message is: ");
  Y_messagebox(translate("Internal error"), text.append(message), message_icon::exclamation);
}

void halt_with_exit_code(int exit_code) {
  // _Exit need not write buffered output, so the C streams are flushed first.
  std::fflush(nullptr);
  std::_Exit(exit_code);
}

void halt() { halt_with_exit_code(EXIT_SUCCESS); }

void halt_with_message(std::string_view text) {
  Y_message(text, message_kind::error);
  halt_with_exit_code(EXIT_FAILURE);
}

}  // namespace sombrelk
