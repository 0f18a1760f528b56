#include "tessovex/xml/log_xml.hpp"

#include <cstdlib>
#include <cstring>
#include <xercesc/util/Base64.hpp>

#include "tessovex/support/guid.hpp"
#include "tessovex/support/text.hpp"

namespace tessovex {
namespace {

namespace tag {
constexpr std::u16string_view log_entries = u"log_entries", log_entry = u"log_entry", id = u"id", app_id = u"app_id",
                              username = u"username", organization = u"organization", title = u"title", date = u"date",
                              text = u"text", parts = u"parts", part = u"part", attachments = u"attachments",
                              attachment = u"attachment", type = u"type", name = u"name", bytes = u"bytes";
}  // namespace tag

// Base64. Without a memory manager Xerces needs no initialisation for it, and allocates with `operator new`.

struct delete_block {
  void operator()(XMLByte* block) const { ::operator delete(block); }
};

std::u16string to_base64(std::string_view bytes) {
  constexpr size_t most_bytes = 1 << 30;  // the encoder counts its output in an `int`
  if (bytes.size() > most_bytes) throw std::length_error("A text or attachment is too large for XML");
  if (bytes.empty()) return {};
  XMLSize_t length = 0;
  const std::unique_ptr<XMLByte, delete_block> digits(
      xercesc::Base64::encode(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), &length));
  return {digits.get(), digits.get() + length};
}

/// Empty when the text does not decode.
std::string from_base64(std::u16string_view text) {
  XMLSize_t length = 0;
  const std::unique_ptr<XMLByte, delete_block> bytes(
      xercesc::Base64::decode(reinterpret_cast<const XMLByte*>(utf16_to_utf8(text).c_str()), &length));
  return bytes ? std::string(bytes.get(), bytes.get() + length) : std::string();
}

// Writing.

bool is_xml_character(char32_t character) {
  return character < u' ' ? character == u'\t' || character == u'\n' : character != 0xFFFE && character != 0xFFFF;
}

std::u16string escaped(const char16_t* plain) {
  std::u16string result;
  for (std::u16string_view rest = text_or_empty(plain); !rest.empty();) {
    switch (const char32_t character = take_character(rest)) {
      case u'&':
        result += u"&amp;";
        break;
      case u'<':
        result += u"&lt;";
        break;
      case u'>':
        result += u"&gt;";
        break;
      case u'\r':  // a parser turns a bare one into a line feed
        result += u"&#13;";
        break;
      default:
        append_character(result, is_xml_character(character) ? character : replacement_character);
    }
  }
  return result;
}

std::u16string decimal(int64_t number) { return utf8_to_utf16(std::to_string(number)); }

std::string_view utf16_bytes(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

/// Writes each element on a line of its own, indented by its depth.
class element_writer {
 public:
  void open(std::u16string_view name) { indented(depth_++).append(u"<").append(name).append(u">\n"); }
  void close(std::u16string_view name) { indented(--depth_).append(u"</").append(name).append(u">\n"); }

  void leaf(std::u16string_view name, std::u16string_view value) {
    indented(depth_).append(u"<").append(name).append(u">").append(value).append(u"</").append(name).append(u">\n");
  }

  std::u16string take_text() { return std::move(text_); }

 private:
  std::u16string& indented(size_t depth) { return text_.append(2 * depth, u' '); }

  std::u16string text_;
  size_t depth_ = 0;
};

void write_attachment(element_writer& xml, const log_attachment_t& attachment) {
  xml.open(tag::attachment);
  xml.leaf(tag::type, decimal(attachment.type));
  xml.leaf(tag::name, escaped(attachment.name));
  xml.leaf(tag::bytes, to_base64(bytes_of(attachment)));
  xml.close(tag::attachment);
}

void write_entry(element_writer& xml, const log_entry_t& entry) {
  xml.open(tag::log_entry);
  xml.leaf(tag::id, guid_to_string(entry.id));
  xml.leaf(tag::app_id, guid_to_string(entry.app_id));
  xml.leaf(tag::username, escaped(entry.username));
  xml.leaf(tag::organization, escaped(entry.organization));
  xml.leaf(tag::title, escaped(entry.title));
  xml.leaf(tag::date, decimal(entry.date));
  xml.leaf(tag::text, to_base64(utf16_bytes(text_or_empty(entry.text))));
  xml.open(tag::parts);
  for (const tessovex_guid& part : parts_of(entry)) xml.leaf(tag::part, guid_to_string(part));
  xml.close(tag::parts);
  xml.open(tag::attachments);
  for (const log_attachment_t& attachment : attachments_of(entry)) write_attachment(xml, attachment);
  xml.close(tag::attachments);
  xml.close(tag::log_entry);
}

// Reading.

/// The text of an element that may be missing.
using element_value = std::optional<std::u16string>;

char16_t* as_text(const element_value& value) { return value ? heap_text(*value) : nullptr; }

int64_t as_number(const element_value& value) {
  return value ? std::strtoll(utf16_to_utf8(*value).c_str(), nullptr, 10) : 0;
}

tessovex_guid as_guid(const element_value& value) {
  tessovex_guid guid;
  return value && guid_from_string(*value, guid) ? guid : guid_null;
}

char16_t* as_description(const element_value& value) {
  if (!value) return nullptr;
  const std::string bytes = from_base64(*value);
  std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
  return heap_text(text);
}

void tessovex_read_attachment(XercesDomBuilder& document, log_attachment_t& attachment) {
  attachment.type = static_cast<int32_t>(as_number(document.elementText(tag::type)));
  attachment.name = as_text(document.elementText(tag::name));
  set_bytes(attachment, from_base64(document.elementText(tag::bytes).value_or(u"")));
}

void read_parts(XercesDomBuilder& document, owned_entry& entry) {
  if (!document.descend(tag::parts)) return;
  size_t index = 0;
  for (tessovex_guid& part : entry.make_parts(document.countElements(tag::part))) {
    part = as_guid(document.elementTextAt(tag::part, index++));
  }
  document.ascend();
}

void read_attachments(XercesDomBuilder& document, owned_entry& entry) {
  if (!document.descend(tag::attachments)) return;
  size_t index = 0;
  for (log_attachment_t& attachment : entry.make_attachments(document.countElements(tag::attachment))) {
    document.descend(tag::attachment, index++);
    tessovex_read_attachment(document, attachment);
    document.ascend();
  }
  document.ascend();
}

owned_entry tessovex_read_entry(XercesDomBuilder& document) {
  owned_entry entry;
  entry->id = as_guid(document.elementText(tag::id));
  entry->app_id = as_guid(document.elementText(tag::app_id));
  entry->username = as_text(document.elementText(tag::username));
  entry->organization = as_text(document.elementText(tag::organization));
  entry->title = as_text(document.elementText(tag::title));
  entry->date = as_number(document.elementText(tag::date));
  entry->text = as_description(document.elementText(tag::text));
  read_parts(document, entry);
  read_attachments(document, entry);
  return entry;
}

}  // namespace

std::u16string tessovex_build_xml(const entry_list& entries) {
  element_writer xml;
  xml.open(tag::log_entries);
  for (const owned_entry& entry : entries) write_entry(xml, *entry);
  xml.close(tag::log_entries);
  return xml.take_text();
}

entry_list tessovex_entries_from_dom(XercesDomBuilder& document) {
  entry_list entries;
  while (document.descend(tag::log_entry, entries.size())) {
    entries.push_back(tessovex_read_entry(document));
    document.ascend();
  }
  return entries;
}

}  // namespace tessovex
