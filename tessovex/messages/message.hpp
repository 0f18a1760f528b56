#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "tessovex/support/binary_buffer.hpp"

namespace tessovex {

/// A message may carry any other number as well; that prints as "NotValid".
enum class message_level : int32_t { error, warning, information, debug };

/// Which of a message's fields are shown before its text.
struct message_fields {
  bool time = true;
  bool thread = true;
  bool level = true;
};

namespace common {

struct Message : Serializable {
  static constexpr int64_t no_time = -1;

  Message() = default;
  Message(int64_t time, std::u16string thread, message_level level, std::u16string text)
      : time(time), thread(std::move(thread)), level(level), text(std::move(text)) {}

  /// As "[name] [context] 2019-03-01T14:05:09 [thread] Error: text", without what is empty or not asked for.
  std::u16string full_text(std::u16string_view name, std::u16string_view context, message_fields shown) const;

  bool deserialize(const BinaryBufferSlice& slice, size_t& offset) override;

  int64_t time = no_time;  ///< seconds since 1970 (UTC)
  std::u16string thread;
  message_level level = message_level::error;
  std::u16string text;

 private:
  void append_fields(BinaryBuffer& buffer) const override;
};

}  // namespace common
}  // namespace tessovex
