#pragma once

// Two families of error. A caller may handle a `recoverable_error`: a bad file, a full disk, a number that is none.
// A `program_error` means that the program itself is wrong, and no `catch (const std::exception&)` stops it.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace sombrelk {

class recoverable_error : public std::runtime_error {
 public:
  explicit recoverable_error(const std::string& message, std::source_location where = std::source_location::current(),
                             std::exception_ptr chained = nullptr)
      : std::runtime_error(message), where(where), chained(std::move(chained)) {}

  /// What `error_report` calls this error.
  virtual std::string_view kind() const { return "compat.exception.Exception"; }

  std::source_location where;
  std::exception_ptr chained;  ///< the error that led to this one, if any
};

/// An error with a code of the raiser's own choice.
class ExcepUser : public recoverable_error {
 public:
  ExcepUser(std::int32_t code, const std::string& message, std::source_location where = std::source_location::current(),
            std::exception_ptr chained = nullptr)
      : recoverable_error(message, where, std::move(chained)), code(code) {}

  std::string_view kind() const override { return "compat.exception.ExcepUser"; }
  std::string messageText() const { return what(); }

  std::int32_t code;
};

/// The system refused something. The message ends in its reason, in parentheses.
class io_error : public recoverable_error {
 public:
  io_error(const std::string& message, std::error_code reason,
           std::source_location where = std::source_location::current())
      : recoverable_error(message + " (" + reason.message() + ")", where), reason(reason) {}

  std::string_view kind() const override { return "compat.exception.IOError"; }

  std::error_code reason;
};

/// A failed check of the program's own logic. These checks stay on in every build.
struct program_error {
  enum kind_type { range, assertion, out_of_memory, thread };

  kind_type kind;
  std::string message;
  std::source_location where = std::source_location::current();
};

[[noreturn]] void fail_assertion(std::string_view message = "Assertion failure",
                                 std::source_location where = std::source_location::current());

/// Raises the range error for a zero-based offset, which it shows as an unsigned 32-bit number.
[[noreturn]] void fail_index(std::int64_t offset, std::size_t length,
                             std::source_location where = std::source_location::current());

/// Raises the assertion error unless `condition` holds.
constexpr void require(bool condition, const char* message = "Assertion failure",
                       std::source_location where = std::source_location::current()) {
  if (!condition) [[unlikely]]
    fail_assertion(message, where);
}

/// Returns `offset`, or raises the range error when it is not within 0 .. length - 1.
constexpr std::size_t checked_offset(std::int64_t offset, std::size_t length,
                                     std::source_location where = std::source_location::current()) {
  if (static_cast<std::size_t>(offset) >= length) [[unlikely]]
    fail_index(offset, length, where);
  return static_cast<std::size_t>(offset);
}

/// Any error as "kind@file(line): message", with those chained to it on further lines.
std::string error_report(const std::exception_ptr& error);

}  // namespace sombrelk
