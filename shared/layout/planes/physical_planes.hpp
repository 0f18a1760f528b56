#pragma once

// The physical planes of the layout: bulkheads, decks and angled plates, whose positions are given against the
// reference planes. All of them live in one list, in the order of their insertion, for the whole run; the list is used
// from one thread at a time.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/guid.hpp"
#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"
#include "layout/planes/detail/constraints.hpp"
#include "layout/planes/detail/contour_graph.hpp"
#include "layout/planes/extended_reals.hpp"

namespace sombrelk {

struct BSP_node_type;
class FV_physical_plane_class;

/// A corner of a boundary contour: where the plane meets two other physical planes, named by their IDs.
class FV_boundary_contour_vertex_class {
 public:
  std::int32_t plane_ID_1 = 0;
  std::int32_t plane_ID_2 = 0;
  std::uint8_t fixed = 0;         ///< the class of the contour edge that ends here: 0 unused, 1 ordinary, 2 wanted
  std::uint8_t vertex_state = 0;  ///< 1 ordinary, 2 wanted in the contour
  intersection_vertex_type* ve_vertex = nullptr;  ///< of the plane's graph, where the contour was last matched
  std::array<std::int32_t, 2> working{};
  /// The two planes by GUID, as an exchange names them, until they are found; null GUIDs once resolved.
  std::array<GUID_type, 2> plane_GUIDs{};
};

/// One side of a plane's face that another plane bounds.
class FV_grensvlak_class {
 public:
  std::int32_t neighbour = 0;  ///< the ID of the bounding node's physical plane
  std::int32_t side = 1;       ///< +1: the face lies on the positive side of the bounding plane
  BSP_node_type* bounding_node = nullptr;
};

/// The kind code of every valid removed-plane record.
inline constexpr std::int32_t removed_plane_kind = 11;

/// The record of a removed plane, as the removed-plane file stores it.
struct FV_removed_physical_plane_type {
  std::int32_t kind = removed_plane_kind;
  GUID_type GUID;
  FILETIME time;  ///< unset until synchronised with a remote system
  STORED(kind, GUID, time)

  friend bool operator==(const FV_removed_physical_plane_type&, const FV_removed_physical_plane_type&) = default;
};
static_assert(binarySize<FV_removed_physical_plane_type> == 28);

/// Where a plane lies against the ship's extent box.
enum class plane_position : std::uint8_t { not_set = 0, interior = 1, at_maximum = 2, at_minimum = 3 };

class FV_physical_plane_class {
 public:
  FV_physical_plane_class();
  ~FV_physical_plane_class();
  FV_physical_plane_class(const FV_physical_plane_class&) = delete;
  FV_physical_plane_class& operator=(const FV_physical_plane_class&) = delete;

  std::int32_t ID = 0;
  GUID_type GUID;
  FILETIME remote_time_stamp;
  FILETIME last_modification_time;  ///< renewed by a new name and when the contour loses vertices
  FILETIME last_synchronization_time;
  bool flag = true;
  std::string name;
  std::string second_name;
  std::string abbreviation;
  std::array<std::int32_t, 2> integers{};
  std::array<float, 3> reals{0, 0, 0.0005f};
  RV_reference_plane_equation_type plane_definition;  ///< the kind of its distance carries the position class
  std::array<RV_point, 3> definition_points;          ///< of an angled plane
  std::uint8_t byte = 0;
  std::array<float, 4> colour{0.7f, 0.7f, 0.7f, 1.0f};
  randvoorwaarde_bij_onderdeel_type constraints;
  std::int32_t integer = 0;
  bool excluded_from_optimisation = false;
  std::array<bool, 2> flags{false, true};
  std::array<std::int32_t, 4> values{};
  std::array<double, 2> doubles{};
  /// The ring of the boundary contour, in order; empty for a plane that bounds wherever it crosses.
  std::vector<std::unique_ptr<FV_boundary_contour_vertex_class>> boundary_contour_vertices;

