#pragma once

// The records of the layout project file that are not objects of the model as they stand: a compartment record is the
// compartment's stored fields and where its subcompartments lie, a subcompartment record its stored fields and the
// number of its shape. Shapes, reference planes, constraints and tank tables are stored as the model holds them.

#include <cstdint>

#include "layout/compartments/compartment.hpp"
#include "layout/planes/detail/constraints.hpp"
#include "layout/planes/reference_planes.hpp"

namespace sombrelk {

/// The place of a compartment's subcompartments in their section: 1-based; 0 and 0 without a subcompartment list.
struct subcompartment_range {
  std::int32_t first = 0;
  std::int32_t count = 0;
  STORED(first, count)
};

inline constexpr std::int32_t compartment_record_size =
    binarySize<CP_compartment_class> + binarySize<subcompartment_range>;
inline constexpr std::int32_t subcompartment_record_size = binarySize<CP_subcompartment_class> + sizeof(std::int32_t);
inline constexpr std::int32_t shape_record_size = binarySize<CP_subcompartment_shape_type>;
inline constexpr std::int32_t reference_plane_record_size = binarySize<RV_reference_plane_class>;
inline constexpr std::int32_t constraint_record_size = binarySize<randvoorwaarde_type>;
inline constexpr std::int32_t tank_table_record_size = binarySize<CP_tanktabel_type>;
inline constexpr std::int32_t tank_table_line_size = binarySize<CP_tanktabel_element>;

static_assert(compartment_record_size == 24168);
static_assert(subcompartment_record_size == 102);
static_assert(shape_record_size == 2985);
static_assert(reference_plane_record_size == 520);
static_assert(constraint_record_size == 173);
static_assert(tank_table_record_size == 62 && tank_table_line_size == 29);

/// The record versions that the writer gives its sections.
inline constexpr std::int32_t current_section_version = 3;
inline constexpr std::int32_t current_tank_table_version = 2;

}  // namespace sombrelk
