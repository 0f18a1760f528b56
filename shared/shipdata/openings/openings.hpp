#pragma once

// The points through which water can enter the ship, and others whose height above the water matters.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"

namespace sombrelk {

inline constexpr std::int32_t max_openings = 255;

enum class soort_opening_type : std::uint8_t {
  watertight,
  weathertight,
  open,
  margin_line,
  v_line,
  watertight_door,
  evacuation_route,
  buoyancy_point,
  watertight_tno,
  emergency_exit,
  escape_hatch,
};
constexpr soort_opening_type last_member(soort_opening_type) { return soort_opening_type::escape_hatch; }

/// What the user calls a kind, still to be translated.
std::string_view opening_kind_text(soort_opening_type kind);

/// The kinds in the order in which a list offers them.
extern const std::array<soort_opening_type, member_count<soort_opening_type>> listed_opening_kinds;

/// Its members have no meaning here: they are kept by position.
enum class eigenschap_opening_type : std::uint8_t {};
constexpr eigenschap_opening_type last_member(eigenschap_opening_type) { return eigenschap_opening_type{2}; }

/// Lengths are in metres and ship axes. The file keeps nothing from `geselecteerd` on.
struct vrmfile_opening_type {
  std::string naam;
  float lengte = 0;
  float breedte = 0;
  float hoogte = 0;
  soort_opening_type soort = soort_opening_type::watertight;
  std::int32_t compartiment_id = 0;
  std::int32_t compartiment_id_Vline_point = 0;
  bool verbonden_met_compartiment = false;
  bool elders_beheerd = false;  ///< another part of the system maintains this opening
  eigenschap_opening_type eigenschap{};
  bool geselecteerd = false;
  float afstand_V_line = 0;
  float afstand_WL = 0;
  eigenschap_opening_type org_eigenschap{};  ///< as first given
  bool verbonden_compartiment_gevonden = false;
  STORED(naam, lengte, breedte, hoogte, soort, compartiment_id, compartiment_id_Vline_point, verbonden_met_compartiment,
         elders_beheerd, eigenschap, geselecteerd, afstand_V_line, afstand_WL, org_eigenschap,
         verbonden_compartiment_gevonden)
};

struct vrmfile_openingen_type {
  FILETIME creatietijd;  ///< when the file that the openings came from was written
  std::int32_t aantal_openingen = 0;
  StaticArray<vrmfile_opening_type, 1, max_openings> openingen;
  STORED(creatietijd, aantal_openingen, openingen)

  std::span<const vrmfile_opening_type> openings() const { return openingen.first(aantal_openingen); }
};

/// The openings of the current ship.
vrmfile_openingen_type& ship_openings();

/// The form in which running programs exchange the list. Damage, and any surplus, is a recoverable error.
std::string openings_payload(const vrmfile_openingen_type& list);
vrmfile_openingen_type openings_from_payload(std::string_view payload);

}  // namespace sombrelk
