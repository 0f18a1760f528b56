#pragma once

#include <cstdint>

#include "brep/model/solid.hpp"

namespace sombrelk {

/// In place of a class for the caps: they get class 0, and the cut is made in the order `null_edge_order::x_scaled`.
constexpr intptr_t x_scaled_cap_klasse = 0x7FFFFF37;

struct split_options {
  intptr_t cap_klasse = 0;  ///< the `face_klasse` of the faces that close the parts
  bool clean_up = false;    ///< run `check_coinciding_opposite_faces` on the parts of a cut
};

struct split_parts {
  owned_solid positive;
  owned_solid negative;

  bool was_cut() const { return positive && negative; }
  bool failed() const { return !positive && !negative; }
};

/// Whether cuts may be made side by side, each with its numbers deferred (`brep/model/deferred_numbering.hpp`) and
/// committed in turn, and give what they would give made in turn: not while a journal records the modeller's work or
/// its diagnostics are written, nor when the counters come near the stand-ins.
bool cuts_can_be_deferred();

/// Cuts a solid into its parts on the two sides of a plane: new, closed solids without name or properties. One that the
/// plane does not cross is handed back itself as the part on its side, the negative one if it lies in the plane.
///
/// Where the faces do not agree on the course of the cut, the solid is cleaned up first, and if need be the plane is
/// moved by 0.1 µm. `solid` is null afterwards, unless even that failed: then it is still the caller's, and whole.
split_parts split_solid_by_plane(owned_solid& solid, const vector_type0& plane, const split_options& options = {});

}  // namespace sombrelk
