#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "tessovex/messages/receiver.hpp"
#include "tessovex/support/console.hpp"
#include "tessovex/support/text.hpp"

namespace tessovex {
namespace detail {

/// The format with "%s" in the place of "%S" and "%ls".
std::string narrow_format(std::string_view format);

inline std::string narrow(std::u16string_view text) { return utf16_to_utf8(text); }
inline std::string narrow(std::string_view text) { return std::string(text); }
template <class Number>
requires std::is_arithmetic_v<Number> Number narrow(Number number) { return number; }

inline const char* printf_argument(const std::string& text) { return text.c_str(); }
template <class Number>
requires std::is_arithmetic_v<Number> Number printf_argument(Number number) { return number; }

}  // namespace detail

/// Formats as `printf` does, in UTF-8; "%S" and "%ls" stand for a text in UTF-16.
template <class... Arguments>
std::u16string format_message(std::string_view format, const Arguments&... arguments) {
  using namespace detail;
  return utf8_to_utf16(printf_text(narrow_format(format).c_str(), printf_argument(narrow(arguments))...));
}

/// Has `receiver` make an error message and write it. Gives that message, or none.
template <class... Arguments>
std::unique_ptr<common::Message> report_message(MessageReceiverBase& receiver, std::string_view format,
                                                const Arguments&... arguments) {
  auto message = receiver.createMessage(message_level::error, format_message(format, arguments...));
  if (message) receiver.writeMessage(u"", *message);
  return message;
}

}  // namespace tessovex
