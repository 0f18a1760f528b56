#include "tessovex/log_entry.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace tessovex {
namespace {

static_assert(sizeof(tessovex_guid) == 16 && sizeof(log_attachment_t) == 24 && sizeof(log_entry_t) == 104);

/// Filled with zeros; null for no elements.
template <class Element>
Element* heap_array(size_t count) {
  if (count == 0) return nullptr;
  void* block = std::calloc(count, sizeof(Element));
  if (!block) throw std::bad_alloc();
  return static_cast<Element*>(block);
}

char16_t* duplicate(const char16_t* text) { return text ? heap_text(text) : nullptr; }

}  // namespace

void free_entry(const log_entry_t& entry) {
  for (char16_t* text : {entry.username, entry.organization, entry.title, entry.text}) std::free(text);
  std::free(entry.parts);
  if (entry.attachments) std::ranges::for_each(attachments_of(entry), free_attachment);
  std::free(entry.attachments);
}

void free_attachment(const log_attachment_t& attachment) {
  std::free(attachment.name);
  std::free(attachment.bytes);
}

std::span<tessovex_guid> owned_entry::make_parts(uint32_t count) {
  entry_.parts = heap_array<tessovex_guid>(count);
  entry_.part_count = count;
  return {entry_.parts, count};
}

std::span<log_attachment_t> owned_entry::make_attachments(uint32_t count) {
  entry_.attachments = heap_array<log_attachment_t>(count);
  entry_.attachment_count = count;
  return {entry_.attachments, count};
}

char16_t* heap_text(std::u16string_view text) {
  auto* copy = heap_array<char16_t>(text.size() + 1);
  std::ranges::copy(text, copy);
  return copy;
}

void set_bytes(log_attachment_t& attachment, std::string_view bytes) {
  attachment.bytes = heap_array<uint8_t>(bytes.size());
  attachment.byte_count = static_cast<uint32_t>(bytes.size());
  std::ranges::copy(bytes, reinterpret_cast<char*>(attachment.bytes));
}

bool is_whole(const log_entry_t& entry) {
  const auto has_its_bytes = [](const log_attachment_t& attachment) {
    return attachment.bytes || attachment.byte_count == 0;
  };
  return (entry.parts || entry.part_count == 0) && (entry.attachments || entry.attachment_count == 0) &&
         std::ranges::all_of(attachments_of(entry), has_its_bytes);
}

owned_entry deep_copy(const log_entry_t& entry) {
  owned_entry copy;
  copy->id = entry.id;
  copy->app_id = entry.app_id;
  copy->date = entry.date;
  copy->username = duplicate(entry.username);
  copy->organization = duplicate(entry.organization);
  copy->title = duplicate(entry.title);
  copy->text = duplicate(entry.text);
  std::ranges::copy(parts_of(entry), copy.make_parts(entry.part_count).begin());

  const log_attachment_t* source = entry.attachments;
  for (log_attachment_t& attachment : copy.make_attachments(entry.attachment_count)) {
    attachment.type = source->type;
    attachment.name = duplicate(source->name);
    set_bytes(attachment, bytes_of(*source++));
  }
  return copy;
}

}  // namespace tessovex
