#pragma once

// Walks over the coordinate triples of compartments and shapes, and the letters of sounding pipes and gauges.

#include <cstdint>
#include <functional>
#include <optional>

#include "compat/values/sets.hpp"
#include "layout/compartments/compartment.hpp"

namespace sombrelk {

using coordinate_visit = std::function<void(RV_point&)>;

/// Every point of the three pipes (all 50, or those in use), then every special point (all 40, or those in use).
void CP_for_each_compartment_coordinate(CP_compartment_class& compartment, bool used_only,
                                        const coordinate_visit& visit);

/// Links and resolves every point of its pipes and special points. Those still as a new compartment has them have
/// nothing to link, and stay without storage.
void CP_resolve_compartment_coordinates(CP_compartment_class& compartment);

/// Without `used_only` all 12 pairs (aft then forward), the shift vector and the identification point; with it the
/// pairs in use of a frustum or derived shape, the shift of an external one, nothing of a solid model.
void CP_for_each_shape_coordinate(CP_subcompartment_shape_type& shape, bool used_only, const coordinate_visit& visit);

/// Links and resolves every coordinate of the shape. The pairs and the shift vector that have nothing to link keep
/// what they hold, shared or their own.
void CP_resolve_shape_coordinates(CP_subcompartment_shape_type& shape);

/// Value 0 from the principal plane of each axis, finite.
void CP_init_coordinate(RV_point& point);

/// Touches every shape of which a coordinate has moved with its reference planes.
void CP_touch_shapes_after_reference_change();

/// "A" to "J" for letters 1 to 10, a blank otherwise, and "-" for an item not in use unless that is ignored.
char CP_letter_of_code(std::int32_t code, bool ignore_activity);

using letter_set = Set_ct<char>;

struct collected_letters {
  bool pipe_found = false;
  bool gauge_found = false;
  letter_set pipe_letters;
  letter_set gauge_letters;
};

/// The letters of pipes 1 and 2 and of the pressure gauges in use.
collected_letters CP_collect_letters(const CP_compartment_class* compartment, bool only_active);

/// Among which items a letter must be unique.
enum class letter_group : std::int32_t { pipes = 0, gauges = 1, pipes_and_gauges = 2 };

struct letters_in_use {
  letter_set taken;  ///< by the other items of the group
  bool active = false;
  char letter = ' ';
};

/// The letters that the other items of the group have, with the code's own letter and whether it is in use. The item
/// itself may be one of the compartment's own: it does not count.
letters_in_use CP_letters_in_use(std::int32_t& code, const CP_compartment_class* compartment, letter_group which);

/// Keeps the code's letter when no other item of the group has it, else takes the first free one of A to J, keeping
/// the active bit; false, and the code as it was, when all ten are taken. The item itself may be one of the
/// compartment's own: it does not count.
bool CP_find_free_letter(std::int32_t& code, const CP_compartment_class* compartment, letter_group which);

/// The first pressure gauge; that of a code, active bit included.
std::optional<point_table_entry> CP_first_pressure_gauge(const CP_compartment_class& compartment);
std::optional<point_table_entry> CP_pressure_gauge_with_code(const CP_compartment_class& compartment,
                                                             std::int32_t code);

}  // namespace sombrelk
