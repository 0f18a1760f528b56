/*
 * Copies the sign, permeabilities and solid data of a compartment's subcompartments into a view,
 * and translates between numeric IDs and GUIDs. Building a view first updates each solid, so it
 * needs a compartment it may change. The lookups turn a null find into an empty optional.
 */
#include "layout/compartments/detail/stability_views.hpp"

#include "layout/compartments/detail/solid_update.hpp"

namespace sombrelk {

compartment_view CP_compartment_view(CP_compartment_class& compartment) {
  compartment_view view;
  CP_for_each_subcompartment(compartment, [&](CP_subcompartment_class& s) {
    // The update comes before the shape is read, since the body tested below may depend on it.
    CP_update_subcompartment_solid(s, update_stage::integrated, update_mode::body);
    subcompartment_view part;
    // Without a body the part keeps its default model and side but is still added, so the view has
    // one part per subcompartment visited.
    if (s.shape && s.shape->has_body) {
      part.integration_model = s.shape->body().integration_model;
      part.side = s.shape->side;
    }
    part.sign = s.sign;
    part.permeability_for_tank_volume = s.permeability_for_tank_volume;
    part.permeability_for_damage_stability = s.permeability_for_damage_stability;
    view.subcompartments.push_back(part);
  });
  return view;
}

std::optional<GUID_type> layout_compartment_directory::compartment_GUID(std::int32_t compartment_ID) const {
  const CP_compartment_class* compartment = CP_find_compartment_by_ID(compartment_ID);
  return compartment ? std::optional(compartment->GUID) : std::nullopt;
}

std::optional<std::int32_t> layout_compartment_directory::compartment_ID(const GUID_type& compartment) const {
  const CP_compartment_class* found = CP_find_compartment_by_GUID(compartment);
  return found ? std::optional(found->ID) : std::nullopt;
}

std::optional<GUID_type> layout_compartment_directory::subcompartment_GUID(std::int32_t compartment_ID,
                                                                           std::int32_t number) const {
  // An unknown compartment goes into the inner call as a null pointer; only the final pointer is
  // tested here.
  const CP_subcompartment_class* s = CP_subcompartment(CP_find_compartment_by_ID(compartment_ID), number);
  return s ? std::optional(s->GUID) : std::nullopt;
}

std::optional<std::int32_t> layout_compartment_directory::owner_ID(const GUID_type& subcompartment) const {
  const located_subcompartment found = CP_find_subcompartment_anywhere_by_GUID(subcompartment);
  return found.compartment ? std::optional(found.compartment->ID) : std::nullopt;
}

}  // namespace sombrelk
