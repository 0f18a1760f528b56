#pragma once

#include <string>

#include "compat/errors.hpp"

namespace sombrelk {

/// The message of the recoverable error that `action` raises, or "no error".
template <class Action>
std::string recoverable_error_of(Action&& action) {
  try {
    action();
  } catch (const recoverable_error& error) {
    return error.what();
  }
  return "no error";
}

/// The message of the program error that `action` raises past a handler of ordinary exceptions, or "no error".
template <class Action>
std::string program_error_of(Action&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return std::string("an ordinary exception: ") + error.what();
  } catch (const program_error& error) {
    return error.message;
  }
  return "no error";
}

}  // namespace sombrelk
