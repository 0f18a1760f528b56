#pragma once

// Quaestor's qdata: every field is a named parameter (qpar) that holds a value, or a data block (qdata) of a list
// (qlst) and a table (qtbl, with a qcase for each row).

#include <string_view>

#include "comm/xml/writing/detail/document.hpp"

namespace sombrelk {

/// The root element, which comes around the dictionary's top element.
void qdata_write_opening(xml_document& document);
void qdata_write_closing(xml_document& document);

void qdata_write_start(xml_document& document, xmlveld_type& field);
void qdata_write_end(xml_document& document, xmlveld_type& field);
void qdata_write_value(xml_document& document, xmlveld_type& field, std::string_view value);

}  // namespace sombrelk
