#include "tessovex/messages/message.hpp"

#include <iterator>

#include "tessovex/support/text.hpp"

namespace tessovex::common {
namespace {

std::u16string label_of(message_level level) {
  constexpr const char16_t* labels[] = {u"Error", u"Warning", u"Information", u"Debug"};
  const auto index = static_cast<uint32_t>(level);
  return index < std::size(labels) ? labels[index] : u"NotValid";
}

std::u16string bracketed(std::u16string_view text) { return text.empty() ? u"" : u"[" + std::u16string(text) + u"] "; }

}  // namespace

std::u16string Message::full_text(std::u16string_view name, std::u16string_view context, message_fields shown) const {
  std::u16string line = bracketed(name) + bracketed(context);
  if (shown.time && time != no_time) line += utf8_to_utf16(iso_time_text(time)) + u' ';
  if (shown.thread) line += bracketed(thread);
  if (shown.level) line += label_of(level) + u": ";
  return line + text;
}

bool Message::deserialize(const BinaryBufferSlice& slice, size_t& offset) {
  time = slice.read<int64_t>(offset);
  thread = slice.read_string(offset);
  level = slice.read<message_level>(offset);
  text = slice.read_string(offset);
  return true;
}

void Message::append_fields(BinaryBuffer& buffer) const {
  buffer.append(time);
  buffer.append_string(thread);
  buffer.append(level);
  buffer.append_string(text);
}

}  // namespace tessovex::common
