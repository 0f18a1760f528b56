/*
 * Writes text to C streams with an immediate flush, and formats printf arguments into strings;
 * printf_text only gathers its arguments and leaves the work to vprintf_text.
 */
#include "tessovex/support/console.hpp"

#include <cstdlib>
#include <memory>

namespace tessovex {

void put_flushed(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void print(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::fflush(stdout);
}

std::string printf_text(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = vprintf_text(format, arguments);
  va_end(arguments);
  return text;
}

std::string vprintf_text(const char* format, std::va_list arguments) {
  char* text = nullptr;
  if (vasprintf(&text, format, arguments) < 0) return {};
  // The string to return is built before the temporary pointer is destroyed, which then frees the
  // block that vasprintf allocated.
  return std::unique_ptr<char, decltype(&std::free)>(text, std::free).get();
}

}  // namespace tessovex
