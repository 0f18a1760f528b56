/*
 * Spells fields as qdata parameters and keeps the lists and tables around them balanced.
 * `open_q_structure` tells what is open inside a field's data block: a list, a table or, as qpar,
 * neither. A value makes its parent open the group that the child asks for, after closing one of
 * another kind. The document's indentation grows and shrinks along with these groups, so an
 * opening needs its matching close.
 */
#include "comm/xml/writing/detail/qdata.hpp"

#include <fmt/format.h>

#include "comm/xml/base64.hpp"
#include "comm/xml/detail/conventions.hpp"

namespace sombrelk {
namespace {

using enum Qstructure_type;

constexpr std::string_view schema_host = "http://quaestor.example";
constexpr std::string_view empty_list = "<qlst></qlst>";
constexpr std::string_view empty_table = "<qtbl></qtbl>";

/// A row can hold a table only by way of a parameter and its data block.
constexpr std::int32_t levels_of_table_in_row = 3;

std::string parameter_start(const xmlveld_type& field) {
  return fmt::format("<qpar name=\"{}\">", xml_escape(field.tag));
}

void open_list(xml_document& document, xmlveld_type& field) {
  // A field inside a table opens a row here and not a list, so it does not count as a list
  // written.
  field.qlst_written |= !field.in_table;
  xml_write_line(document, field, 1, field.in_table ? "<qcase>" : "<qlst>");
  // The list tag is one level below the field, just as a child's depth is; this puts the child
  // inside the list.
  ++document.indentation;
}

void close_list(xml_document& document, const xmlveld_type& field) {
  --document.indentation;
  xml_write_line(document, field, 1, field.in_table ? "</qcase>" : "</qlst>");
}

void open_table(xml_document& document, xmlveld_type& field) {
  if (field.in_table) {
    xml_write_line(document, field, 1, "<qcase>");
    xml_write_line(document, field, 2, parameter_start(field));
    xml_write_line(document, field, 3, "<qdata>");
    // The lines above take levels 1 to 3, so the table tag below, written at 1, comes out at 4.
    document.indentation += levels_of_table_in_row;
  }
  field.qtbl_written = true;
  xml_write_line(document, field, 1, "<qtbl>");
}

void close_table(xml_document& document, const xmlveld_type& field) {
  xml_write_line(document, field, 1, "</qtbl>");
  if (!field.in_table) return;
  // Undone before the rest, so that levels 3, 2 and 1 match those in `open_table` and the empty
  // list at 4 lines up with the table.
  document.indentation -= levels_of_table_in_row;
  if (!field.qlst_written) xml_write_line(document, field, 4, empty_list);
  xml_write_line(document, field, 3, "</qdata>");
  xml_write_line(document, field, 2, "</qpar>");
  xml_write_line(document, field, 1, "</qcase>");
}

void xml_close_q_structure(xml_document& document, xmlveld_type& field) {
  if (field.open_q_structure == qlst) close_list(document, field);
  if (field.open_q_structure == qtbl) close_table(document, field);
  field.open_q_structure = qpar;
}

void xml_open_q_structure(xml_document& document, xmlveld_type& field, Qstructure_type grouping) {
  // Keeps successive values of the same grouping together in one list or table.
  if (field.open_q_structure == grouping) return;
  xml_close_q_structure(document, field);
  if (grouping == qlst) open_list(document, field);
  if (grouping == qtbl) open_table(document, field);
  field.open_q_structure = grouping;
}

}  // namespace

void qdata_write_opening(xml_document& document) {
  xml_send(document, fmt::format("<qdata xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                 "xsi:noNamespaceSchemaLocation=\"{}{}\">",
                                 schema_host, qdata_schema_path));
  xml_send(document, xml_indented(1, "<qlst>"));
  // The root and its list take levels 0 and 1, so what follows starts at 2.
  document.indentation = 2;
}

void qdata_write_closing(xml_document& document) {
  xml_send(document, xml_indented(1, "</qlst>"));
  xml_send(document, xml_indented(1, empty_table));
  xml_send(document, "</qdata>");
}

void qdata_write_start(xml_document& document, xmlveld_type& field) {
  if (!field.in_table) {
    xml_write_line(document, field, 0, parameter_start(field));
    xml_write_line(document, field, 1, "<qdata>");
    ++document.indentation;
  }
  xml_open_q_structure(document, field, field.q_structure);
}

void qdata_write_end(xml_document& document, xmlveld_type& field) {
  xml_close_q_structure(document, field);
  // In a table, `qdata_write_start` opened no parameter or block, so there is none to close.
  if (field.in_table) return;
  --document.indentation;
  // The block gets both a list and a table, so whichever was not written is added empty.
  if (!field.qlst_written) xml_write_line(document, field, 2, empty_list);
  if (!field.qtbl_written) xml_write_line(document, field, 2, empty_table);
  xml_write_line(document, field, 1, "</qdata>");
  xml_write_line(document, field, 0, "</qpar>");
}

void qdata_write_value(xml_document& document, xmlveld_type& field, std::string_view value) {
  // It is the child that decides how its parent groups.
  if (field.parent) xml_open_q_structure(document, *field.parent, field.q_structure);
  xml_write_line(document, field, 0, parameter_start(field));
  switch (field.q_datatype) {
    case Qdatatype_types::qval:
      xml_write_line(document, field, 1, xml_element("qval", xml_cdata(value)));
      break;
    case Qdatatype_types::qascii:
      xml_write_line(document, field, 1, xml_element("qascii", xml_cdata(value)));
      break;
    case Qdatatype_types::qstring:
      // Base64 has no characters that XML takes for markup, so this needs no CDATA.
      xml_write_line(document, field, 1, xml_element("qstring", xml_base64_encode_string(value)));
      break;
    case Qdatatype_types::qbinary:
      break;
  }
  xml_write_line(document, field, 0, "</qpar>");
}

}  // namespace sombrelk
