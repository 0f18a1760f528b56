/*
 * Gathers the positions of subcompartment boundaries along the three axes into sorted lists
 * without near duplicates. A frustum delivers the corner points of its ribs, while another shape
 * is measured by the extremes of its integrated solid. Both ways end in the same insertion, which
 * keeps the lists in order. The run carries the damaged side, the limits and the lists. Positions
 * add up over successive subcompartments, but the ribs are refilled for each frustum.
 */
#include "layout/compartments/detail/damage_boundaries.hpp"

#include <algorithm>
#include <cmath>

#include "hull/models/integration.hpp"
#include "layout/compartments/detail/solid_update.hpp"

namespace sombrelk {

namespace {

/// Positions closer than this (m) are one.
constexpr float same_position = 0.001F;
/// Beyond this (m) a position lies off the ship, unless it is kept on purpose.
constexpr float far_away = 501;
/// The side of a longitudinal bulkhead whose distance is this small (m) cannot be told.
constexpr float on_centre_line = 0.0001F;

double rib_coordinate(RV_extended_real_type& e, int axis) {
  // The far value along the ship differs from the one used for the other two axes.
  const double far = axis == 0 ? infinite_x_position : infinite_position;
  switch (e.kind) {
    case RV_oneindig_type::not_set:
    case RV_oneindig_type::finite:
      return RV_absolute_coordinate(e);
    case RV_oneindig_type::plus_infinite:
      return far;
    default:
      return -far;
  }
}

void store_frustum(damage_boundary_run& run, CP_subcompartment_shape_type& frustum) {
  DAM_frustum_ribs& ribs = run.ribs.emplace_back();
  ribs.number_of_ribs = std::clamp(frustum.number_of_point_pairs, 0, maximum_point_pairs);
  for (int rib = 1; rib <= ribs.number_of_ribs; ++rib) {
    for (int end = aft_end; end <= forward_end; ++end) {
      RV_point& point = frustum.point(rib, end);
      ribs.ends[rib][end] =
          vector_make(rib_coordinate(point[0], 0), rib_coordinate(point[1], 1), rib_coordinate(point[2], 2));
    }
  }
}

// Port is at negative y. A point on the centre line counts for either side.
bool on_damaged_side(const damage_boundary_run& run, double y) {
  return run.both_sides || (run.damaged_side_port && y <= 0) || (!run.damaged_side_port && y >= 0);
}

void collect_from_frustums(damage_boundary_run& run, zijde_type side) {
  // Turns positions on the damaged side into positive distances: with port damaged, y = -4 is
  // stored as 4.
  const float s = run.damaged_side_port ? -1.0F : 1.0F;
  for (const DAM_frustum_ribs& ribs : run.ribs) {
    for (int rib = 1; rib <= ribs.number_of_ribs; ++rib) {
      for (int end = aft_end; end <= forward_end; ++end) {
        const vector_type0& p = ribs.ends[rib][end];
        // Clamping comes before inserting, so an infinite end lands on the bound of the run
        // instead of being dropped as too far.
        DAM_insert_position(run.transverse, std::clamp(static_cast<float>(p.x), run.lower_bound, run.upper_bound),
                            true);
        if (run.collect_longitudinal) {
          const auto y = static_cast<float>(p.y);
          switch (side) {
            case zijde_type::no_specific_side:
              if (on_damaged_side(run, y)) DAM_insert_position(run.longitudinal, s * y, false);
              break;
            case zijde_type::sb_and_ps:
              // The point stands for both sides, so y goes in without the sign factor. With both
              // sides damaged its mirror image is added: y = 5 gives 5 and -5.
              if (run.both_sides) DAM_insert_position(run.longitudinal, -y, false);
              DAM_insert_position(run.longitudinal, y, false);
              break;
            case zijde_type::ps_only:
              // The y is mirrored to port: 6 becomes -6, and with port damaged the factor -1 makes
              // it 6 again.
              if (-y <= 0 || run.both_sides) DAM_insert_position(run.longitudinal, s * -y, false);
              break;
            case zijde_type::sb_only:
              if (y >= 0 || run.both_sides) DAM_insert_position(run.longitudinal, s * y, false);
              break;
            default:
              break;
          }
        }
        if (run.collect_decks) DAM_insert_position(run.decks, static_cast<float>(p.z), false);
      }
    }
  }
}

void collect_from_body(damage_boundary_run& run, CP_subcompartment_class& s) {
  // The solid must be brought up to the integrated stage before its model is read. If there is
  // still no model, nothing is collected.
  CP_update_subcompartment_solid(s, update_stage::integrated, update_mode::body);
  if (!s.shape->body().integration_model.get()) return;
  // The limits start reversed, so that the first visited point replaces both.
  vector_type0 low = vector_make(10000, 10000, 10000);
  vector_type0 high = vector_make(-10000, -10000, -10000);
  bool visited = false;
  integ_visit_parts_default(s.shape->body().integration_model, [&](const vector_type0& p) {
    visited = true;
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], p[axis]);
      high[axis] = std::max(high[axis], p[axis]);
    }
  });
  // Without a visited point the reversed limits would go into the lists as if they were positions.
  if (!visited) return;
  const auto xmin = static_cast<float>(low.x);
  const auto xmax = static_cast<float>(high.x);
  const float middle = (xmin + xmax) / 2;
  // Besides the ends themselves, a position 5 cm inside each end is taken.
  DAM_insert_position(run.transverse, xmin + 0.05F, true);
  DAM_insert_position(run.transverse, xmax - 0.05F, true);
  // Steps of 1 m run from both ends to the middle. For a body from 10 to 13 the middle is 11.5:
  // this loop gives 13 and 12, the next 10 and 11.
  for (float x = xmax; x >= middle; x -= 1) DAM_insert_position(run.transverse, x, true);
  for (float x = xmin; x <= middle; x += 1) DAM_insert_position(run.transverse, x, true);
  // A body gives one deck position, halfway between its lowest and highest point.
  if (run.collect_decks) DAM_insert_position(run.decks, static_cast<float>((low.z + high.z) / 2), false);
  if (run.collect_longitudinal) {
    const float s_factor = run.damaged_side_port ? -1.0F : 1.0F;
    for (const auto y : {static_cast<float>(high.y), static_cast<float>(low.y)}) {
      if (std::abs(y) > on_centre_line && on_damaged_side(run, y)) {
        DAM_insert_position(run.longitudinal, s_factor * y, false);
      }
    }
  }
}

}  // namespace