  // What the subdivision keeps on the plane while it runs.
  std::vector<BSP_node_type*> leaf_nodes;  ///< the splitting nodes of this plane
  std::vector<FV_grensvlak_class> boundary_faces;
  VE_graph_type ve_graph;
  /// The last trace that looked for vertices of the contour it lost; a check of the contour takes its path from it
  /// when the graph reads as it did then.
  VE_kept_trace lost_vertex_trace;
  std::vector<std::unique_ptr<intersection_vertex_type>> ve_vertices;
  std::vector<intersection_connection_type> trace_segments;
  std::vector<intersection_solid_type> leaf_sections;
  bool being_removed = false;
  bool touches_removed_plane = false;
  bool contour_changed = false;
  bool sections_classified = false;
  bool overlaps_coincident_plane = false;
  bool regeneration_claimed = false;
  /// Its last insertion into the subdivision split every leaf that it crossed (or left it to a plane that coincides
  /// with it).
  bool took_every_section = true;
  std::int32_t working_integer = -1;
  std::int32_t creation_sequence = 0;
};

/// The planes, 1..n held from index 0.
inline std::vector<std::unique_ptr<FV_physical_plane_class>> FV_physical_plane_list;
/// The highest ID handed out or registered.
inline std::int32_t FV_last_plane_ID = 0;
inline std::vector<FV_removed_physical_plane_type> FV_removed_physical_planes;

using FV_plane_list = std::vector<std::unique_ptr<FV_physical_plane_class>>;

std::int32_t FV_number_of_physical_planes();
/// Null outside 1..n.
FV_physical_plane_class* FV_physical_plane(std::int32_t i);
/// The first index that holds it, else 0.
std::int32_t FV_index_of_physical_plane(const FV_physical_plane_class* plane);
/// 1..n of `list` in order, until the predicate answers false.
void FV_for_each_physical_plane(const FV_plane_list& list,
                                const std::function<bool(FV_physical_plane_class&)>& predicate);
/// The plane with the ID in `list`; when `also_global` and `list` is not the global list, a match there wins.
FV_physical_plane_class* FV_find_physical_plane_by_ID(const FV_plane_list& list, std::int32_t ID, bool also_global);
FV_physical_plane_class* FV_physical_plane_with_ID(std::int32_t ID);
FV_physical_plane_class* FV_find_physical_plane_by_GUID(const FV_plane_list& list, const GUID_type& guid,
                                                        bool also_global);
/// The first plane whose abbreviation is the text, ignoring case; null for a text of white space.
FV_physical_plane_class* FV_find_physical_plane_by_name(const FV_plane_list& list, std::string_view text);

/// A plane with the defaults, not in any list; with an ID and a GUID when `assign_ID`.
std::unique_ptr<FV_physical_plane_class> FV_new_physical_plane(bool assign_ID);
void FV_assign_new_ID(FV_physical_plane_class& plane);
void FV_register_plane_ID(const FV_physical_plane_class& plane);
/// A new plane with an ID, at a position clamped to 1..n+1 of the global list.
FV_physical_plane_class& FV_insert_new_physical_plane(std::int32_t position);
/// The same for a plane that is made already.
FV_physical_plane_class& FV_insert_physical_plane(std::unique_ptr<FV_physical_plane_class> plane,
                                                  std::int32_t position);
/// Every plane that is not interior gets the GUID of zeros whose last byte is its ID, the same in every model.
void FV_set_extreme_plane_GUIDs();

/// Stores the definition with the time now, its position class and the generated name.
void FV_set_plane_definition(FV_physical_plane_class& plane, const RV_reference_plane_equation_type& definition);
/// (n, d); NaN when the definition does not resolve.
vector_type0 FV_absolute_plane_equation(FV_physical_plane_class& plane);
void FV_set_position_class(FV_physical_plane_class& plane);
/// The class in ship axes: 2 on the maximum face of the extent box, 3 on the minimum face.
plane_position FV_plane_position_kind(FV_physical_plane_class& plane);
std::string FV_generated_name(FV_physical_plane_class& plane);
/// The text without white space around it; the modification time changes only with the name.
void FV_rename_physical_plane(FV_physical_plane_class& plane, std::string_view text);
/// A new vertex with its defaults at a position clamped to 1..n+1.
FV_boundary_contour_vertex_class& FV_add_boundary_contour_vertex(FV_physical_plane_class& plane, std::int32_t position);
/// Nothing outside 1..n.
void FV_remove_boundary_contour_vertex(FV_physical_plane_class& plane, std::int32_t j);
void FV_remove_all_boundary_contour_vertices(FV_physical_plane_class& plane);
/// A new list with a copy of every vertex of `source`, or none when `source` is empty.
std::vector<std::unique_ptr<FV_boundary_contour_vertex_class>> FV_copy_boundary_contour_vertices(
    const std::vector<std::unique_ptr<FV_boundary_contour_vertex_class>>& source);
/// The three definition points in order.
void FV_for_each_definition_point(FV_physical_plane_class& plane, const std::function<void(RV_point&)>& visit);
/// Destroys every plane; the list stays.
void FV_remove_all_physical_planes();

/// Whether the plane bounds spaces everywhere it crosses the ship: a plane on a face of the extent box.
inline bool FV_is_extreme(FV_physical_plane_class& plane) {
  const plane_position cls = FV_plane_position_kind(plane);
  return cls == plane_position::at_maximum || cls == plane_position::at_minimum;
}

}  // namespace sombrelk
