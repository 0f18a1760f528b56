#pragma once

// Copying and linking subcompartments. A copy gets a shape record of its own with the same definition; a link shares
// the origin's record, so that a later change shows in both. A shape derived from the physical planes is first turned
// into one of coordinates, and is never shared.

#include <cstdint>
#include <string>

#include "layout/compartments/compartment.hpp"

namespace sombrelk {

enum class copy_status : std::uint8_t {
  done,               ///< or nothing to do
  converted,          ///< copied, after the copy was turned into coordinates
  impossible,         ///< the shape cannot be turned into coordinates, or linked; nothing changed
  origin_gone,        ///< the origin is in no compartment any more; nothing changed
  derived_not_linked  ///< a shape of the physical planes cannot be linked; nothing changed
};

struct copy_outcome {
  copy_status status = copy_status::done;
  std::string message;  ///< empty when done
};

/// Gives the target the definition of the source's origin: a copy, or with `link` the same shape record. With
/// `rename` a copy's shape is named for the original, with " (copy)".
copy_outcome CP_copy_or_link_subcompartment(CP_subcompartment_class& source, CP_subcompartment_class& target,
                                            bool rename, bool link);

/// The sign, the permeabilities, the inherited number and the two flags; then the definition of the shape.
void CP_copy_subcompartment_properties(const CP_subcompartment_class& source, CP_subcompartment_class& destination);

/// The definition, from the name to the identification point, resolved again in the destination.
void CP_copy_shape_definition(const CP_subcompartment_shape_type& source, CP_subcompartment_shape_type& destination);

enum class link_result { linked, both_shared, impossible };

/// Makes the two share one shape record, if one of them is not shared already.
link_result CP_link_shapes(CP_subcompartment_class& copy, CP_subcompartment_class& origin);

/// The receiver lets go of its shape record, and takes the donor's.
void CP_adopt_shape(CP_subcompartment_class& receiver, CP_subcompartment_class& donor);

/// A name of at most 50 bytes for the target's shape; a longer one is not taken.
void CP_set_copy_name(CP_subcompartment_class& target, const std::string& name);

/// Lets the user pick one of the subcompartments of the compartment; a lone one is picked without asking.
void CP_choose_subcompartment(CP_compartment_class& compartment, CP_subcompartment_class*& selected);

}  // namespace sombrelk
