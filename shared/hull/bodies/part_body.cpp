/*
 * Takes the totals of a body from its facets at construction, and builds a solid only when first
 * asked whether there is one.
 */
#include "hull/bodies/detail/part_body.hpp"

#include "hull/shapes/detail/solid_building.hpp"

namespace sombrelk {

part_body::part_body(part_description description)
    : description_(std::move(description)), facets_(facets_of(description_.shape), description_.factor) {
  set_totals(facets_.whole(), facets_.bounds());
}

bool part_body::has_solid() const {
  // Later calls reuse the stored answer; a build that throws leaves the flag unset, so the next
  // call tries again.
  std::call_once(solid_tried_, [this] { has_solid_ = description_.gives_solid && solid_from(description_.shape); });
  return has_solid_;
}

}  // namespace sombrelk
