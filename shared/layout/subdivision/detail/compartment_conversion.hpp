#pragma once

// Compartments given by coordinates turned into a plane model: the faces of their solids become physical planes, and
// every converted subcompartment owns a space of the subdivision they make.

#include <functional>
#include <memory>
#include <string_view>

#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

class CP_compartment_class;
class CP_subcompartment_class;

enum class conversion_role { excluded = 0, positive = 1, negative = 2 };

/// Whether subcompartment `index` of the compartment takes part, and how; `subcompartment` is handed back.
conversion_role subcompartment_conversion_role(CP_compartment_class& compartment, std::int32_t index,
                                               CP_subcompartment_class*& subcompartment);

/// Every face of the solid is flat within 1e-5 m.
bool solid_faces_are_planar(const solid_type* solid);

/// Converts the convertible compartments. `question` gets a text and answers true for yes; `progress` gets a text and
/// a whole number.
void convert_compartments_to_physical_planes(std::unique_ptr<BSP_node_type>& root, FV_plane_list& planes,
                                             const std::function<bool(std::string_view)>& question,
                                             const std::function<void(std::string_view, int)>& progress);

}  // namespace sombrelk
