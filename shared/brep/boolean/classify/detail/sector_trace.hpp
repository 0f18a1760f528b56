#pragma once

// The sectors round a point, for the trace. With diagnostics off these do nothing.

#include <string_view>

#include "brep/boolean/classify/detail/sectors.hpp"

namespace sombrelk {

void trace_sectors(const sector_table& table, const vector_type0& point);

/// Every pair under the label, with the directions that bound its sectors.
void trace_all_pairs(std::string_view label, const sector_table& table);

/// The heading, and then the pairs that intersect.
void trace_intersecting_pairs(std::string_view heading, const sector_table& table);

}  // namespace sombrelk
