#pragma once

// The start of the layout model, the processing of a layout that has been read, the subdivision's answers to the
// compartment library, hull sections by any plane, and the polygons of the physical planes.

#include <functional>
#include <string_view>

#include "geom/polygon.hpp"
#include "geom/sections.hpp"
#include "layout/compartments/subdivision_interface.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// The compartment library's questions, answered from the current subdivision.
class geimplementeerde_BSP_functies_class : public BSP_functies_class {
 public:
  void release_subcompartment_leaves(CP_subcompartment_class& subcompartment) override;
  bool convert_shape_to_coordinates(CP_subcompartment_class& subcompartment, bool release_leaf) override;
  RV_solid_en_tijd_opslag_type* space_of_subcompartment(const CP_subcompartment_class& subcompartment) override;
};

/// Prepares the layout model once, also when no layout file is read: installs the subdivision's answers, takes the
/// hull into the extent box and builds the initial subdivision with its six planes. Later calls do nothing.
void LL_start_layout(bool start);

/// Lets the next `LL_start_layout` run again.
void LL_close_ship_model();

/// What opening a layout calls once it has been read: the reference and physical planes are resolved, the
/// compartments refreshed, the subdivision regenerated with its subcompartments found again (none is removed), and the
/// lost contour vertices flagged; when `assign_free_spaces`, the free spaces go to new compartments. `progress`
/// receives (empty text, 0) for each step and (empty text, -1) at the end.
void process_loaded_layout(bool assign_free_spaces, const std::function<void(std::string_view, int)>& progress);

/// The hull's section by a plane, in the plane's coordinates; cached for the run.
Tpoly_polygon LL_hull_section_polygon(const vector_type0& plane);

/// Which part of a physical plane: all of it inside the subdivided space, or only where it separates compartments.
enum class plane_contour_mode { whole_extent = 0, separating = 1 };

/// The part of the plane inside the hull, in its coordinates.
Tpoly_polygon FV_plane_contour_in_plane(FV_physical_plane_class& plane, plane_contour_mode mode);
/// The same in ship coordinates.
doorsnedes_type FV_plane_contour_polygon(FV_physical_plane_class& plane, plane_contour_mode mode);
/// The area where the plane separates two compartments, within the hull (m²).
double FV_plane_separating_area(FV_physical_plane_class& plane);

}  // namespace sombrelk
