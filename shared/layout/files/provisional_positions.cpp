/*
 * Turns positions that name their reference plane by GUID into linked ones, across compartments,
 * their shapes, reference planes and physical planes. One `linker` passes over them all and adds
 * up the positions that stay unresolved, which the reporting variant then tells the user.
 */
#include "layout/files/detail/provisional_positions.hpp"

#include <fmt/format.h>

#include <set>
#include <utility>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/files/detail/section_codec.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"

namespace sombrelk {
namespace {

class linker {
 public:
  // Walks the value twice: a read-only search first, then a changing pass only if the search found
  // a GUID.
  template <class T>
  void link(T& value) {
    // Only a position that names its plane by GUID changes. The others are looked at first through a const reference,
    // so that the points which a shape shares with every new one stay without storage of their own.
    bool provisional = false;
    for_each_stored_position(std::as_const(value), [&provisional](const RV_extended_real_type& e) {
      provisional = provisional || e.kind == RV_oneindig_type::by_GUID;
    });
    if (!provisional) return;
    for_each_stored_position(value, [this](RV_extended_real_type& e) {
      // The kind is tested again after the call because a position that is still `by_GUID` found
      // no plane; it is counted and left in place.
      RV_link_reference_by_GUID(e, true);
      if (e.kind == RV_oneindig_type::by_GUID) ++unlinked;
    });
  }

  std::int32_t unlinked = 0;
};

}  // namespace

std::int32_t link_provisional_positions() {
  linker positions;
  // Subcompartments can share a shape. Without this set, a shape with one unresolved position used
  // by two subcompartments would count as 2 instead of 1.
  std::set<const CP_subcompartment_shape_type*> shapes;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    positions.link(compartment);
    for (const auto& subcompartment : compartment.subcompartments)
      if (subcompartment->shape && shapes.insert(subcompartment->shape.get()).second)
        positions.link(*subcompartment->shape);
  });
  // Positions run from 1 up to and including the highest, and one without a plane gives null and
  // is passed over.
  for (std::int32_t position = 1; position <= RV_highest_reference_plane_position(); ++position)
    if (RV_reference_plane_class* plane = RV_reference_plane(position)) positions.link(*plane);
  for (const auto& plane : FV_physical_plane_list) {
    positions.link(plane->plane_definition);
    positions.link(plane->definition_points);
  }
  return positions.unlinked;
}

void link_provisional_positions_and_report() {
  const std::int32_t unlinked = link_provisional_positions();
  if (unlinked == 0) return;
  Y_message(translate_sentence("$s positions name a reference plane that the layout does not hold. They keep the "
                               "number that they were read with.",
                               {fmt::format("{}", unlinked)}),
            message_kind::informative);
}

}  // namespace sombrelk
