/*
 * Keeps one list of planes for the whole process, three principal planes in fixed slots and the
 * user's in a vector, and hands out raw pointers into it. Look-ups by ID and GUID walk the
 * positions through RV_reference_plane. Positions shift with each insertion and removal, so IDs
 * and GUIDs are the keys to keep. Once a layout is read, RV_refresh_reference_planes brings links,
 * highest ID and change stamps in line with the list.
 */
#include "layout/planes/reference_planes.hpp"

#include <array>
#include <vector>

#include "base/text/translation.hpp"
#include "compat/errors.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

struct reference_plane_list {
  std::array<std::unique_ptr<RV_reference_plane_class>, 3> principal;  ///< positions -1, -2, -3
  std::vector<std::unique_ptr<RV_reference_plane_class>> user;         ///< positions 1 and on

  reference_plane_list() {
    for (int i = 0; i < 3; ++i) {
      auto plane = std::make_unique<RV_reference_plane_class>();
      plane->name = translate("Cartesian") + std::to_string(i);
      plane->ID = principal_reference(i);
      plane->equation.normal[i] = 1.0;
      principal[static_cast<std::size_t>(i)] = std::move(plane);
    }
  }
};

reference_plane_list& the_list() {
  static reference_plane_list list;
  return list;
}

}  // namespace

void RV_init_reference_planes() {
  // The old list's planes are destroyed here, the principal ones too, so pointers taken earlier no
  // longer hold.
  the_list() = reference_plane_list();
  RV_highest_reference_plane_ID = 1;
}

RV_reference_plane_class* RV_reference_plane(std::int32_t position) {
  reference_plane_list& list = the_list();
  // Position -1 is slot 0 and -3 is slot 2; position 0 belongs to neither range and ends as null.
  if (position >= -3 && position <= -1) return list.principal[static_cast<std::size_t>(-position - 1)].get();
  if (position >= 1 && position <= static_cast<std::int32_t>(list.user.size())) {
    return list.user[static_cast<std::size_t>(position - 1)].get();
  }
  return nullptr;
}

std::int32_t RV_highest_reference_plane_position() { return static_cast<std::int32_t>(the_list().user.size()); }

std::int32_t RV_number_of_user_reference_planes() {
  const auto& user = the_list().user;
  std::int32_t count = 0;
  for (const auto& plane : user) {
    // Counting stops here, so the order matters: two planes in use, a withdrawn one and another in
    // use give 2.
    if (plane && plane->withdrawn) break;
    ++count;
  }
  return count;
}

void RV_insert_reference_plane(std::unique_ptr<RV_reference_plane_class> plane, std::int32_t position) {
  auto& user = the_list().user;
  require(position >= 1 && position <= static_cast<std::int32_t>(user.size()) + 1);
  // With four planes, position 5 appends. Only the owning pointers move, so pointers to the planes
  // stay good.
  user.insert(user.begin() + (position - 1), std::move(plane));
}

std::unique_ptr<RV_reference_plane_class> RV_take_reference_plane(std::int32_t position) {
  auto& user = the_list().user;
  require(position >= 1 && position <= static_cast<std::int32_t>(user.size()));
  std::unique_ptr<RV_reference_plane_class> plane = std::move(user[static_cast<std::size_t>(position - 1)]);
  user.erase(user.begin() + (position - 1));
  return plane;
}

found_reference_plane RV_find_reference_plane(std::int32_t ID) {
  // A principal plane's ID is also its position, so no search is needed.
  if (ID >= -3 && ID <= -1) return {RV_reference_plane(ID), ID};
  if (ID <= 0) return {};
  const std::int32_t highest = RV_highest_reference_plane_position();
  for (std::int32_t position = 1; position <= highest; ++position) {
    RV_reference_plane_class* plane = RV_reference_plane(position);
    // Withdrawn planes are found too, unlike in the search by GUID.
    if (plane && plane->ID == ID) return {plane, position};
  }
  return {};
}

RV_reference_plane_class* RV_reference_plane_by_GUID(const GUID_type& guid) {
  const std::int32_t highest = RV_highest_reference_plane_position();
  for (std::int32_t position = 1; position <= highest; ++position) {
    RV_reference_plane_class* plane = RV_reference_plane(position);
    if (plane && plane->GUID == guid && !plane->withdrawn) return plane;
  }
  return nullptr;
}

void RV_touch_reference_plane(RV_reference_plane_class& plane) { plane.change_time = next_change_stamp(); }

vector_type0 RV_plane_equation_of(RV_reference_plane_class& plane) { return RV_plane_equation(plane.equation); }

void RV_refresh_reference_planes() {
  // Starts from 0 so that IDs of an earlier layout don't count; without user planes it stays 0.
  RV_highest_reference_plane_ID = 0;
  const std::int32_t highest = RV_highest_reference_plane_position();
  for (std::int32_t position = 1; position <= highest; ++position) {
    RV_reference_plane_class* plane = RV_reference_plane(position);
    if (!plane) continue;
    RV_link_reference_by_GUID(plane->equation.distance, true);
    RV_highest_reference_plane_ID = std::max(RV_highest_reference_plane_ID, plane->ID);
    note_change_stamp(plane->change_time);
    // A plane that was stored without a stamp counts as changed now.
    if (!stamp_is_set(plane->change_time)) RV_touch_reference_plane(*plane);
    for (RV_point& point : plane->defining_points) RV_resolve_extended_reals(point);
  }
}

}  // namespace sombrelk
