/*
 * Gives tests a small schema to read and search with, and a recorder that turns reader callbacks
 * into one string that a test can compare whole. The enumerators double as field numbers: a field
 * names its parent by that number, and the root gives 0 instead.
 */
#pragma once

#include <string>

#include "comm/xml/reader.hpp"

namespace sombrelk {

enum ship_field : std::int32_t { ship = 1, ship_name, tank, tank_id, tank_name, volume, sounding, level };

/// Ship(Title, Tank+(@id, Name, Volume, Sounding+(Level))), with two places to spare.
inline xmlvelden_schema ship_dictionary() {
  using enum xml_occurs;
  auto fields = xml_field_dictionary_10();
  xml_define_field(fields, ship, "Ship", 0, once);
  xml_define_field(fields, ship_name, "Title", ship, once).alternative_tag = "Name";
  xml_define_field(fields, tank, "Tank", ship, repeatedly);
  xml_define_field(fields, tank_id, "id", tank, once).is_attribute = true;
  xml_define_field(fields, tank_name, "Name", tank, once);
  xml_define_field(fields, volume, "Volume", tank, once);
  xml_define_field(fields, sounding, "Sounding", tank, repeatedly);
  xml_define_field(fields, level, "Level", sounding, once);
  return fields;
}

/// What a reader tells, as "Tank(" and ")" around "Level=2" and "!report!".
struct transcript {
  // Each callback holds this object's address, so the transcript must stay alive, and where it is,
  // for as long as the callbacks are in use.
  xml_callbacks callbacks() {
    return {.begin = [this](const xml_occurrence& at) { text += at.field.tag + '('; },
            .value = [this](const xml_occurrence& at, const std::string& value) { text += at.field.tag + '=' + value; },
            .end = [this](const xml_occurrence&) { text += ')'; },
            .report = [this](const std::string& message) { text += '!' + message + '!'; }};
  }

  std::string text;
  std::int32_t version = -1;
};

}  // namespace sombrelk
