#pragma once

// The space that a content can take up. All volumes are net of permeability.

#include "hull/models/integration.hpp"
#include "hull/solvers/volume_function.hpp"
#include "stability/contents/detail/content.hpp"

namespace sombrelk {

/// The volume and moments of the content's compartment below `surface`, which is first raised for water on deck.
volume_moments HYDLIB_integrate_VO(const water_surface& surface, const HYDLIB_VO_type& content,
                                   surface_kind kind = surface_kind::plane);

/// The same with its centre, and its weight in the content's specific gravity.
volume_properties HYDLIB_VO_volume_at_level(const water_surface& surface, const HYDLIB_VO_type& content);

/// The above as a function for the solvers. `content` must outlive it.
volume_function volume_of(const HYDLIB_VO_type& content);

/// The liquid surface of the content's compartment at `surface` (raised for water on deck), net of permeability: its
/// area and moments seen from above.
section_moments HYDLIB_VO_surface_section(const water_surface& surface, const HYDLIB_VO_type& content);

/// The above as a function for the solvers. `content` must outlive it.
section_function section_of(const HYDLIB_VO_type& content);

/// Finds `startniveau` and `maximum_volume` unless both are known. The upright angle does this for every content, so
/// that the other angles only read them.
void measure_compartment(HYDLIB_VO_type& content);

/// Searches the level at which a measured content holds `volume`, at the trim and heel of `start`. It begins at the
/// level of `start` if that is defined. A failed search gives the best level that it saw.
floating_position level_of_volume(const HYDLIB_VO_type& content, double volume, water_surface start);

/// The level of the surface of this trim and heel that goes through `point`.
double level_through(const vector_type0& point, double trim, double heel);

struct level_range {
  double lowest = 1e10;
  double highest = -1e10;
};

/// The levels between which a surface of this trim and heel cuts the content's compartment.
level_range HYDLIB_compartment_level_range(const HYDLIB_VO_type& content, double trim, double heel);

/// How far a point lies below a surface, square to it; or its mirror image in the centre plane, if not `same_side`.
double HYDLIB_depth_below_liquid_plane(const water_surface& surface, const vector_type0& point, bool same_side = true);

void store_volume_and_centre(HYDLIB_VO_perhoek_details_type& details, const volume_moments& liquid);

}  // namespace sombrelk
