#pragma once

// The section of a compartment by a plane, combined from its subcompartments, and the compartment's short number.

#include <cstdint>
#include <functional>

#include "geom/polygon.hpp"
#include "layout/compartments/compartment.hpp"

namespace sombrelk {

/// The ID number when it fits in 16 bits; otherwise the smallest positive number that no compartment of the list has
/// as the lowest 16 bits of its ID number. For exports that carry 16-bit numbers.
std::int32_t CP_short_number(const CP_compartment_class& compartment);

/// Brings the bodies of all the compartment's subcompartments up to date.
void CP_update_compartment_solids(CP_compartment_class& compartment);

enum class section_reporting { none, each_subcompartment };
enum class section_overlaps { skip, find };

struct compartment_section {
  Tpoly_polygon section;  ///< what the subcompartments add, less what they take off, in the plane's (u, v)
  Tpoly_polygon overlap;  ///< where two adding subcompartments overlap by more than `smallest_overlap`
};

/// An overlap of at most this area (m²) is no overlap.
inline constexpr double smallest_overlap = 0.01;

/// The section of the compartment by `plane` (a, b, c, w of its equation). Subcompartments whose shape is a solid model
/// or has no body take no part. With `each_subcompartment`, `report` gets each subcompartment's own section, its
/// contours flagged as holes for one that takes volume off. A plane through the centre line plane is moved 1 mm off it.
compartment_section CP_compartment_section(
    CP_compartment_class& compartment, const vector_type0& plane, section_reporting reporting,
    section_overlaps overlaps, const std::function<void(const Tpoly_polygon&, CP_subcompartment_class&)>& report = {});

}  // namespace sombrelk
