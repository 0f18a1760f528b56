/*
 * Finds the box that a compartment fills within the ship's box, takes the middle of it as the
 * compartment's centre, and sums the net volume. Shapes described by frustum points give those
 * points directly; for other shapes, or on a precise request, the solid is brought up to date and
 * its parts are walked. A centre comes from points already resolved, from change stamps counted
 * beforehand and then handed in, or from the full extents call. The ship's box is shared by all of
 * these, and the first two ways decline until the hull has been included in it.
 */
#include "layout/compartments/detail/extents.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "compat/errors.hpp"
#include "geom/plane.hpp"
#include "hull/models/integration.hpp"
#include "hull/water_surface.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/planes/reference_planes.hpp"

namespace sombrelk {

namespace {

/// How close (m) a position may come to a side of the ship's box and still lie inside it.
constexpr double extent_tolerance = 0.0001;
/// A level (m) above every ship: the whole of a tank lies below it.
constexpr double level_above_everything = 100000.0;
/// A cached net volume this small (m³) is taken for one never computed.
constexpr double negligible_volume = 1e-5;

// Each side is clamped one way: a minimum is not let below the ship's minimum, nor a maximum above
// the ship's maximum. With a ship from x = 0 to 100, points at -1000 and 1000 together give 0 to
// 100.
void add_clamped(compartment_extent& extent, const vector_type0& q) {
  extent.found = true;
  for (int a = 0; a < 3; ++a) {
    extent.minimum[a] = std::min(extent.minimum[a], std::max(q[a], ship_extents.minimum[a]));
    extent.maximum[a] = std::max(extent.maximum[a], std::min(q[a], ship_extents.maximum[a]));
  }
}

}  // namespace

void ship_extent_box::widen(const vector_type0& point) {
  for (int a = 0; a < 3; ++a) {
    maximum[a] = std::max(maximum[a], point[a]);
    minimum[a] = std::min(minimum[a], point[a]);
  }
}

// The flag is set before the hull is looked for, so without a hull later unforced calls return at
// once too. Forcing walks the hull again, but the box can only grow by it, never shrink.
void CP_include_hull_in_extents(bool force) {
  if (ship_extents.hull_included && !force) return;
  ship_extents.hull_included = true;
  if (!layout_hull()) return;
  integ_visit_parts_default(layout_hull(), [](const vector_type0& p) { ship_extents.widen(p); });
}

// A plane along none of the principal directions (axis 3) counts as inside. The tolerance works
// inwards: with a maximum of 100, an offset of 99.99995 is already beyond it, while 99.9998 is
// inside.
extent_position CP_plane_position_in_extents(const vector_type0& plane) {
  const int axis = RV_plane_orientation(plane);
  if (axis == 3) return extent_position::inside;
  const double d = plane_signed_offset(plane);
  extent_position position = extent_position::inside;
  if (d > ship_extents.maximum[axis] - extent_tolerance) position = extent_position::beyond_maximum;
  // Tested last, so the minimum wins when the box is so thin that both tests hold.
  if (d < ship_extents.minimum[axis] + extent_tolerance) position = extent_position::below_minimum;
  return position;
}

// Resolves the point and then marks, for each axis apart, whether that coordinate lies within the
// ship's box or counts as infinite on one side. Of the three planes only the kind is written here.
// As with planes, a coordinate within the tolerance of a side already counts as beyond it.
void CP_classify_point_against_extents(RV_point& point) {
  vector_type0 p;
  RV_point_of_3_planes(point, p);
  for (int a = 0; a < 3; ++a) {
    RV_oneindig_type kind = RV_oneindig_type::finite;
    if (p[a] < ship_extents.minimum[a] + extent_tolerance) {
      kind = RV_oneindig_type::minus_infinite;
    } else if (p[a] > ship_extents.maximum[a] - extent_tolerance) {
      kind = RV_oneindig_type::plus_infinite;
    }
    point[a].kind = kind;
  }
}

// The subcompartment must have a shape. A shape with pieces is only the head of the chain and is
// not visited itself; without pieces it is its own single piece.
void CP_for_each_frustum_piece(CP_subcompartment_class& subcompartment,
                               const std::function<void(CP_subcompartment_shape_type&)>& visit) {
  CP_subcompartment_shape_type& shape = *subcompartment.shape;
  if (shape.number_of_pieces == 0) {
    visit(shape);
    return;
  }
  for (CP_subcompartment_shape_type* piece = shape.next_piece.get(); piece; piece = piece->next_piece.get()) {
    visit(*piece);
  }
}

namespace {

// A precise request rules the points out for every type, so that the extent then comes from the
// body cut by the hull.
bool takes_frustum_points(const CP_subcompartment_shape_type& shape, bool precise) {
  const auto type = shape.shape_type;
  return !precise && (type == CP_subcompartment_shape_types::shapetype_derived_from_physical_planes ||
                      type == CP_subcompartment_shape_types::shapetype_frustum);
}

/// Widens the extent by the frustum points of the pieces of `s`, each found by `point_of(piece, pair, end, p)`; false
/// as soon as that gives none.
template <class PointOf>
bool add_frustum_points(CP_subcompartment_class& s, compartment_extent& extent, const PointOf& point_of) {
  // Once a point fails, the remaining pieces are still visited but their loops no longer run. The
  // extent then keeps what the earlier points added, so a caller that gets false must discard it.
  bool all = true;
  CP_for_each_frustum_piece(s, [&](CP_subcompartment_shape_type& piece) {
    // Keeps the pair index within the arrays whatever count the shape holds.
    const int n = std::clamp(piece.number_of_point_pairs, 0, maximum_point_pairs);
    for (int i = 1; i <= n && all; ++i) {
      for (int end = aft_end; end <= forward_end && all; ++end) {
        vector_type0 p;
        if (!point_of(piece, i, end, p)) {
          all = false;
          break;
        }
        // Points are stored for one side and mirrored in y for the other. A point at y = 5 gives
        // -5 for `ps_only`, both 5 and -5 for `sb_and_ps`, and 5 for the other sides.
        const zijde_type side = piece.side;
        if (side != zijde_type::ps_only) add_clamped(extent, p);
        if (side == zijde_type::ps_only || side == zijde_type::sb_and_ps) {
          add_clamped(extent, vector_make(p.x, -p.y, p.z));
        }
      }
    }
  });
  return all;
}

void set_centre(CP_compartment_class& compartment, compartment_extent& extent) {
  if (extent.found) {
    compartment.centre =
        vector_make((extent.minimum.x + extent.maximum.x) / 2, (extent.minimum.y + extent.maximum.y) / 2,
                    (extent.minimum.z + extent.maximum.z) / 2);
  } else {
    // Nothing was found: the centre keeps its old value, and the box is turned inside out so that
    // widening it by a position within those limits replaces both sides.
    extent.minimum = vector_make(100000, 100000, 100000);
    extent.maximum = vector_make(-100000, -100000, -100000);
  }
}

/// The words of what a centre found from resolved points reads besides its shapes: the ship's box, and of each
/// principal plane its place, normal, distance and last change.
constexpr std::size_t words_of_a_plane = 10;
using surroundings_words = std::array<std::uint64_t, 3 * 2 + 1 + 3 * words_of_a_plane>;

surroundings_words surroundings_now() {
  surroundings_words words{};
  std::size_t k = 0;
  for (int a = 0; a < 3; ++a) {
    // Bit patterns are compared rather than numbers, so that a NaN equals itself and does not look
    // like a change at each call.
    words[k++] = std::bit_cast<std::uint64_t>(ship_extents.minimum[a]);
    words[k++] = std::bit_cast<std::uint64_t>(ship_extents.maximum[a]);
  }
  words[k++] = ship_extents.hull_included ? 1 : 0;
  for (int axis = 0; axis < 3; ++axis) {
    const RV_reference_plane_class* plane = RV_reference_plane(principal_reference(axis));
    const std::size_t next_plane = k + words_of_a_plane;
    words[k++] = reinterpret_cast<std::uintptr_t>(plane);
    if (!plane) {
      // The words of an absent plane stay zero, and skipping them keeps the next plane at its
      // fixed place in the array.
      k = next_plane;
      continue;
    }
    const RV_extended_real_type& distance = plane->equation.distance;
    for (int i = 0; i < 3; ++i) words[k++] = std::bit_cast<std::uint64_t>(plane->equation.normal[i]);
    words[k++] = std::bit_cast<std::uint64_t>(distance.value);
    words[k++] = std::bit_cast<std::uint64_t>(distance.resolved);
    words[k++] = static_cast<std::uint32_t>(distance.reference);
    words[k++] = static_cast<std::uint64_t>(distance.kind);
    words[k++] = distance.resolved_at.ticks();
    words[k++] = plane->change_time.ticks();
    require(k == next_plane, "a principal plane gives its words of the surroundings");
  }
  return words;
}

/// Whether the memo holds for the compartment as it is, found in the surroundings numbered `surroundings`.
bool centre_memo_holds(const CP_compartment_class& compartment, std::uint64_t surroundings) {
  // The memo covers a compartment of one subcompartment whose shape has no pieces. `memo.shape` is
  // known to be set from here on, so comparing the pointers first also keeps a missing shape from
  // being read below.
  const CP_compartment_class::centre_memo_type& memo = compartment.centre_memo;
  if (!memo.shape || memo.surroundings != surroundings || compartment.subcompartments.size() != 1) return false;
  const CP_subcompartment_shape_type* shape = compartment.subcompartments.front()->shape.get();
  return shape == memo.shape && shape->number_of_pieces == 0 &&
         shape->frustum_points.version() == memo.points_version &&
         shape->number_of_point_pairs == memo.number_of_point_pairs && shape->shape_type == memo.shape_type &&
         shape->side == memo.side;
}

// The old memo is wiped before the early returns, so a compartment that the memo cannot describe
// is left without one and is worked out anew at each call.
void remember_centre(CP_compartment_class& compartment, std::uint64_t surroundings) {
  CP_compartment_class::centre_memo_type& memo = compartment.centre_memo;
  memo = {};
  if (compartment.subcompartments.size() != 1) return;
  const CP_subcompartment_shape_type* shape = compartment.subcompartments.front()->shape.get();
  if (!shape || shape->number_of_pieces != 0) return;
  memo = {.shape = shape,
          .points_version = shape->frustum_points.version(),
          .surroundings = surroundings,
          .number_of_point_pairs = shape->number_of_point_pairs,
          .shape_type = shape->shape_type,
          .side = shape->side};
}

}  // namespace

// Numbers the states of the surroundings: the number goes up when any word differs from the
// previous call, so a memo needs to keep one number instead of all the words. Going back to an
// earlier state gives a new number, not the old one. The two statics are changed without a lock,
// so calls must not overlap.
std::uint64_t CP_centre_surroundings() {
  static surroundings_words last{};
  static std::uint64_t number = 0;
  const surroundings_words now = surroundings_now();
  if (number == 0 || now != last) {
    last = now;
    ++number;
  }
  return number;
}

// False means that the centre must be found another way: the hull is not in the box yet, a shape
// needs its body, or a point is not resolved. The centre and memo are then untouched, since both
// are written only after all points are in. On a memo hit the centre already stored is the answer.
bool CP_centre_from_resolved_points(CP_compartment_class& compartment, std::uint64_t surroundings) {
  if (!ship_extents.hull_included) return false;
  if (centre_memo_holds(compartment, surroundings)) return true;
  compartment_extent extent;
  for (const auto& s : compartment.subcompartments) {
    if (!s->shape) continue;
    if (!takes_frustum_points(*s->shape, false)) return false;
    const bool all =
        add_frustum_points(*s, extent, [](CP_subcompartment_shape_type& piece, int pair, int end, vector_type0& p) {
          p = vector_zero();
          // Only read, as on the workers it must be: a pair that a shape shares takes no storage here.
          return RV_point_of_3_resolved_planes(std::as_const(piece).frustum_points[pair][end], p).has_value();
        });
    if (!all) return false;
  }
  set_centre(compartment, extent);
  remember_centre(compartment, surroundings);
  return true;
}

// Adds up how many change stamps resolving the compartment's points will draw: points that need 2,
// 0 and 1 give 3. Nothing is resolved here. No value means that the count cannot be told
// beforehand, and then `CP_centre_with_stamps` must not be used for this compartment.
std::optional<std::size_t> CP_stamps_to_centre(const CP_compartment_class& compartment) {
  if (!ship_extents.hull_included) return std::nullopt;
  std::optional<std::size_t> stamps = 0;
  const auto count = [&stamps](const CP_subcompartment_shape_type& piece) {
    const int n = std::clamp(piece.number_of_point_pairs, 0, maximum_point_pairs);
    for (int pair = 1; pair <= n && stamps; ++pair) {
      for (int end = aft_end; end <= forward_end && stamps; ++end) {
        const std::optional<std::size_t> drawn = RV_stamps_to_resolve_point(piece.frustum_points[pair][end]);
        stamps = drawn ? std::optional(*stamps + *drawn) : std::nullopt;
      }
    }
  };
  for (const auto& s : compartment.subcompartments) {
    if (!s->shape) continue;
    // A shape that another subcompartment holds too is resolved at the first of them.
    if (!takes_frustum_points(*s->shape, false) || s->shape.use_count() != 1) return std::nullopt;
    const CP_subcompartment_shape_type& shape = *s->shape;
    if (shape.number_of_pieces == 0) {
      count(shape);
    } else {
      for (const CP_subcompartment_shape_type* piece = shape.next_piece.get(); piece && stamps;
           piece = piece->next_piece.get()) {
        count(*piece);
      }
    }
    if (!stamps) return std::nullopt;
  }
  return stamps;
}

// The counterpart of `CP_stamps_to_centre`: it needs exactly the number of stamps counted there,
// with the compartment unchanged since. It does not test the shape types again, but relies on that
// count having turned down shapes that need a body.
void CP_centre_with_stamps(CP_compartment_class& compartment, std::span<const FILETIME> stamps) {
  compartment_extent extent;
  for (const auto& s : compartment.subcompartments) {
    if (!s->shape) continue;
    add_frustum_points(*s, extent, [&stamps](CP_subcompartment_shape_type& piece, int pair, int end, vector_type0& p) {
      p = vector_zero();
      RV_point_of_3_planes_with_stamps(piece.point(pair, end), p, stamps);
      return true;
    });
  }
  // Resolving the points uses up the span, so a remainder shows that the count and the walk
  // disagree.
  require(stamps.empty(), "a compartment's points resolve with the stamps counted for them");
  set_centre(compartment, extent);
  // No number of the surroundings is at hand here, so an older memo must not vouch for the new
  // centre.
  compartment.centre_memo = {};
}

// Besides giving the box, this stores the compartment's centre and drops its memo, and it may
// update solids on the way. Subcompartments without a shape are passed over.
compartment_extent CP_compartment_extents(CP_compartment_class& compartment, bool precise) {
  if (!ship_extents.hull_included) CP_include_hull_in_extents(true);
  compartment_extent extent;
  for (const auto& s : compartment.subcompartments) {
    if (!s->shape) continue;
    if (takes_frustum_points(*s->shape, precise)) {
      add_frustum_points(*s, extent, [](CP_subcompartment_shape_type& piece, int pair, int end, vector_type0& p) {
        p = CP_frustum_point(piece, pair, end);
        return true;
      });
    } else {
      // The model is read right after this, so it must be integrated first; a body that still has
      // no model adds nothing to the extent.
      CP_update_subcompartment_solid(*s, update_stage::integrated, update_mode::body);
      if (s->shape->body().integration_model.get()) {
        integ_visit_parts_default(s->shape->body().integration_model,
                                  [&](const vector_type0& p) { add_clamped(extent, p); });
      }
    }
  }
  set_centre(compartment, extent);
  compartment.centre_memo = {};
  return extent;
}

float CP_net_tank_volume(CP_compartment_class& compartment) {
  // The bodies first: a sum over stale bodies would be cached as if it were fresh.
  for (const auto& s : compartment.subcompartments) {
    CP_update_subcompartment_solid(*s, update_stage::integrated, update_mode::body);
  }
  // The newest change among the compartment, its shapes, their external files and their
  // integrations. The cached volume holds only if it was computed later than all of these.
  FILETIME t = compartment.modification_time;
  for (const auto& s : compartment.subcompartments) {
    if (!s->shape) continue;
    t = later_stamp(t, later_stamp(s->shape->body().external_file_time, s->shape->modification_time));
    t = later_stamp(t, s->shape->body().integration_time);
  }
  if (stamp_is_later(compartment.net_tank_volume_time(), t) &&
      std::abs(compartment.net_tank_volume()) >= negligible_volume) {
    return compartment.net_tank_volume();
  }
  volume_moments sums;
  for (const auto& s : compartment.subcompartments) {
    if (!s->shape || !s->shape->body().integration_model.get()) continue;
    // The sign makes a subcompartment add or subtract: permeability 0.98 with sign -1 gives -0.98,
    // so a body of 10 m³ takes 9.8 m³ off.
    const auto factor = static_cast<float>(s->permeability_for_tank_volume * s->sign);
    integ_sum_part_properties(s->shape->body().integration_model, factor, {.level = level_above_everything}, sums);
  }
  CP_compartment_extras& extras = compartment.extras();
  extras.net_tank_volume = static_cast<float>(sums.volume);
  // The stamp is drawn after the bodies were updated, so that it comes out later than their
  // integration times in the next check.
  extras.net_tank_volume_time = next_change_stamp();
  return extras.net_tank_volume;
}

// Reads the capacity from the last line of one chosen table, without computing anything; 0 when
// there are no tables or the first has no time.
double CP_tank_table_capacity(const CP_compartment_class& compartment) {
  const auto& tables = compartment.tank_tables();
  if (tables.empty() || !stamp_is_set(tables.front()->time)) return 0;
  const CP_tanktabel_type* pick = tables.front().get();
  for (const auto& table : tables) {
    // A table replaces the pick only if neither value is larger in size than the pick's, within
    // 1e-6. From (1, 0), a table of (0, 0) takes over, but one of (0, 2) does not; among equals
    // the last one wins.
    if (std::abs(table->floats[1]) <= std::abs(pick->floats[1]) + 1e-6 &&
        std::abs(table->floats[2]) <= std::abs(pick->floats[2]) + 1e-6) {
      pick = table.get();
    }
  }
  // The line count must fit the table's storage before it is used as an index.
  if (pick->number_of_lines < 1 || pick->number_of_lines > pick->capacity()) return 0;
  return pick->line(pick->number_of_lines).c(2);
}

}  // namespace sombrelk
