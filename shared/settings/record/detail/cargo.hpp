/*
 * Carries the settings of the cargo programs through this program, so that they survive in the
 * shared record. The structs are plain data with defaults; where a choice has no named members, a
 * bare number stands for it. Field order and types matter even for values not used here, because
 * other programs find them by position.
 */
#pragma once

// The options of the family's cargo programs, which are only kept here.

#include <cstdint>
#include <string>

#include "compat/records/stored.hpp"

namespace sombrelk {

// The members of these have no meaning here: they are kept by position.
enum class lading_ullage_lengte_types : std::uint8_t {};
// Although the enumeration names no members, its fixed underlying type lets it hold a number. The
// highest is 1, so the values are 0 and 1.
constexpr lading_ullage_lengte_types last_member(lading_ullage_lengte_types) { return lading_ullage_lengte_types{1}; }
enum class cnt_axis_type : std::uint8_t {};
// The highest value is 3, which leaves four possible values, 0 to 3.
constexpr cnt_axis_type last_member(cnt_axis_type) { return cnt_axis_type{3}; }
enum class cnt_colour_type : std::uint8_t {};
constexpr cnt_colour_type last_member(cnt_colour_type) { return cnt_colour_type{3}; }

/// The cargo and ullage report.
struct lading_rapport_uitvoer_instellingen_type {
  bool print_lading_ullage_rapport_inclusief_bill_of_lading = false;
  lading_ullage_lengte_types lengte_lading_ullage_rapport{};
  STORED(print_lading_ullage_rapport_inclusief_bill_of_lading, lengte_lading_ullage_rapport)
};

/// Dangerous goods.
struct imdg_settings_type {
  bool administration_approval_for_transport_of_FG_FL_withFPlessthan23_under_deck = false;
  bool Draw_DOC_cargo_spaces = false;
  STORED(administration_approval_for_transport_of_FG_FL_withFPlessthan23_under_deck, Draw_DOC_cargo_spaces)
};

/// Containers and their lashing.
struct cnt_settings_type {
  // The switches differ in their defaults, so clearing the struct to zeros is not the same as
  // resetting it.
  bool stacking_at_extremes = false;
  bool spacer_above = false;
  bool spacer_below = false;
  bool use_placement_assist = true;
  bool show_extra_slots = true;
  bool colour_discharge = true;
  bool use_rotated = true;
  bool sync_aft_fore_lashing = true;
  bool supervised_lashing = true;
  // Empty braces give the number 0, the first value, for both choices.
  cnt_axis_type axis_enumeration{};
  cnt_colour_type cnt_colouring{};
  std::int32_t lashing_active_dll_type = 0;
  std::int32_t output_settings = 959;
  float lashing_ind_reduction_factor = 0;
  float overlap_margin_above_deck = 0;
  float overlap_margin_below_deck = 0;
  // The suffix keeps the constant a float like its field; comparing the field with a plain 0.022
  // would compare with a double and fail.
  float spacer_custom_above = 0.022f;
  float spacer_custom_below = 0.022f;
  // The only double among the floats. Changing it to float would alter the layout that other
  // programs expect.
  double lashing_search_depth = 2;
  std::int32_t lashing_reduction_factor = 2;
  std::string default_container_type = "22G0";  ///< an ISO 6346 size and type code
  // The order follows the declarations above, with the text last.
  STORED(stacking_at_extremes, spacer_above, spacer_below, use_placement_assist, show_extra_slots, colour_discharge,
         use_rotated, sync_aft_fore_lashing, supervised_lashing, axis_enumeration, cnt_colouring,
         lashing_active_dll_type, output_settings, lashing_ind_reduction_factor, overlap_margin_above_deck,
         overlap_margin_below_deck, spacer_custom_above, spacer_custom_below, lashing_search_depth,
         lashing_reduction_factor, default_container_type)
};

/// General cargo.
struct stukgoed_settings_type {
  // Both switches start off, so general cargo gets neither unless the settings ask for it.
  bool color_general_cargo_according_cargo_group = false;
  bool automatical_selection_general_cargo = false;
  STORED(color_general_cargo_according_cargo_group, automatical_selection_general_cargo)
};

}  // namespace sombrelk
