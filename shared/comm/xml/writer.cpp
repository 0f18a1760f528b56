/*
 * Keeps the stack of XML outputs and passes calls to the innermost document. Opening a file or
 * writing a header pushes a document; element and value calls look the field up in its dictionary
 * and hand it to the tag writers; finishing pops the document and passes a failure on to the
 * enclosing document or file. A file is written under a temporary name and replaces the older one
 * only if it closes without failure. The state is one static object without locking.
 */
#include "comm/xml/writer.hpp"

#include <list>
#include <utility>
#include <vector>

#include "base/files/safe_save.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "comm/connection/connection.hpp"
#include "comm/xml/detail/conventions.hpp"
#include "comm/xml/writing/detail/document.hpp"
#include "comm/xml/writing/detail/elements.hpp"
#include "comm/xml/writing/detail/prologue.hpp"

namespace sombrelk {
namespace {

constexpr std::size_t most_open_files = 10;

struct output_file {
  explicit output_file(const std::string& name) : name(name), replacement(name) {}

  std::string name;
  file_replacement replacement;
  ipc_connection_info_type link;
  std::vector<xml_document> documents;
  bool failed = false;
  // Taken when the file is opened. `xml_close_output` restores it for a nested file only, so that
  // the outer file goes on numbering where it was.
  std::int32_t outer_automatic_number = xml_next_automatic_number;
};

struct writer_state {
  std::vector<xml_document> documents;  ///< those that were started while no file was open
  // A list, because documents keep a pointer to the `link` of their file, which must not move
  // while other files are opened or closed.
  std::list<output_file> files;
};

writer_state& writer() {
  static writer_state state;
  return state;
}

/// The documents of the innermost output: the first, and those nested in it.
std::vector<xml_document>& documents() {
  return writer().files.empty() ? writer().documents : writer().files.back().documents;
}

xml_document& innermost() { return documents().back(); }

// Without a document the search runs on an empty dictionary and finds nothing, so callers that
// check the result do not reach `innermost()`, which needs at least one document.
xmlveld_type* find_field(const std::function<bool(const xmlveld_type&)>& wanted) {
  xmlvelden_schema no_fields;
  return xml_find_field(documents().empty() ? no_fields : *innermost().dictionary, xml_if_missing::tell_user, wanted);
}

void start_document(ipc_connection_info_type& link, xml_form form, xmlvelden_schema& dictionary,
                    const std::string& file_name) {
  require(form <= xml_form::utf8, "Unknown form of XML");
  xml_document document{.link = &link, .form = form, .dictionary = &dictionary, .echo = xml_echo_wanted()};
  document.top =
      xml_prepare_dictionary(dictionary, [](const auto& text) { Y_message(text, message_kind::informative); });
  // The states live in the caller's dictionary, so those left by an earlier document are cleared
  // here.
  xml_for_each_field(dictionary, [](xmlveld_type& field) { field.write_state = xml_write_state::closed; });

  if (documents().empty()) {
    xml_write_prologue(document, file_name);
  } else {
    document.indentation = innermost().indentation;
    document.failed = innermost().failed;
  }
  if (document.top && form != xml_form::utf8) xml_write_start_tag(document, *document.top);
  // Stored after the start tag, because writing that can change the indentation and this makes a
  // copy.
  documents().push_back(document);
}

bool put_in_place(output_file& file) {
  try {
    // Closing comes first, so that the link is closed even when a line failed earlier, and before
    // the file is committed.
    if (!ipc_close(file.link) || file.failed) return false;
    file.replacement.commit();
    return true;
  } catch (const recoverable_error&) {
    return false;
  }
}

/// Null when the file cannot be made.
output_file* push_file(const std::string& name) {
  auto& files = writer().files;
  try {
    files.emplace_back(name);
  } catch (const recoverable_error&) {
    return nullptr;
  }
  output_file& file = files.back();
  ipc_init_connection(file.link, ipc_connection_type::file_pair);
  file.link.output_file_name = file.replacement.temporary_name();
  if (ipc_open_server(file.link)) return &file;
  files.pop_back();
  return nullptr;
}

}  // namespace

bool xml_open_output_file(const std::string& name, xml_form form, xmlvelden_schema& dictionary) {
  require(writer().files.size() < most_open_files, "Too many XML files are open");
  const std::string file_name = xml_file_name(name);
  output_file* file = push_file(file_name);
  if (file)
    start_document(file->link, form, dictionary, file_name);
  else
    xml_show_file_not_opened(file_name);
  // True also when the first lines were not taken; that failure shows when the output is closed.
  return file != nullptr;
}

bool xml_close_output() {
  auto& files = writer().files;
  if (files.empty()) return false;
  while (!documents().empty()) xml_finish_output();

  // Only now, since finishing the last document writes the epilogue and hands its failure to the
  // file.
  const bool saved = put_in_place(files.back());
  // Copied because `pop_back` destroys the file before the message is made.
  const std::string name = files.back().name;
  if (files.size() > 1) xml_next_automatic_number = files.back().outer_automatic_number;
  files.pop_back();
  if (!saved) Y_message(translate_sentence("File $s can not be written", {name}), message_kind::error);
  return saved;
}

void xml_write_header(ipc_connection_info_type& link, xml_form form, xmlvelden_schema& dictionary) {
  start_document(link, form, dictionary, link.kind == ipc_connection_type::file_pair ? link.output_file_name : "");
}

bool xml_finish_output() {
  if (documents().empty()) return true;
  xml_document document = innermost();
  documents().pop_back();
  if (document.top) xml_write_end_tag(document, *document.top);

  if (!documents().empty()) {
    innermost().failed |= document.failed;
  } else {
    xml_write_epilogue(document);
    if (!writer().files.empty()) writer().files.back().failed |= document.failed;
  }
  return !document.failed;
}

void xml_open_element(std::int32_t field_number) {
  if (xmlveld_type* field = xml_find_field_by_number(field_number)) xml_write_start_tag(innermost(), *field);
}

// The element is looked up by number in the innermost dictionary, so `field` has to be the one
// found there for the attributes to appear.
void xml_open_element_with_attribute(xmlveld_type& field, std::string attributes) {
  field.start_tag_attributes = std::move(attributes);
  xml_open_element(field.field_number);
}

void xml_close_element(std::int32_t field_number) {
  if (xmlveld_type* field = xml_find_field_by_number(field_number)) xml_write_end_tag(innermost(), *field);
}

void xml_close_element_by_tag(std::string_view tag) {
  if (xmlveld_type* field = xml_find_field_by_tag(tag)) xml_write_end_tag(innermost(), *field);
}

void xml_write_field_value(std::int32_t field_number, std::string_view value) {
  xmlveld_type* field = xml_find_field_by_number(field_number);
  if (!field) return;
  if (field->is_attribute)
    field->pending_attribute_value = value;
  else
    xml_write_text(innermost(), *field, value);
}

void xml_write_value_by_tag(std::string_view tag, std::string_view value) {
  if (xmlveld_type* field = xml_find_field_by_tag(tag)) xml_write_text(innermost(), *field, value);
}

xmlveld_type* xml_find_field_by_number(std::int32_t field_number) {
  return find_field([&](const xmlveld_type& field) { return field.field_number == field_number; });
}

xmlveld_type* xml_find_field_by_tag(std::string_view tag) {
  return find_field([&](const xmlveld_type& field) { return field.tag == tag; });
}

}  // namespace sombrelk