void DAM_insert_position(DAM_position_list& list, float v, bool keep_far) {
  if (!keep_far && std::abs(v) >= far_away) return;
  auto at = list.values.begin();
  for (; at != list.values.end(); ++at) {
    // The position already present wins: with 10 in the list, 10.0005 is dropped and 10.002 goes
    // in after it. The test stands before the break, so that the first larger value is compared as
    // well.
    if (std::abs(*at - v) < same_position) return;
    if (*at > v) break;
  }
  list.values.insert(at, v);
}

void DAM_collect_frustum_ribs(damage_boundary_run& run, CP_subcompartment_shape_type& shape) {
  run.ribs.clear();
  // A shape without pieces is its own frustum. Otherwise the chain of pieces is used and the pairs
  // of the shape itself are not.
  if (shape.number_of_pieces == 0) {
    store_frustum(run, shape);
    return;
  }
  for (CP_subcompartment_shape_type* piece = shape.next_piece.get(); piece; piece = piece->next_piece.get()) {
    store_frustum(run, *piece);
  }
}

void DAM_collect_boundary_positions(damage_boundary_run& run, CP_subcompartment_class& s) {
  // A filter that is not set lets everything through.
  if (!s.shape || (run.excluded && run.excluded(s)) || (run.only && run.only != &s)) return;
  CP_subcompartment_shape_type& shape = *s.shape;
  if (shape.is(CP_subcompartment_shape_types::shapetype_frustum)) {
    const zijde_type side = shape.side;
    const zijde_type damaged = run.damaged_side_port ? zijde_type::ps_only : zijde_type::sb_only;
    // A frustum given for one side counts if that side is damaged or both are. A body has no such
    // test, as its y positions are judged one by one.
    const bool applies =
        side == zijde_type::sb_and_ps || side == zijde_type::no_specific_side || side == damaged || run.both_sides;
    if (!applies) return;
    DAM_collect_frustum_ribs(run, shape);
    collect_from_frustums(run, side);
  } else {
    collect_from_body(run, s);
  }
}

}  // namespace sombrelk
