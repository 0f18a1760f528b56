#pragma once

// Which tags a field needs around it, and how each form spells them.

#include <string_view>

#include "comm/xml/writing/detail/document.hpp"

namespace sombrelk {

void xml_write_start_tag(xml_document& document, xmlveld_type& field);
void xml_write_end_tag(xml_document& document, xmlveld_type& field);
void xml_write_text(xml_document& document, xmlveld_type& field, std::string_view value);

/// Marks everything below `field` as not yet written.
void xml_reset_descendants(xmlvelden_schema& dictionary, const xmlveld_type& field);

}  // namespace sombrelk
