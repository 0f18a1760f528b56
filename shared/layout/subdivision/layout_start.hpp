#pragma once

// The start of the layout model, the processing of a layout that has been read, the subdivision's answers to the
// compartment library, hull sections by any plane, and the polygons of the physical planes.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_header.hpp"
#include "brep/model/solid.hpp"
#include "compat/values/arrays.hpp"
#include "geom/matrix.hpp"
#include "geom/polygon.hpp"
#include "geom/sections.hpp"
#include "layout/compartments/detail/subdivision_interface.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// The compartment library's questions, answered from the current subdivision.
class geimplementeerde_BSP_functies_class : public BSP_functies_class {
 public:
  void release_subcompartment_leaves(CP_subcompartment_class& subcompartment) override;
  bool convert_shape_to_coordinates(CP_subcompartment_class& subcompartment, bool release_leaf) override;
  RV_solid_en_tijd_opslag_type* space_of_subcompartment(const CP_subcompartment_class& subcompartment) override;
  std::vector<RV_solid_en_tijd_opslag_type*> spaces_of_subcompartments(
      std::span<const CP_subcompartment_class* const> subcompartments) override;
  std::shared_ptr<void> quick_space_lookups() override;
};

/// Prepares the layout model once, also when no layout file is read: installs the subdivision's answers, takes the
/// hull into the extent box and builds the initial subdivision with its six planes. Without a hull there is no extent
/// box, and so neither envelopes nor a subdivision. Later calls do nothing.
void LL_start_layout(bool start);

/// Closes the ship's model: forgets the hull, the extent box and the hull sections, lets go of the openings file and
/// empties the openings table, and lets the next `LL_start_layout` run again, for the ship that is then current.
void LL_close_ship_model();

/// What opening a layout calls once it has been read: the reference and physical planes are resolved, the
/// compartments refreshed, the subdivision regenerated with its subcompartments found again (none is removed), and the
/// lost contour vertices flagged; when `assign_free_spaces`, the free spaces go to new compartments. `progress`
/// receives (empty text, 0) for each step and (empty text, -1) at the end.
/// Gives the report on the compartment definitions that were found wrong or corrected (empty when there were none),
/// and with `show_report` shows it in a window too.
std::string process_loaded_layout(bool assign_free_spaces, bool show_report,
                                  const std::function<void(std::string_view, int)>& progress);

/// The hull's section by a plane, in the plane's coordinates, its vertices tagged -77; cached until the ship closes,
/// and a plane within `LL_section_tolerance` of one asked before gets that one's section.
Tpoly_polygon LL_hull_section_polygon(const vector_type0& plane);
/// How far (m) two planes may lie apart and share a hull section.
double LL_section_tolerance();

/// The boxes round the ship: the extent box itself, and one larger by the envelope margin in every direction. Built
/// when the layout starts.
inline owned_solid LL_exact_hull_envelope;
inline owned_solid LL_wide_hull_envelope;
/// Percentage by which the wide envelope is larger than the extent box.
inline std::int32_t LL_envelope_margin = 10;

/// The extent box enlarged by `margin` per cent of its size, centred on it.
void LL_make_hull_envelope(owned_solid& solid, float margin);
/// Links every face of the solid that lies in the plane of a subdivision node with a physical plane to that node
/// (in `aux_ref_1`); the last such node wins.
void LL_link_faces_to_planes(solid_type* solid);

/// How the layout shows one type of object, in each of its two variants. The colours are red, green, blue and
/// opacity, each 0 to 1.
struct LL_object_type_entry {
  std::string name;
  StaticArray<std::array<float, 4>, 0, 1> colour;
  StaticArray<std::array<float, 4>, 0, 1> view_set;
  std::array<bool, 2> flags{};
};

/// The layout's view record; the start of the layout sets its defaults.
struct LL_layout_view_type {
  std::uint32_t signature = file_signature;
  std::int32_t version = 1;
  std::int32_t count = 0;
  StaticArray<std::uint8_t, 1, 25> entries;
  StaticArray<LL_object_type_entry, 0, 20> object_types;  ///< 0 to 12 are used
};
inline LL_layout_view_type LL_layout_view;

/// The types that the layout shows, by their numbers in `LL_layout_view.object_types`.
inline constexpr std::uint8_t last_object_type = 12;

/// A type outside 0 to 20 or a variant outside 0 to 1 is a program error, and so is a palette colour above 23.
void LL_set_object_type_colour(int variant, int type, float red, float green, float blue, float opacity);
void LL_set_object_type_vector(int variant, int type, float e1, float e2, float e3);
/// The colour of that number in the window framework's palette, opaque.
void LL_set_object_type_palette_colour(int variant, int type, int number);

/// What the layout shows; the plural for types 0 to 11, and an empty text for a type above 12.
std::string LL_object_type_name(std::uint8_t type, bool plural);
/// Spaces and slashes become "-", apostrophes and parentheses go, and the text is cut to 30 characters.
void LL_sanitise_name(std::string& text);
void LL_tag_polygon_vertices(Tpoly_polygon& polygon, std::int32_t tag);
/// The loop as one contour in the coordinates that `to_plane` gives, its first vertex repeated after the last; each
/// vertex is tagged with the loop's place in its face.
Tpoly_polygon LL_loop_to_polygon(const loop_type* loop, const matrix_4x4& to_plane);
/// The loop's vertices in ship coordinates, the first repeated at the end.
doorsnedes_type LL_loop_to_sections(const loop_type* loop);

/// Which part of a physical plane: all of it inside the subdivided space, or only where it separates compartments.
enum class plane_contour_mode { whole_extent = 0, separating = 1 };

/// The part of the plane inside the hull, in its coordinates.
Tpoly_polygon FV_plane_contour_in_plane(FV_physical_plane_class& plane, plane_contour_mode mode);
/// The same in ship coordinates.
doorsnedes_type FV_plane_contour_polygon(FV_physical_plane_class& plane, plane_contour_mode mode);
/// The area where the plane separates two compartments, within the hull (m²).
double FV_plane_separating_area(FV_physical_plane_class& plane);

}  // namespace sombrelk
