#pragma once

#include <cstdint>
#include <string_view>

#include "comm/connection/transfer.hpp"
#include "comm/xml/writer.hpp"

namespace sombrelk {

/// One dictionary that is being written, and where its lines go.
struct xml_document {
  ipc_connection_info_type* link;
  xml_form form;
  xmlvelden_schema* dictionary;
  xmlveld_type* top = nullptr;
  bool echo = false;
  std::int32_t indentation = 0;  ///< levels on top of each field's depth
  bool failed = false;           ///< a line was not taken; none is sent after it, so that no gap goes unnoticed
};

/// Sends a line as it is.
void xml_send(xml_document& document, std::string_view line, ipc_line_end line_end = ipc_line_end::yes);

/// Sends and echoes a line that belongs to `field`, indented `extra` levels more than the field.
void xml_write_line(xml_document& document, const xmlveld_type& field, std::int32_t extra, std::string_view text,
                    ipc_line_end line_end = ipc_line_end::yes);

/// Two blanks a level.
std::string xml_indented(std::int32_t levels, std::string_view text);

}  // namespace sombrelk
