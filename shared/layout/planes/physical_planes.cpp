/*
 * Keeps the global list of layout planes, which owns its entries, and derives each plane's class
 * and generated name from its equation. Callers count positions from 1, with 0 or null for a plane
 * that is not found, while the list itself counts from 0. New planes draw their IDs from the
 * shared counter `FV_last_plane_ID`, which holds the last number given out, so a plane that
 * arrives with its own ID has to be registered before the next one is drawn. Setting a definition
 * normalises and stamps it, then classifies the plane against the extents, then names it, and each
 * step works on the result of the one before.
 */
#include "layout/planes/physical_planes.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/text/translation.hpp"
#include "base/time/time_stamps.hpp"
#include "compat/errors.hpp"
#include "geom/plane.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

// Turns a position counted from 1 into an insertion index from 0, where count + 1 means at the
// end. Positions outside are pulled in: with 3 entries, -2 gives index 0 and 9 gives index 3.
std::size_t clamped_place(std::int32_t position, std::size_t count) {
  return static_cast<std::size_t>(std::clamp<std::int64_t>(position, 1, static_cast<std::int64_t>(count) + 1) - 1);
}

bool is_white(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The result is a view into the caller's text, so it lives no longer than that text does.
std::string_view stripped(std::string_view text) {
  while (!text.empty() && is_white(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && is_white(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The lengths are compared first because `std::equal` with three iterators reads as many
// characters from b as a has. The casts to unsigned char are needed since `std::tolower` is
// undefined for negative values other than EOF.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

/// The class of a plane in ship axes, from its equation and the extent box.
plane_position class_in_ship_axes(const vector_type0& equation) {
  return static_cast<plane_position>(CP_plane_position_in_extents(equation));
}

/// The stored kind is relative to the normal: 2 and 3 change places when the dominant component is positive.
plane_position relative_to_normal(plane_position cls, const vector_type0& equation) {
  // In n·p + d = 0 a positive normal gives d the opposite sign to the position: with normal +x a
  // plane at x = 200 has d = -200, so the ship's maximum goes with the lowest d. With normal -x, d
  // = +200 and both agree. The swap undoes itself, so the same function serves for storing the
  // kind and for reading it back.
  if (cls != plane_position::at_maximum && cls != plane_position::at_minimum) return cls;
  if (vector_dominant_axis_negative(equation)) return cls;
  return cls == plane_position::at_maximum ? plane_position::at_minimum : plane_position::at_maximum;
}

// A match in the global list wins over one in `list`, which is returned only when the global list
// has none. Within a list the first match counts, and empty entries are passed over.
template <typename Match>
FV_physical_plane_class* find_in(const FV_plane_list& list, bool also_global, Match match) {
  FV_physical_plane_class* found = nullptr;
  for (const auto& plane : list) {
    if (plane && match(*plane)) {
      found = plane.get();
      break;
    }
  }
  if (also_global && &list != &FV_physical_plane_list) {
    for (const auto& plane : FV_physical_plane_list) {
      if (plane && match(*plane)) return plane.get();
    }
  }
  return found;
}

}  // namespace

// The definition points start at value 0 from the principal planes with their kind still not set,
// so they do not yet count as given points.
FV_physical_plane_class::FV_physical_plane_class() : last_modification_time(now_local_time_stamp()) {
  for (RV_point& point : definition_points) RV_init_point(point, false);
}

FV_physical_plane_class::~FV_physical_plane_class() = default;

std::int32_t FV_number_of_physical_planes() { return static_cast<std::int32_t>(FV_physical_plane_list.size()); }

FV_physical_plane_class* FV_physical_plane(std::int32_t i) {
  if (i < 1 || i > FV_number_of_physical_planes()) return nullptr;
  return FV_physical_plane_list[static_cast<std::size_t>(i - 1)].get();
}

// Compares addresses, not IDs or GUIDs, so a copy of a listed plane gives 0.
std::int32_t FV_index_of_physical_plane(const FV_physical_plane_class* plane) {
  for (std::size_t i = 0; i < FV_physical_plane_list.size(); ++i) {
    if (FV_physical_plane_list[i].get() == plane) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

void FV_for_each_physical_plane(const FV_plane_list& list,
                                const std::function<bool(FV_physical_plane_class&)>& predicate) {
  // The count is taken once, so planes that the predicate appends are not visited, and the size is
  // tested again so that removals cannot lead past the end. Removing the current plane moves the
  // next one into its place, and that one is then skipped. A false result ends the loop.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n && i < list.size(); ++i) {
    if (list[i] && !predicate(*list[i])) return;
  }
}

FV_physical_plane_class* FV_find_physical_plane_by_ID(const FV_plane_list& list, std::int32_t ID, bool also_global) {
  return find_in(list, also_global, [ID](const FV_physical_plane_class& p) { return p.ID == ID; });
}

FV_physical_plane_class* FV_physical_plane_with_ID(std::int32_t ID) {
  return FV_find_physical_plane_by_ID(FV_physical_plane_list, ID, false);
}

FV_physical_plane_class* FV_find_physical_plane_by_GUID(const FV_plane_list& list, const GUID_type& guid,
                                                        bool also_global) {
  return find_in(list, also_global, [&guid](const FV_physical_plane_class& p) { return GUID_equal(p.GUID, guid); });
}

// Looks at the abbreviation, not at `name`. Blank text finds nothing, as it could otherwise match
// planes that have no abbreviation.
FV_physical_plane_class* FV_find_physical_plane_by_name(const FV_plane_list& list, std::string_view text) {
  if (stripped(text).empty()) return nullptr;
  return find_in(list, false,
                 [text](const FV_physical_plane_class& p) { return equal_ignoring_case(p.abbreviation, text); });
}

std::unique_ptr<FV_physical_plane_class> FV_new_physical_plane(bool assign_ID) {
  auto plane = std::make_unique<FV_physical_plane_class>();
  if (assign_ID) FV_assign_new_ID(*plane);
  // Read after the ID is assigned, so a plane with a new ID gets that same number as its sequence.
  // Without one it gets the last number given out, which several planes can share.
  plane->creation_sequence = FV_last_plane_ID;
  return plane;
}

// The ID is always replaced, but a GUID that the plane already has is kept, so references by GUID
// still find it.
void FV_assign_new_ID(FV_physical_plane_class& plane) {
  ++FV_last_plane_ID;
  if (GUID_is_null(plane.GUID)) plane.GUID = create_GUID();
  plane.ID = FV_last_plane_ID;
}

// Raises the counter when needed and never lowers it: with the counter at 12, registering ID 40
// makes the next new ID 41, while registering ID 7 changes nothing.
void FV_register_plane_ID(const FV_physical_plane_class& plane) {
  FV_last_plane_ID = std::max(FV_last_plane_ID, plane.ID);
}

// The plane must not be null. Planes from the insertion place onwards move up one position, so
// positions remembered by callers change, but pointers to planes stay valid because the list holds
// them by pointer.
FV_physical_plane_class& FV_insert_physical_plane(std::unique_ptr<FV_physical_plane_class> plane,
                                                  std::int32_t position) {
  const std::size_t place = clamped_place(position, FV_physical_plane_list.size());
  // Taken before the move, which leaves `plane` empty; the object itself stays where it is.
  FV_physical_plane_class& inserted = *plane;
  FV_physical_plane_list.insert(FV_physical_plane_list.begin() + static_cast<std::ptrdiff_t>(place), std::move(plane));
  return inserted;
}

FV_physical_plane_class& FV_insert_new_physical_plane(std::int32_t position) {
  return FV_insert_physical_plane(FV_new_physical_plane(true), position);
}

// Gives extreme planes a GUID that depends on the ID alone, so the same ID yields the same GUID
// each time: ID 5 gives zeros with a last byte of 5. Interior planes keep theirs.
void FV_set_extreme_plane_GUIDs() {
  for (const auto& plane : FV_physical_plane_list) {
    if (FV_plane_position_kind(*plane) == plane_position::interior) continue;
    // Only one byte of the GUID carries the ID, so a larger one would be cut off and 261 would get
    // the same GUID as 5.
    require(plane->ID >= 0 && plane->ID <= 255, "an extreme plane has an ID of one byte");
    plane->GUID = GUID_type{};
    plane->GUID.data4[7] = static_cast<std::uint8_t>(plane->ID);
  }
}

// Takes the plane as non-const because working out the equation can refresh the cached distance.
// The result is four NaNs when the reference plane does not exist.
vector_type0 FV_absolute_plane_equation(FV_physical_plane_class& plane) {
  return RV_plane_equation(plane.plane_definition);
}

// The class is stored in the kind of the distance, relative to the normal, and
// `FV_plane_position_kind` turns it back into ship axes. An interior plane keeps the kind that its
// definition came with.
void FV_set_position_class(FV_physical_plane_class& plane) {
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  const plane_position cls = class_in_ship_axes(equation);
  if (cls == plane_position::interior) return;
  plane.plane_definition.distance.kind = static_cast<RV_oneindig_type>(relative_to_normal(cls, equation));
}

plane_position FV_plane_position_kind(FV_physical_plane_class& plane) {
  const auto stored = static_cast<plane_position>(plane.plane_definition.distance.kind);
  // Only the two extreme kinds depend on the direction of the normal, so for the others the
  // equation is not worked out.
  if (stored != plane_position::at_maximum && stored != plane_position::at_minimum) return stored;
  return relative_to_normal(stored, FV_absolute_plane_equation(plane));
}

// Any earlier name is overwritten, including one given by `FV_rename_physical_plane`. The class
// comes before the name because it can change the kind, and with it the equation from which the
// name is made.
void FV_set_plane_definition(FV_physical_plane_class& plane, const RV_reference_plane_equation_type& definition) {
  plane.plane_definition = definition;
  RV_normalise_plane_equation(plane.plane_definition);
  plane.plane_definition.stamp = next_change_stamp();
  FV_set_position_class(plane);
  plane.name = FV_generated_name(plane);
}

std::string FV_generated_name(FV_physical_plane_class& plane) {
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  const plane_position cls = class_in_ship_axes(equation);
  // Adding 0.0 turns a negative zero into a plain one, so a plane at the origin reads "0.000 m"
  // and not "-0.000 m".
  const double position = plane_signed_offset(equation) + 0.0;
  const std::string position_text = fmt::format("{:4.3f} m", position);
  struct extreme_names {
    const char* maximum;
    const char* minimum;
  };
  // Rows follow the axes x, y and z, each with the maximum first: forward, starboard and up are
  // the positive directions.
  static constexpr extreme_names names[] = {
      {"front plane", "back plane"}, {"SB plane", "PS plane"}, {"upper plane", "lower plane"}};
  const int orientation = RV_reference_plane_orientation(plane.plane_definition);
  // An angled plane gets an empty name. The test must come before `names` is indexed, as there is
  // no row 3.
  if (orientation == 3) return {};
  if (cls == plane_position::interior || cls == plane_position::not_set) return " " + position_text;
  const extreme_names& pair = names[orientation];
  return translate("Extreme ") + translate(cls == plane_position::at_maximum ? pair.maximum : pair.minimum);
}

// White space at both ends is dropped before comparing, and an unchanged name leaves the
// modification time alone.
void FV_rename_physical_plane(FV_physical_plane_class& plane, std::string_view text) {
  const std::string_view name = stripped(text);
  if (name == plane.name) return;
  plane.name = std::string(name);
  plane.last_modification_time = now_local_time_stamp();
}

FV_boundary_contour_vertex_class& FV_add_boundary_contour_vertex(FV_physical_plane_class& plane,
                                                                 std::int32_t position) {
  auto& list = plane.boundary_contour_vertices;
  const std::size_t place = clamped_place(position, list.size());
  auto vertex = std::make_unique<FV_boundary_contour_vertex_class>();
  FV_boundary_contour_vertex_class& added = *vertex;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), std::move(vertex));
  return added;
}

void FV_remove_boundary_contour_vertex(FV_physical_plane_class& plane, std::int32_t j) {
  auto& list = plane.boundary_contour_vertices;
  // Unlike adding, which clamps the position, removing ignores one that is out of range.
  if (j < 1 || j > static_cast<std::int32_t>(list.size())) return;
  list.erase(list.begin() + (j - 1));
}

void FV_remove_all_boundary_contour_vertices(FV_physical_plane_class& plane) {
  plane.boundary_contour_vertices.clear();
}

// The copies keep the order of the source and belong to the caller. Entries of the source must not
// be null.
std::vector<std::unique_ptr<FV_boundary_contour_vertex_class>> FV_copy_boundary_contour_vertices(
    const std::vector<std::unique_ptr<FV_boundary_contour_vertex_class>>& source) {
  std::vector<std::unique_ptr<FV_boundary_contour_vertex_class>> copy;
  for (const auto& vertex : source) {
    // The graph is the source plane's: the copy is matched afresh.
    copy.push_back(std::make_unique<FV_boundary_contour_vertex_class>(*vertex));
    copy.back()->ve_vertex = nullptr;
  }
  return copy;
}

void FV_for_each_definition_point(FV_physical_plane_class& plane, const std::function<void(RV_point&)>& visit) {
  for (RV_point& point : plane.definition_points) visit(point);
}

// Planes go one at a time from the back, so those still listed keep their positions. The ID
// counter is not reset, so planes made afterwards get numbers not used before.
void FV_remove_all_physical_planes() {
  while (!FV_physical_plane_list.empty()) FV_physical_plane_list.pop_back();
}

}  // namespace sombrelk
