/*
 * Copies one subcompartment onto another, or lets two of them share one shape record, and reports
 * the result as a translated message. The copy is first built in a temporary subcompartment and
 * reaches the target after success, so a refusal leaves the target as it was. Shape records have
 * shared ownership, and their use count decides whether solids must be cleared before a record is
 * let go. Once a subcompartment has taken over another record, it is touched and the usage of the
 * shapes is counted anew.
 */
#include "layout/compartments/detail/copying.hpp"

#include <memory>
#include <vector>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/coordinates.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/compartments/detail/subdivision_interface.hpp"

namespace sombrelk {

namespace {

using enum CP_subcompartment_shape_types;

constexpr std::size_t copy_name_capacity = 50;

bool is_derived(const CP_subcompartment_class& s) {
  // A subcompartment without a shape counts as not derived.
  return s.shape && s.shape->is(shapetype_derived_from_physical_planes);
}

std::string type_phrase() { return " " + translate("type") + " \"" + translate("With coordinates") + "\""; }

std::string message_of(copy_status status) {
  switch (status) {
    case copy_status::done:
      return {};
    case copy_status::converted:
      return translate("Copying has been successful, for this purpose the copy has been converted to") + type_phrase() +
             ".";
    case copy_status::impossible:
      return translate("To copy this, it must be converted to") + type_phrase() +
             translate(". However, the subcompartment shape does not allow this.");
    case copy_status::origin_gone:
      return translate("The original subcompartment no longer exists, so the link cannot be created anymore.");
    case copy_status::derived_not_linked:
      return translate("Linking subcompartments is only intended for those of") + type_phrase() + ".";
  }
  return {};
}

/// Fields 3 to 8: what belongs to the subcompartment itself, not to its shape.
void copy_own_fields(const CP_subcompartment_class& source, CP_subcompartment_class& destination) {
  destination.sign = source.sign;
  destination.permeability_for_tank_volume = source.permeability_for_tank_volume;
  destination.permeability_for_damage_stability = source.permeability_for_damage_stability;
  destination.inherited_number = source.inherited_number;
  destination.convertible = source.convertible;
  destination.copied_flag = source.copied_flag;
}

}  // namespace

// Carries over the definition alone. The modification time, the current solid, the classified mark
// and the chain of pieces of the destination are not assigned here.
void CP_copy_shape_definition(const CP_subcompartment_shape_type& source, CP_subcompartment_shape_type& destination) {
  destination.name = source.name;
  destination.shape_type = source.shape_type;
  destination.rotation_angles = source.rotation_angles;
  destination.side = source.side;
  destination.frustum_kind = source.frustum_kind;
  destination.number_of_point_pairs = source.number_of_point_pairs;
  destination.frustum_points = source.frustum_points;
  destination.external_file_name = source.external_file_name;
  destination.shift_vector = source.shift_vector;
  destination.identification_point = source.identification_point;
  destination.identification_point_automatic = source.identification_point_automatic;
  // Comes last, because it works on the points that the assignments above have just put in place.
  CP_resolve_shape_coordinates(destination);
}

void CP_copy_subcompartment_properties(const CP_subcompartment_class& source, CP_subcompartment_class& destination) {
  copy_own_fields(source, destination);
  // The definition is written into the record that the destination already has, so others that
  // share that record see the change too. If either side has no shape, its own fields are still
  // copied.
  if (source.shape && destination.shape) CP_copy_shape_definition(*source.shape, *destination.shape);
}

void CP_adopt_shape(CP_subcompartment_class& receiver, CP_subcompartment_class& donor) {
  // A use count of 1 means that the receiver is the last holder and its record goes with the
  // assignment below. The solids are cleared while the record can still be reached; a record with
  // other holders keeps them.
  if (receiver.shape && receiver.shape.use_count() == 1) CP_clear_subcompartment_solids(receiver);
  receiver.shape = donor.shape;
  CP_touch_subcompartment_shape(receiver);
  CP_recount_shape_usage();
}

// Two subcompartments with the same record, or both without one, are linked already. Otherwise the
// side whose record no other subcompartment uses gives way, the copy before the origin. When both
// records are shared neither is changed, since the side that gave way would leave its own group.
link_result CP_link_shapes(CP_subcompartment_class& copy, CP_subcompartment_class& origin) {
  if (copy.shape == origin.shape) return link_result::linked;
  if (is_derived(copy) || is_derived(origin)) return link_result::impossible;
  if (!CP_shape_used_by_another(copy.shape.get(), &copy)) {
    CP_adopt_shape(copy, origin);
    return link_result::linked;
  }
  if (!CP_shape_used_by_another(origin.shape.get(), &origin)) {
    CP_adopt_shape(origin, copy);
    return link_result::linked;
  }
  return link_result::both_shared;
}

copy_outcome CP_copy_or_link_subcompartment(CP_subcompartment_class& source, CP_subcompartment_class& target,
                                            bool rename, bool link) {
  if (!source.origin) source.origin = &source;
  // A source that is itself a copy leads back to its origin, and it is the origin's properties
  // that are copied.
  CP_subcompartment_class& origin = *source.origin;
  copy_outcome outcome;
  if (&target == &origin) return outcome;
  if (link && is_derived(origin)) {
    outcome.status = copy_status::derived_not_linked;
    outcome.message = message_of(outcome.status);
    return outcome;
  }
  auto copy = std::make_unique<CP_subcompartment_class>();
  // The temporary needs a record of its own, because the copying of properties skips the shape
  // when the destination has none.
  copy->shape = CP_make_default_shape();
  CP_copy_subcompartment_properties(origin, *copy);
  if (is_derived(*copy)) {
    // The conversion is done on the temporary, so the origin stays derived from its planes. A link
    // does not come here, since a derived origin was refused above.
    outcome.status =
        BSP_functions().convert_shape_to_coordinates(*copy, false) ? copy_status::converted : copy_status::impossible;
  }
  if (link) {
    if (!CP_subcompartment_exists(&origin)) {
      outcome.status = copy_status::origin_gone;
    } else {
      copy->shape->shape_type = shapetype_frustum;
      outcome.status = copy_status::done;
      if (CP_link_shapes(*copy, origin) == link_result::impossible) outcome.status = copy_status::impossible;
      CP_recount_shape_usage();
    }
  }
  if (outcome.status == copy_status::done || outcome.status == copy_status::converted) {
    // Must precede the change of shape: whether the target is derived is read from the record that
    // it is about to lose.
    if (is_derived(target)) BSP_functions().release_subcompartment_leaves(target);
    // Only the target's own fields: its shape record may be shared with a linked subcompartment, which keeps it.
    copy_own_fields(*copy, target);
    if (target.shape && target.shape.use_count() == 1) CP_clear_subcompartment_solids(target);
    // Moving leaves the temporary without a shape, so it no longer adds to the use count of the
    // record.
    target.shape = std::move(copy->shape);
    CP_recount_shape_usage();
    CP_touch_subcompartment_shape(target);
    // The name is stored in the shape record. A linked target shares that record, and renaming it
    // would rename the origin as well.
    if (rename && !link) CP_set_copy_name(target, target.shape->name + translate(" (copy)"));
  }
  outcome.message = message_of(outcome.status);
  return outcome;
}

void CP_set_copy_name(CP_subcompartment_class& target, const std::string& name) {
  // A name that is too long is not cut off but ignored, and the old one stays. With the
  // untranslated suffix of 7 characters, a name of 43 still receives it and one of 44 does not.
  if (target.shape && name.size() <= copy_name_capacity) target.shape->name = name;
}

void CP_choose_subcompartment(CP_compartment_class& compartment, CP_subcompartment_class*& selected) {
  std::vector<std::string> names;
  // Filled in step with the names, where a subcompartment without a shape gets an empty one, so
  // that the picked index fits both lists.
  std::vector<CP_subcompartment_class*> listed;
  std::size_t current = 0;
  CP_for_each_subcompartment(compartment, [&](CP_subcompartment_class& s) {
    // If the selected one is not in this compartment, the first in the list is proposed.
    if (&s == selected) current = listed.size();
    names.push_back(s.shape ? std::string(s.shape->name) : std::string());
    listed.push_back(&s);
  });
  if (listed.empty()) {
    selected = nullptr;
  } else if (listed.size() == 1) {
    // A single candidate is taken without asking. When the popup returns no choice, the selection
    // stays as it was.
    selected = listed.front();
  } else if (const std::optional<std::size_t> pick =
                 Y_popup_choice(translate("Choose subcompartment"), names, current)) {
    selected = listed[*pick];
  }
}

}  // namespace sombrelk
