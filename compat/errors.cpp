/*
 * Raises the program's own errors and turns a caught exception of whatever type into text. The
 * fail functions record the place of their caller, and error_report rethrows the stored exception
 * to find its type, then formats it through report_line.
 */
#include "compat/errors.hpp"

#include <fmt/format.h>

#include <new>

namespace sombrelk {
namespace {

std::string report_line(std::string_view kind, const std::source_location& where, std::string_view message) {
  return fmt::format("{}@{}({}){}{}", kind, where.file_name(), where.line(), message.empty() ? "" : ": ", message);
}

std::string report_line(const program_error& error) {
  // Indexed by kind_type, so the names must keep the order of that enum.
  constexpr std::string_view kinds[] = {"compat.error.RangeError", "compat.error.AssertError",
                                        "compat.error.OutOfMemoryError", "compat.error.ThreadError"};
  return report_line(kinds[error.kind], error.where, error.message);
}

}  // namespace

void fail_assertion(std::string_view message, std::source_location where) {
  throw program_error{program_error::assertion, std::string(message), where};
}

void fail_index(std::int64_t offset, std::size_t length, std::source_location where) {
  // The cast makes offset -1 appear as 4294967295.
  throw program_error{
      program_error::range,
      fmt::format("index [{}] is out of bounds for array of length {}", static_cast<std::uint32_t>(offset), length),
      where};
}

std::string error_report(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const program_error& fault) {
    // program_error has no base class, so the std::exception handler below would not catch it.
    return report_line(fault);
  } catch (const recoverable_error& failure) {
    const auto line = report_line(failure.kind(), failure.where, failure.what());
    // Each chained error adds its own lines by recursion, the outermost error first.
    return failure.chained ? line + '\n' + error_report(failure.chained) : line;
  } catch (const std::bad_alloc&) {
    return report_line({program_error::out_of_memory, "Memory allocation failed", std::source_location::current()});
  } catch (const std::exception& failure) {
    return std::string("std.exception: ") + failure.what();
  } catch (...) {
    return "An error of an unknown kind";
  }
}

}  // namespace sombrelk
