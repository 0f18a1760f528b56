/*
 * Stores text as a byte count followed by UTF-8 and reads it back through a checked view, and
 * turns an object into a record by way of its own append_fields. The reads share the caller's
 * offset, so they must follow the order of the appends.
 */
#include "tessovex/support/binary_buffer.hpp"

#include <new>
#include <stdexcept>

#include "tessovex/support/text.hpp"

namespace tessovex {

void BinaryBuffer::append_string(std::u16string_view text) {
  const std::string utf8 = utf16_to_utf8(text);
  append(static_cast<uint32_t>(utf8.size()));
  append_bytes(utf8);
}

std::string_view BinaryBufferSlice::read_bytes(size_t& offset, size_t count) const {
  const size_t start = offset;
  offset += count;
  // Written as a subtraction because start + count could wrap around for a huge count.
  if (start > size() || count > size() - start) throw std::out_of_range("invalid slice dimensions");
  return bytes_.substr(start, count);
}

std::u16string BinaryBufferSlice::read_string(size_t& offset) const {
  const auto count = read<uint32_t>(offset);
  // The read above left offset within the data, so the subtraction cannot wrap.
  if (count > size() - offset) throw std::out_of_range("offset outside allowed data range of BinaryBufferSlice");
  return utf8_to_utf16(read_bytes(offset, count));
}

std::shared_ptr<BinaryBuffer> Serializable::serialize() const {
  try {
    auto buffer = std::make_shared<BinaryBuffer>();
    append_fields(*buffer);
    return buffer;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace tessovex
