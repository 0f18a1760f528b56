#pragma once

// Computing the tank tables of the compartments: for each trim of its settings, upright and, when wanted, at each heel
// angle of the settings to both sides, a table of lines at regular levels with the volume, its centre and the moments
// of inertia of the liquid surface.
//
// A line holds: c1 the level (m, as in `water_surface`), c2 the volume (m³, times the permeabilities for tank volume),
// c3 to c5 the centre x, y and z (m), c6 the transverse and c7 the longitudinal moment of inertia of the free surface
// (m⁴). A table's floats hold its trim, heel, step and the aft and forward x of the compartment's geometry.

#include "hull/solvers/body_properties.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/tank_tables/detail/table_settings.hpp"
#include "stability/contents/compartment_view.hpp"

namespace sombrelk {

/// The volume and weight below a water surface of the parts of a compartment, each times its sign and its
/// permeability for tank volume. The view must outlive the function.
volume_function contents_function(const compartment_view& view, double density);

/// The section of the same parts by a flat water surface, each times the same factors: the liquid surface.
section_function contents_section(const compartment_view& view);

/// The contents of a compartment below a water surface, with the properties of that surface. The weight uses the
/// compartment's design density when it has one.
small_heel_properties compartment_contents_at(CP_compartment_class& compartment, const water_surface& surface);

/// Computes anew the tables of every compartment that is selected for output (or of all, with `recompute_all`), has
/// subcompartments and whose tables are out of date. The compartments are shared out over the worker threads; each is
/// computed by one. True when at least one compartment was taken up.
bool compute_tank_tables(bool recompute_all);

}  // namespace sombrelk
