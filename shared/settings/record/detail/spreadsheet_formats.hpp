#pragma once

// How cargo and weight items are read from a worksheet.

#include <cstdint>
#include <string>

#include "compat/records/stored.hpp"

namespace sombrelk {

/// The data to which a format applies. The sixth member is kept in files and has no meaning here.
enum class VTO_types : std::uint8_t {
  undefined,
  general_cargo,
  weight_category_1,
  weight_category_2,
  weight_category_3
};
constexpr VTO_types last_member(VTO_types) { return VTO_types{5}; }

struct excel_kolom_type {
  std::string kolom_tekst;  ///< the column's letters
  std::string kolom_soort;  ///< the key of a `column_kind`
  STORED(kolom_tekst, kolom_soort)
};

struct excelsheetdata_type {
  std::string naam;
  std::string sheetnaam;
  std::string default_locatie_file;
  VTO_types van_toepassing_op = VTO_types::undefined;
  std::int32_t aantal_kolommen = 0;
  std::int32_t start_inlezen_op_rij = 0;
  bool geminimaliseerd_starten = false;
  bool na_inlezen_opslaan = false;
  bool afsluiten_na_inlezen = false;
  StaticArray<excel_kolom_type, 1, 100> kolommen;
  STORED(naam, sheetnaam, default_locatie_file, van_toepassing_op, aantal_kolommen, start_inlezen_op_rij,
         geminimaliseerd_starten, na_inlezen_opslaan, afsluiten_na_inlezen, kolommen)
};

struct excelsheetdata_instellingen_type {
  std::int32_t aantal_excelsheetdata_instellingen = 0;
  StaticArray<excelsheetdata_type, 1, 20> excelsheetdata_instellingen;
  STORED(aantal_excelsheetdata_instellingen, excelsheetdata_instellingen)
};

}  // namespace sombrelk
