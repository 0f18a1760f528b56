#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace tessovex {

/// Writes `text` and flushes the stream.
void put_flushed(std::FILE* stream, std::string_view text);

/// `printf`, followed by a flush.
[[gnu::format(printf, 1, 2)]] void print(const char* format, ...);

/// What `printf` would print, however long.
std::string printf_text(const char* format, ...);
std::string vprintf_text(const char* format, std::va_list arguments);

}  // namespace tessovex
