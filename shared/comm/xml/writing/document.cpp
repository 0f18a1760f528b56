/*
 * Sends lines over a document's connection, and indents those of a field by its depth, the extra
 * levels and the document's own indentation.
 */
#include "comm/xml/writing/detail/document.hpp"

#include <algorithm>

#include "base/system/console.hpp"

namespace sombrelk {

void xml_send(xml_document& document, std::string_view line, ipc_line_end line_end) {
  document.failed = document.failed || !ipc_send_string(*document.link, line, line_end);
}

void xml_write_line(xml_document& document, const xmlveld_type& field, std::int32_t extra, std::string_view text,
                    ipc_line_end line_end) {
  const std::string line = xml_indented(extra + field.depth + document.indentation, text);
  xml_send(document, line, line_end);
  if (document.echo) console_writeln(line);
}

std::string xml_indented(std::int32_t levels, std::string_view text) {
  // Without the clamp a negative level would wrap to a huge size; 3 levels give 6 blanks.
  return std::string(2 * static_cast<std::size_t>(std::max(levels, 0)), ' ').append(text);
}

}  // namespace sombrelk
