/*
 * Turns start tags, end tags and values into lines, and first opens or closes surrounding elements
 * where the field needs it. The state of each field in the dictionary steers this: closed, open,
 * or complete once its element is written. Opening climbs to the parents and closing descends to
 * the children, by mutual calls between the helpers and the public functions. The qdata form is
 * spelled by functions of its own.
 */
#include "comm/xml/writing/detail/elements.hpp"

#include <fmt/format.h>

#include "comm/xml/detail/conventions.hpp"
#include "comm/xml/writing/detail/qdata.hpp"

namespace sombrelk {
namespace {

using enum xml_write_state;

constexpr std::string_view dictionary_version = "3";

void close_children(xml_document& document, const xmlveld_type* parent, const xmlveld_type* spared = nullptr) {
  xml_for_each_field(*document.dictionary, [&](xmlveld_type& child) {
    if (child.parent == parent && child.write_state == open && &child != spared) xml_write_end_tag(document, child);
  });
}

void open_parent(xml_document& document, const xmlveld_type& field) {
  if (field.parent && field.parent->write_state == closed) xml_write_start_tag(document, *field.parent);
}

std::string take_pending_attributes(xml_document& document, const xmlveld_type& field) {
  std::string text;
  xml_for_each_field(*document.dictionary, [&](xmlveld_type& attribute) {
    if (!attribute.is_attribute || attribute.parent != &field || !attribute.pending_attribute_value) return;
    text += fmt::format(" {}=\"{}\"", attribute.tag, xml_escape(*attribute.pending_attribute_value));
    // Reset so that the value goes into one start tag only.
    attribute.pending_attribute_value.reset();
  });
  return text;
}

void write_utf8_start_tag(xml_document& document, xmlveld_type& field) {
  const std::string& attributes = field.start_tag_attributes;
  // With attributes and no `line_end_after_start_tag` the line stays open, so that `write_content`
  // can put the value and the end tag right behind it.
  const bool ends_line = field.empty_element || attributes.empty() || field.line_end_after_start_tag;
  const std::string text = field.tag + (attributes.empty() ? "" : " " + attributes) + (field.empty_element ? "/" : "");
  xml_write_line(document, field, 0, xml_start_tag(text), ends_line ? ipc_line_end::yes : ipc_line_end::no);
  if (field.empty_element && !attributes.empty()) field.write_state = complete;
}

/// Writes the whole element, or what it still lacks when the caller has opened it.
void write_content(xml_document& document, const xmlveld_type& field, std::string_view content) {
  if (field.write_state != open) return xml_write_line(document, field, 0, xml_element(field.tag, content));
  // Cancels what `xml_write_line` adds: depth 3 and indentation 2 give -5, so 0 levels, and no
  // blanks get into the value.
  const std::int32_t no_indentation = -field.depth - document.indentation;
  xml_write_line(document, field, no_indentation, std::string(content) + xml_end_tag(field.tag));
}

}  // namespace

void xml_write_start_tag(xml_document& document, xmlveld_type& field) {
  open_parent(document, field);
  // This also closes `field` itself if it is still open, so a repeated start begins a new element.
  // In the UTF-8 form that is up to the caller.
  if (field.parent && document.form != xml_form::utf8) close_children(document, field.parent);
  const std::string attributes = take_pending_attributes(document, field);
  // Set before writing, because `write_utf8_start_tag` may change it to complete.
  field.write_state = open;
  switch (document.form) {
    case xml_form::xml:
      xml_write_line(document, field, 0, xml_start_tag(field.tag + attributes));
      break;
    case xml_form::qdata:
      qdata_write_start(document, field);
      break;
    case xml_form::utf8:
      write_utf8_start_tag(document, field);
      break;
  }
  if (!field.parent && document.form != xml_form::utf8)
    xml_write_line(document, field, 1, xml_element(xml_version_tag, dictionary_version));
  // Lets fields that occur once be written again in this new element without closing it.
  xml_reset_descendants(*document.dictionary, field);
}

void xml_write_end_tag(xml_document& document, xmlveld_type& field) {
  close_children(document, &field);
  if (field.write_state == open) {
    if (document.form == xml_form::qdata)
      qdata_write_end(document, field);
    else if (document.form == xml_form::xml || !field.empty_element)
      xml_write_line(document, field, 0, xml_end_tag(field.tag));
  }
  field.write_state = closed;
}

void xml_write_text(xml_document& document, xmlveld_type& field, std::string_view value) {
  // A second value for a field that occurs once needs a new parent: this closes the present one,
  // and `open_parent` below starts another, which also resets the field.
  if (field.write_state == complete && !field.repeatable && field.parent) xml_write_end_tag(document, *field.parent);
  // The field itself is spared, as the caller may have opened it for this value.
  close_children(document, field.parent, &field);
  open_parent(document, field);
  if (field.write_state == open) close_children(document, &field);

  if (document.form == xml_form::qdata) {
    // A parameter holds a value or other parameters, never both.
    if (field.write_state == open) xml_write_end_tag(document, field);
    qdata_write_value(document, field, value);
  } else if (document.form == xml_form::utf8) {
    write_content(document, field, value);
  } else if (field.raw_text) {
    xml_write_line(document, field, 0, value);
  } else {
    write_content(document, field, xml_has_markup(value) ? xml_cdata(value) : std::string(value));
  }
  // Raw text leaves the state alone, so more of it can follow in the same parent.
  if (!field.raw_text) field.write_state = complete;
}

void xml_reset_descendants(xmlvelden_schema& dictionary, const xmlveld_type& field) {
  xml_for_each_field(dictionary, [&](xmlveld_type& other) {
    for (const xmlveld_type* ancestor = other.parent; ancestor; ancestor = ancestor->parent)
      if (ancestor == &field) other.write_state = closed;
  });
}

}  // namespace sombrelk
