// The name and the bytes of the stream that holds one entry; docs/file-formats.md describes them.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <limits>
#include <new>
#include <stdexcept>

#include "tessovex/log_db_util.hpp"
#include "tessovex/log_entry.hpp"
#include "tessovex/support/binary_buffer.hpp"
#include "tessovex/support/text.hpp"

namespace tessovex {
namespace {

using guid_words = std::array<uint32_t, 4>;

constexpr int name_base = 32;
// A base 32 digit holds 5 bits, so 32 bits need seven digits; six would hold only 30. The largest
// word is "3vvvvvv".
constexpr size_t digits_per_word = 7;
constexpr size_t smallest_attachment = 12;  // its type, its byte count and an empty name

/// A count of things that take at least `least_size` bytes each, checked against the bytes that are left.
uint32_t read_count(const BinaryBufferSlice& bytes, size_t& offset, size_t least_size) {
  // Checked before anything is allocated, so a damaged count cannot ask for a huge array. With 64
  // bytes left and 16 for each part, a count of 5 exceeds 64 / 16 = 4 and throws. Dividing avoids
  // the overflow that multiplying the count could bring.
  const auto count = bytes.read<uint32_t>(offset);
  if (count > (bytes.size() - offset) / least_size) throw std::out_of_range("count");
  return count;
}

// The byte count stands before the name but the bytes come after it, so the count has to be kept
// across the reading of the name.
void read_attachment(const BinaryBufferSlice& bytes, size_t& offset, log_attachment_t& attachment) {
  attachment.type = bytes.read<int32_t>(offset);
  const auto byte_count = bytes.read<uint32_t>(offset);
  attachment.name = heap_text(bytes.read_string(offset));
  set_bytes(attachment, bytes.read_bytes(offset, byte_count));
}

// Mirrors writeEntryToFile field by field. The stream has no version or field marks, so a change
// of order or width in one must be made in the other.
owned_entry read_entry(const BinaryBufferSlice& bytes, size_t& offset) {
  owned_entry entry;
  entry->id = bytes.read<tessovex_guid>(offset);
  entry->username = heap_text(bytes.read_string(offset));
  entry->organization = heap_text(bytes.read_string(offset));
  entry->app_id = bytes.read<tessovex_guid>(offset);
  entry->title = heap_text(bytes.read_string(offset));
  entry->date = bytes.read<int64_t>(offset);
  entry->text = heap_text(bytes.read_string(offset));
  for (tessovex_guid& part : entry.make_parts(read_count(bytes, offset, sizeof(tessovex_guid)))) {
    part = bytes.read<tessovex_guid>(offset);
  }
  for (log_attachment_t& attachment : entry.make_attachments(read_count(bytes, offset, smallest_attachment))) {
    read_attachment(bytes, offset, attachment);
  }
  return entry;
}

/// Lets `read` take what it needs from the stream. False, with the stream as it was, if there is too little.
template <class Read>
bool read_from(ole_stream& stream, Read read) {
  // Counts from the first unread byte. The stream moves only after the whole read has succeeded,
  // by just what was used, so another item may follow.
  size_t offset = 0;
  try {
    read(BinaryBufferSlice(stream.unread()), offset);
  } catch (const std::out_of_range&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  stream.skip(offset);
  return true;
}

}  // namespace

// Gives 28 characters, seven for each of the four words, so names of different ids differ and have
// one length.
std::string LogDbUtil::GetEncodedFilename(const tessovex_guid& id) {
  std::string name;
  for (const uint32_t word : std::bit_cast<guid_words>(id)) {
    char digits[digits_per_word];
    char* end = std::to_chars(digits, std::end(digits), word, name_base).ptr;
    // std::to_chars writes neither leading zeros nor a terminator, so the front is padded here.
    // The word 33 gives "11" and becomes "0000011".
    name.append(std::end(digits) - end, '0').append(digits, end);
  }
  return name;
}

// Reports no error: a missing or unreadable group of digits becomes 0, and reading a group stops
// at its first invalid character.
tessovex_guid LogDbUtil::decodeFileName(const std::string& name) {
  guid_words words;
  std::string_view rest = name;
  for (uint32_t& word : words) {
    const std::string_view digits = rest.substr(0, digits_per_word);
    rest.remove_prefix(digits.size());
    uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, name_base);
    // Seven digits can hold 35 bits, hence the wider value. "vvvvvvv" is past the range of a word
    // and becomes the largest one.
    word = static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
  }
  return std::bit_cast<tessovex_guid>(words);
}

bool LogDbUtil::readEntryFromFile(log_entry_t& entry, ole_stream& stream) {
  // The entry is assigned only once it is complete, and then belongs to the caller. Its earlier
  // content is not freed, as callers may pass an uninitialized entry.
  return read_from(stream, [&](const auto& bytes, size_t& offset) { entry = read_entry(bytes, offset).release(); });
}

bool LogDbUtil::readStringFromFile(char16_t*& text, ole_stream& stream) {
  return read_from(stream, [&](const auto& bytes, size_t& offset) { text = heap_text(bytes.read_string(offset)); });
}

void LogDbUtil::writeEntryToFile(const log_entry_t& entry, ole_stream& stream) {
  // The whole entry is gathered first and goes to the stream in one write.
  BinaryBuffer buffer;
  buffer.append(entry.id);
  buffer.append_string(text_or_empty(entry.username));
  buffer.append_string(text_or_empty(entry.organization));
  buffer.append(entry.app_id);
  buffer.append_string(text_or_empty(entry.title));
  buffer.append(entry.date);
  buffer.append_string(text_or_empty(entry.text));
  buffer.append(entry.part_count);
  for (const tessovex_guid& part : parts_of(entry)) buffer.append(part);
  buffer.append(entry.attachment_count);
  for (const log_attachment_t& attachment : attachments_of(entry)) {
    buffer.append(attachment.type);
    buffer.append(attachment.byte_count);
    buffer.append_string(text_or_empty(attachment.name));
    buffer.append_bytes(bytes_of(attachment));
  }
  stream.write(buffer.bytes());
}

void LogDbUtil::writeStringToFile(const char16_t* text, ole_stream& stream) {
  BinaryBuffer buffer;
  buffer.append_string(text_or_empty(text));
  stream.write(buffer.bytes());
}

}  // namespace tessovex
