#pragma once

// Log entries whose texts and arrays are blocks of the C heap. Whatever allocates here throws `std::bad_alloc`.

#include <span>
#include <string_view>
#include <utility>

#include "tessovex/tessovex.h"

namespace tessovex {

void free_entry(const log_entry_t& entry);
void free_attachment(const log_attachment_t& attachment);

/// Releases its entry, however far that has been filled, unless it is given away first.
class owned_entry {
 public:
  owned_entry() = default;
  owned_entry(owned_entry&& other) noexcept : entry_(other.release()) {}
  owned_entry& operator=(owned_entry other) noexcept {
    std::swap(entry_, other.entry_);
    return *this;
  }
  ~owned_entry() { free_entry(entry_); }

  const log_entry_t& operator*() const { return entry_; }
  log_entry_t* operator->() { return &entry_; }
  log_entry_t release() { return std::exchange(entry_, {}); }

  /// These give the entry its array, once, filled with zeros.
  std::span<tessovex_guid> make_parts(uint32_t count);
  std::span<log_attachment_t> make_attachments(uint32_t count);

 private:
  log_entry_t entry_{};
};

/// A zero-terminated copy on the C heap.
char16_t* heap_text(std::u16string_view text);

/// Gives an attachment that has no content yet a copy of `bytes`.
void set_bytes(log_attachment_t& attachment, std::string_view bytes);

/// False when the entry counts parts, attachments or bytes behind a null pointer.
bool is_whole(const log_entry_t& entry);

/// Of an entry that `is_whole`. Null texts stay null, and an empty array is null.
owned_entry deep_copy(const log_entry_t& entry);

inline std::span<const tessovex_guid> parts_of(const log_entry_t& entry) { return {entry.parts, entry.part_count}; }

inline std::span<const log_attachment_t> attachments_of(const log_entry_t& entry) {
  return {entry.attachments, entry.attachment_count};
}

inline std::string_view bytes_of(const log_attachment_t& attachment) {
  return {reinterpret_cast<const char*>(attachment.bytes), attachment.byte_count};
}

}  // namespace tessovex
