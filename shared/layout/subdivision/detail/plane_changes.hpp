#pragma once

// Changes of a physical plane carried into the subdivision: removing it, moving it within the range in which it keeps
// its neighbours or beyond, and following the reference planes that it is measured from.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

class RV_reference_plane_class;

/// Called with (title, 8) to open, (empty, 0) for a step and (empty, -1) to close.
using plane_progress = std::function<void(std::string_view, int)>;

/// Every subcompartment whose space has a face that a node of the plane made gets its space and shape touched: for a
/// change of the plane that the tree takes in without a regeneration.
void FV_touch_subcompartments_bounded_by(FV_physical_plane_class& plane);

/// Radians: two planes at a smaller angle that meet within the ship's extent box leave a wedge that is thinner than
/// the cutting tolerance of 1e-8 m over more than a millimetre, which no cut keeps within 1e-9 of its volume.
inline constexpr double least_angle_between_planes = 3e-5;

/// Why a plane of this equation, of any length, cannot go into the subdivision as it stands, as a translated text that
/// names the plane of `planes` that it meets within the ship's extent box at less than `least_angle_between_planes`,
/// short of lying parallel to it, or would meet within a diagonal of the box from it; nothing when it can. `except`
/// (may be null) is left out: the plane itself, when it moves or turns.
std::optional<std::string> FV_plane_too_near_another(const vector_type0& equation,
                                                     const FV_plane_list& planes = FV_physical_plane_list,
                                                     const FV_physical_plane_class* except = nullptr);

/// The first plane of `planes` that meets an earlier one of them as above, with the text that says so and names both;
/// nothing when every pair can be cut.
std::optional<std::string> FV_planes_too_near_each_other(const FV_plane_list& planes);
/// The same for planes that are not yet where the model will resolve them: `equations` holds the absolute equation
/// (n, d) of each plane of the list, of any length.
std::optional<std::string> FV_planes_too_near_each_other(const FV_plane_list& planes,
                                                         std::span<const vector_type0> equations);

/// The plane's name, or its ID where it has none, as messages name it.
std::string FV_plane_name(const FV_physical_plane_class& plane);

/// Removes the plane at `index` of the list. With `rebuild`, the contours that ended on it run on to the next plane
/// that bounds them and the subdivision is regenerated; the lost subcompartments are repaired in any case.
void FV_remove_physical_plane(std::int32_t index, bool rebuild, bool repair, bool ask, const plane_progress& progress);

/// The planes, with the plane's unit normal, between which it can move without passing a corner of a face it borders.
struct plane_movement_range {
  vector_type0 lower;
  vector_type0 upper;
};
plane_movement_range FV_plane_movement_range(FV_physical_plane_class& plane);

/// Gives the plane a new definition and updates the subdivision: within its range only the solids are cut again,
/// beyond it or turned the subdivision is regenerated and repaired. False when nothing had to be done, or when the
/// plane would come to meet another at less than `least_angle_between_planes`: then the user is told why, and the plane
/// and the subdivision stay as they were. A `force`d redefinition, which carries a change already made to the plane's
/// definition, is never refused. False too when a contour could not be traced within the bounds of its search: the
/// user is told so, or the text is held as a refusal, and the plane, its definition, the contours and the subdivision
/// are put back as they were; a forced redefinition throws `contour_search_abandoned` then, for its caller to put
/// back what the reference plane moved.
bool FV_redefine_physical_plane(FV_physical_plane_class& plane, RV_reference_plane_equation_type definition,
                                bool keep_in_range, bool force);

/// While one lives, on its thread, the refusals of `FV_redefine_physical_plane` are kept in it, in order, rather than
/// told: for a caller that makes many trials and tells the user once. They nest; the newest keeps them.
class FV_held_plane_refusals {
 public:
  FV_held_plane_refusals();
  FV_held_plane_refusals(const FV_held_plane_refusals&) = delete;
  FV_held_plane_refusals& operator=(const FV_held_plane_refusals&) = delete;
  ~FV_held_plane_refusals();

  std::vector<std::string> texts;

 private:
  FV_held_plane_refusals* outer_;
};

/// Moves the plane to an absolute position along its axis (m).
void FV_set_plane_position(FV_physical_plane_class& plane, double position, bool keep_in_range);

/// After a layout has been read: IDs counted, references linked, extreme planes put on the extent box.
void FV_resolve_physical_planes();

/// Every plane, in list order, whose distance is measured from the reference plane, directly or through others.
void FV_for_each_plane_depending_on(const RV_reference_plane_class& reference,
                                    const std::function<void(FV_physical_plane_class&)>& visit);

/// How far (m) the reference plane can move down (not above 0) and up (not below 0) without a dependent plane leaving
/// its range.
struct reference_move_range {
  double down = -1e10;
  double up = 1e10;
};
reference_move_range RV_subdivision_limits(const RV_reference_plane_class& reference);

/// Carries a change of the reference plane, whose equation was `before`, into the planes that depend on it. False when
/// a contour could not be traced within the bounds of its search: the user is told so, the reference plane is given
/// its equation `before` again, and the planes, their contours and the subdivision are as they were.
bool FV_process_reference_plane_changes(RV_reference_plane_class& reference,
                                        const RV_reference_plane_equation_type& before);

/// The graph vertices of the contour's wanted vertices that do not lie on `removed`: the contour is to run through them
/// still once the plane it ended on is gone or has moved.
std::vector<std::int32_t> FV_contour_vertices_off(const FV_physical_plane_class& plane,
                                                  const FV_physical_plane_class& removed);

/// The planes whose contours run round their whole section of the extent box (`FV_contour_round_the_box`): they
/// divide every space that they cross.
std::vector<FV_physical_plane_class*> FV_planes_round_the_box();

/// Whether a plane whose contour runs round the extent box, and that crosses it, left a leaf that it crossed undivided
/// when it last went into the subdivision: its contour ran round the box only after that, and the subdivision must be
/// made again for it to divide every space that it crosses.
bool FV_full_plane_cut_short();

/// Each of `rings` that crosses the extent box and whose contour no longer runs round it gets the ring of its section
/// of the box through its graph as it is, as a new plane's contour is; true when there were any. A contour round the
/// box names the corners where other planes meet it on the faces: where a change moved those past one another, or
/// took away the plane of some, the contour fitted to the new graph may run across the box, and would no longer bound
/// all that the plane crosses.
bool FV_mend_broken_rings(const std::vector<FV_physical_plane_class*>& rings);

}  // namespace sombrelk
