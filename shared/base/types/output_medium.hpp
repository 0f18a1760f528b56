/*
 * Names the media for output, numbered from 0 in this order, and tells printers from files;
 * `last_member` must keep naming the final one when the list grows.
 */
#pragma once

#include <cstdint>

namespace sombrelk {

/// Where output goes.
enum class printer_uitvoer_type : uint8_t {
  printer_sheets,
  ascii_file,
  rtf_file,
  dxf_metres,
  dxf_millimetres,
  postscript_file,
  printer_roll,
  xlsx_file,
};
constexpr printer_uitvoer_type last_member(printer_uitvoer_type) { return printer_uitvoer_type::xlsx_file; }

constexpr bool is_printer(printer_uitvoer_type medium) {
  return medium == printer_uitvoer_type::printer_sheets || medium == printer_uitvoer_type::printer_roll;
}

}  // namespace sombrelk
