#pragma once

// Writes XML by field number. The writer opens the ancestors that a field needs, closes its open siblings, and starts
// a new parent when a field that occurs once is written twice.
//
// Open an output file or write a header, write any fields, and close the output or finish it. Outputs nest, and every
// call goes to the innermost. They belong to the process, and to one thread at a time. A field that the dictionary
// lacks is shown to the user, and nothing is written for it.

#include <cstdint>
#include <string>
#include <string_view>

#include "comm/xml/dictionary.hpp"

namespace sombrelk {

struct ipc_connection_info_type;

enum class xml_form : std::uint8_t {
  xml,    ///< with a DOCTYPE, a DTD beside a file, and values in CDATA where they need it
  qdata,  ///< the exchange format of Quaestor
  utf8,   ///< for spreadsheet parts: the caller opens and closes the elements, and nothing is escaped
};

/// Starts a document in the file `name`, which gets ".xml" if it lacks that. An older file stays until
/// `xml_close_output`. A failure is shown to the user. An eleventh open file is a program error.
bool xml_open_output_file(const std::string& name, xml_form form, xmlvelden_schema& dictionary);

/// Finishes the innermost file and puts it in place. A failure is shown to the user, and leaves the older file.
bool xml_close_output();

/// Starts a document on `link`, or nests the dictionary's top element in the document that is being written.
void xml_write_header(ipc_connection_info_type& link, xml_form form, xmlvelden_schema& dictionary);

/// Closes the top element of the innermost dictionary. False when the connection did not take the whole document.
bool xml_finish_output();

void xml_open_element(std::int32_t field_number);
/// In the UTF-8 form `attributes` goes into this start tag as it is, and into later ones until it is replaced.
void xml_open_element_with_attribute(xmlveld_type& field, std::string attributes);

/// Closes its open descendants first.
void xml_close_element(std::int32_t field_number);
void xml_close_element_by_tag(std::string_view tag);

/// The value of an attribute waits for the next start tag of its parent.
void xml_write_field_value(std::int32_t field_number, std::string_view value);
void xml_write_value_by_tag(std::string_view tag, std::string_view value);

/// These search the innermost dictionary; a tag must match exactly.
xmlveld_type* xml_find_field_by_number(std::int32_t field_number);
xmlveld_type* xml_find_field_by_tag(std::string_view tag);

}  // namespace sombrelk
