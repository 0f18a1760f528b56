#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compat/errors.hpp"
#include "geom/vector.hpp"
#include "stability/contents/compartment_view.hpp"
#include "stability/contents/detail/hopper_records.hpp"
#include "stability/flooding/detail/flooding_records.hpp"
#include "stability/model/detail/conventions.hpp"

namespace sombrelk {

struct HYDLIB_MVO_type;

/// Stages of flooding are percentages; these two are special.
inline constexpr std::int32_t final_stage = 100;
inline constexpr std::int32_t not_staged = -1;

/// The level of a flooded compartment that holds nothing yet.
inline constexpr float empty_level = -100000;

enum class content_kind : std::int32_t {
  ordinary = -1,
  added_buoyancy = 1,  ///< a body outside the hull, which floats in water of its details' specific gravity
};

/// What must reach the critical point of a compartment before it floods.
enum class HYDLIB_kritische_opening_type : std::uint8_t {
  none,           ///< it always floods
  other_content,  ///< the liquid of `kritisch_ander_VO`
  outside_water,
};

/// One content at one heel angle.
struct HYDLIB_VO_perhoek_details_type {
  float niveau = not_given;  ///< the level of its `water_surface`
  float volume = not_given;
  float gewicht = not_given;
  float lcg = not_given;
  float tcg = not_given;
  float vcg = not_given;
  float soortelijk_gewicht = not_given;
  float volume_volledig_gevuld = not_given;  ///< at the final stage of flooding
  bool lek_bij_hoek = true;                  ///< it floods at the final stage
  bool opening_onder_water = true;           ///< its critical point is under water now
};

/// The second liquid of a changeover tank, which is always full with the heavier liquid below.
struct HYDLIB_VO_anderdeel_wisseltank_parameters_type {
  std::string naam;
  float gewicht = not_given;
  float lcg = 0;
  float tcg = 0;
  float vcg = 0;
  float fsmdwars = 0;
  float soortelijk_gewicht = 1;
};

/// What one compartment holds: liquid, bulk cargo or flood water.
struct HYDLIB_VO_type {
  const compartment_view* compartiment = nullptr;

  // As loaded.
  float intact_gewicht = not_given;
  float lcg = 0;
  float tcg = 0;
  float vcg = 0;
  float intact_fsmdwars = 0;
  float intact_fsmlangs = 0;
  float soortelijk_gewicht = 1;

  // Its kind.
  content_kind vo_soort = content_kind::ordinary;
  bool is_tank_met_meebewegend_oppervlak = false;  ///< its surface stays level as the ship inclines
  bool is_lek = false;                             ///< it is open to the sea
  bool water_op_dek = false;
  bool afschenken = false;            ///< it can pour out
  bool is_wisseltank = false;         ///< it holds two liquids
  bool netto_volume_uitvoer = false;  ///< it asks for the net displaced volume, and is no damage though it leaks
  std::optional<HYDLIB_VO_afschenk_parameters_type> afschenk_parameters;
  std::optional<HYDLIB_VO_anderdeel_wisseltank_parameters_type> wisseltank_parameters;

  bool eigen_permeabiliteit = false;  ///< use those below instead of the subcompartments'
  float permeabiliteit = 1;
  std::vector<float> permeabiliteiten;  ///< if any, one for each subcompartment

  // Flooding.
  std::int32_t vullingspercentage = 0;  ///< its stage
  HYDLIB_kritische_opening_type kritische_opening = HYDLIB_kritische_opening_type::none;
  vector_type0 kritisch_punt = vector_zero();
  bool kritisch_punt_symmetrisch = false;  ///< there is one on the other side too
  const HYDLIB_VO_type* kritisch_ander_VO = nullptr;
  std::optional<CF_internal_flow_data_type> cf_data;  ///< when it takes part in cross-flooding

  std::vector<std::shared_ptr<void>> eigen_objecten;  ///< whatever the caller wants released with it

  // What the library finds.
  HYDLIB_MVO_type* MVO = nullptr;
  float startniveau = not_given;  ///< where level searches start
  double minimum_niveau = undefined_double;
  double maximum_niveau = undefined_double;
  float maximum_volume = undefined_float;
  vector_type0 zwaartepunt_maximum_volume = vector_undefined();
  std::vector<HYDLIB_VO_perhoek_details_type> perhoek_details;  ///< by the place of the angle, from 0
  HYDLIB_VO_perhoek_details_type wisseltank_deel_1;             ///< upright, the lower liquid of a changeover tank
  HYDLIB_VO_perhoek_details_type wisseltank_deel_2;             ///< and the upper

  HYDLIB_VO_perhoek_details_type& details(std::int32_t angle_index) {
    return perhoek_details[checked_offset(angle_index, perhoek_details.size())];
  }
  const HYDLIB_VO_perhoek_details_type& details(std::int32_t angle_index) const {
    return perhoek_details[checked_offset(angle_index, perhoek_details.size())];
  }

  /// Only for a content that can pour out.
  HYDLIB_VO_perhoek_afschenkdetails_type& hopper_details(std::int32_t angle_index) {
    return afschenk_parameters->perhoek[checked_offset(angle_index, afschenk_parameters->perhoek.size())];
  }

  /// None without a compartment.
  std::span<const subcompartment_view> subcompartments() const {
    return compartiment ? compartiment->subcompartments : std::span<const subcompartment_view>();
  }

  /// `intact_gewicht`, where a compartment whose weight was not given is empty.
  double loaded_weight() const { return is_gedefinieerd(intact_gewicht) ? intact_gewicht : 0; }

  /// The second liquid of a changeover tank, else null.
  const HYDLIB_VO_anderdeel_wisseltank_parameters_type* second_liquid() const {
    return is_wisseltank && wisseltank_parameters ? &*wisseltank_parameters : nullptr;
  }
};

}  // namespace sombrelk
