/*
 * Keeps what is recorded about compartments in step with their subcompartments, shapes and the
 * hull: change stamps, use counts, cached solids, flags, the highest ID and the ship's box. A
 * change travels upwards: touching a shape gives its subcompartments and their compartments a new
 * stamp too, and a changed hull or body reaches them by that same path. A shape may serve several
 * subcompartments, so most steps first settle who shares what, then stamp, count or release
 * accordingly. After reading, the counters and the box are brought up to date from the
 * compartments themselves, and closing the ship drops the cached hull and the box.
 */
#include "layout/compartments/bookkeeping.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "base/text/number_conversions.hpp"
#include "base/threads/critical_section.hpp"
#include "base/threads/parallel_for.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/parts.hpp"
#include "layout/compartments/detail/coordinates.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/gathered_side_by_side.hpp"
#include "layout/compartments/detail/names.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/compartments/detail/subdivision_interface.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

/// The margin (m) by which an identification point widens the ship's box.
constexpr double identification_margin = 0.01;

// Without a model this gives the zero FILETIME, so callers need no check of their own.
FILETIME latest_part_time(const integ_model& body) { return body ? integ_body_time(body) : FILETIME{}; }

// Works on its own copy, so the caller's text keeps its spaces.
std::string without_spaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// A shape that several subcompartments share is noted once for each of them, which only repeats
// the same stamp.
void note_stamps_read(CP_compartment_class& compartment) {
  note_change_stamp(compartment.modification_time);
  for (const auto& s : compartment.subcompartments) {
    note_change_stamp(s->modification_time);
    if (s->shape) note_change_stamp(s->shape->modification_time);
  }
}

// Raises the counter to the number in a name that carries the mark, and never lowers it. "Subcomp
// # 12" loses its spaces and then the mark, which leaves "12", so a counter of 7 becomes 12 and
// one of 20 stays. A name without the mark changes nothing.
void raise_shape_name_counter(const CP_subcompartment_shape_type& shape) {
  std::string name = without_spaces(shape.name);
  const std::string mark = without_spaces("Subcomp #");
  const std::size_t at = name.find(mark);
  if (at == std::string::npos) return;
  name.erase(at, mark.size());
  CP_shape_name_counter = std::max(CP_shape_name_counter, text_to_integer(name));
}

}  // namespace

// Fetches the model at the first call and keeps it until CP_close_ship empties it. The result
// refers to the shared variable itself, so a reference that is kept sees that emptying as well.
const integ_model& layout_hull() {
  if (!hull_integration_model) hull_integration_model = integ_current_model();
  return hull_integration_model;
}

void CP_close_ship() {
  hull_integration_model = {};
  ship_extents = {};
}

void CP_touch_compartment(CP_compartment_class* compartment) {
  if (compartment) compartment->modification_time = next_change_stamp();
}

// The shape, every subcompartment that uses it and their compartments get one and the same stamp,
// so none of them looks newer than another. The users are found by comparing pointers over all
// compartments, which makes this costly to call in a loop.
void CP_touch_shape(CP_subcompartment_shape_type& shape) {
  const FILETIME t = next_change_stamp();
  shape.modification_time = t;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    for (const auto& s : compartment.subcompartments) {
      if (s->shape.get() != &shape) continue;
      compartment.modification_time = t;
      s->modification_time = t;
    }
  });
}

void CP_touch_subcompartment_shape(CP_subcompartment_class& subcompartment) {
  if (subcompartment.shape) CP_touch_shape(*subcompartment.shape);
}

// Spares the walk over all compartments when nobody else holds the shape. The compartment must be
// the one that holds the subcompartment, for it is stamped without being checked.
void CP_touch_subcompartment_shape(CP_compartment_class& compartment, CP_subcompartment_class& subcompartment) {
  if (!subcompartment.shape) return;
  if (subcompartment.shape.use_count() > 1) {
    CP_touch_shape(*subcompartment.shape);
    return;
  }
  const FILETIME t = next_change_stamp();
  subcompartment.shape->modification_time = t;
  compartment.modification_time = t;
  subcompartment.modification_time = t;
}

namespace {

/// A subcompartment to touch, with its compartment, and whether another subcompartment shares its shape.
struct touch_entry {
  // The pointers own nothing: entries hold only as long as no compartment or subcompartment is
  // removed.
  CP_compartment_class* compartment = nullptr;
  CP_subcompartment_class* subcompartment = nullptr;
  bool shared = false;
};

/// The subcompartments whose shape is of `kind`, in the order of the list.
std::vector<touch_entry> subcompartments_of_kind(CP_subcompartment_shape_types kind) {
  // Each call appends only to the vector that it is handed, as compartments may be gathered at the
  // same time. The touches of one compartment thus stay next to each other, on which write_touches
  // relies.
  return CP_gathered_side_by_side<touch_entry>([kind](CP_compartment_class& compartment,
                                                      std::vector<touch_entry>& touches) {
    for (const auto& s : compartment.subcompartments) {
      if (!s || !s->shape || !s->shape->is(kind)) continue;
      touches.push_back({.compartment = &compartment, .subcompartment = s.get(), .shared = s->shape.use_count() > 1});
    }
  });
}

/// Writes the stamps of touches of subcompartments of their own shapes, drawn in their turns: each writes only its
/// own shape and subcompartment, and the last of its compartment's touches the compartment, so they go side by side.
void write_touches(std::span<const touch_entry> touches, std::span<const FILETIME> stamps) {
  constexpr std::size_t block = 512;
  // Rounded up: 1025 touches give 3 blocks, the last of a single touch, and no touches give none.
  parallel_for((touches.size() + block - 1) / block, [&](std::size_t b) {
    for (std::size_t k = b * block; k < std::min(touches.size(), (b + 1) * block); ++k) {
      const touch_entry& touch = touches[k];
      touch.subcompartment->shape->modification_time = stamps[k];
      touch.subcompartment->modification_time = stamps[k];
      // The look ahead may cross into the next block. If touches 510 to 514 are of one
      // compartment, the first block sees at 511 that 512 continues it and writes nothing; only
      // 514 in the second block writes. So one thread alone writes each compartment of the run,
      // with its latest stamp.
      if (k + 1 == touches.size() || touches[k + 1].compartment != touch.compartment) {
        touch.compartment->modification_time = stamps[k];
      }
    }
  });
}

}  // namespace

// Cuts the list into runs at the shared shapes. For own, own, shared, own, the first two are
// written together, the shared shape is touched with all its users, and the last is written with a
// freshly drawn stamp. A shape that three listed subcompartments share is touched three times.
void CP_touch_subcompartment_shapes_of_kind(CP_subcompartment_shape_types kind) {
  const std::vector<touch_entry> touches = subcompartments_of_kind(kind);
  // The stamps of a run of touches of shapes of their own are drawn a few dozen at a time, which is what drawing them
  // one after the other gives while the clock stands: a few microseconds at most. A shared shape is touched in its
  // turn, with every user of it, once the touches before it are written.
  std::vector<FILETIME> stamps(touches.size());
  std::array<FILETIME, 64> drawn;
  // Counts as used up, so that the first touch draws a batch.
  std::size_t used = drawn.size();
  std::size_t written = 0;
  for (std::size_t k = 0; k < touches.size(); ++k) {
    if (!touches[k].shared) {
      if (used == drawn.size()) {
        next_change_stamps(drawn);
        used = 0;
      }
      stamps[k] = drawn[used++];
      continue;
    }
    // Must come before the shared touch: a compartment in this run may also use the shared shape,
    // and writing the run afterwards would put its older stamp over the newer one. The run is
    // empty when two shared shapes follow each other.
    write_touches(std::span(touches).subspan(written, k - written), std::span(stamps).subspan(written, k - written));
    CP_touch_shape(*touches[k].subcompartment->shape);
    written = k + 1;
    // What is left of the batch was drawn before the shared shape's stamp, so it is dropped rather
    // than given to touches that come after it.
    used = drawn.size();
  }
  // Writes the run behind the last shared shape, or the whole list when none is shared.
  write_touches(std::span(touches).subspan(written), std::span(stamps).subspan(written));
}

// A shape from an external file is measured against the time of its own body, any other against
// that of the hull. As a touch stamps all users of a shape, the next user is compared with the new
// stamp, not with its old one.
void CP_refresh_times_after_body_change() {
  const FILETIME hull_time = latest_part_time(layout_hull());
  CP_for_each_subcompartment_of_all([&](CP_subcompartment_class& s) {
    if (!s.shape) return;
    if (s.shape->is(CP_subcompartment_shape_types::shapetype_external_file)) {
      FILETIME b = latest_part_time(s.shape->body().integration_model);
      // No time is known yet, as when no model is held, so the body is brought up to date first
      // and its time read again.
      if (!stamp_is_set(b)) {
        CP_update_subcompartment_solid(s, update_stage::integrated, update_mode::body);
        b = latest_part_time(s.shape->body().integration_model);
      }
      if (stamp_is_later(b, s.modification_time)) CP_touch_shape(*s.shape);
    } else if (stamp_is_later(hull_time, s.modification_time)) {
      CP_touch_shape(*s.shape);
    }
  });
}

// Sets each used shape's count to the number of subcompartments that use it, and each solid's
// aux_int to the number of derived subcompartments whose space holds it: three users of one shape
// give 3.
void CP_recount_shape_usage() {
  // Held in a variable to last until the function returns; as a temporary it would be let go
  // before the first look-up.
  const std::shared_ptr<void> lookups = BSP_functions().quick_space_lookups();
  // Each space is looked up once, all of them together before anything is counted, which no look-up reads.
  struct use {
    CP_subcompartment_shape_type* shape;
    const CP_subcompartment_class* derived;  ///< the subcompartment, when its shape is derived from the planes
  };
  const std::vector<use> uses =
      CP_gathered_side_by_side<use>([](CP_compartment_class& compartment, std::vector<use>& found) {
        for (const auto& s : compartment.subcompartments) {
          if (!s || !s->shape) continue;
          const bool derived = s->shape->is(CP_subcompartment_shape_types::shapetype_derived_from_physical_planes);
          found.push_back({s->shape.get(), derived ? s.get() : nullptr});
        }
      });
  std::vector<const CP_subcompartment_class*> derived;
  for (const use& u : uses) {
    if (u.derived) derived.push_back(u.derived);
  }
  std::vector<solid_type*> solids;
  solids.reserve(derived.size());
  for (const RV_solid_en_tijd_opslag_type* space : BSP_functions().spaces_of_subcompartments(derived)) {
    // A subcompartment may have no space, or a space without a solid; neither is counted.
    if (space && space->solid) solids.push_back(space->solid.get());
  }
  // Counted side by side, for the shapes and solids lie all over the memory; one that many share is counted by each
  // of them, from any thread.
  constexpr std::size_t block = 4096;
  // One index runs through both lists. With 5000 uses and 3000 solids there are 2 blocks: the
  // first takes all solids and 4096 uses, the second the remaining 904 uses.
  const std::size_t most = std::max(uses.size(), solids.size());
  const auto in_blocks = [&](const auto& count) {
    parallel_for((most + block - 1) / block, [&](std::size_t b) {
      for (std::size_t k = b * block; k < std::min(most, (b + 1) * block); ++k) {
        if (k < uses.size()) count(std::atomic_ref(uses[k].shape->shared_space_count));
        if (k < solids.size()) count(std::atomic_ref(solids[k]->aux_int));
      }
    });
  };
  // Clearing has to be a pass of its own. In a single pass, a shape listed twice could be cleared
  // again after its first user was counted.
  in_blocks([](std::atomic_ref<std::int32_t> n) { n.store(0, std::memory_order_relaxed); });
  in_blocks([](std::atomic_ref<std::int32_t> n) { n.fetch_add(1, std::memory_order_relaxed); });
}

// Asks for the body only if there is one, so that releasing does not create it. Contours and
// solids stay.
void CP_release_shape_body(CP_subcompartment_shape_type& shape) {
  if (CP_shape_body_type* body = shape.body_if_held()) body->integration_model = owned_model();
}

// Several slots may hold the same solid. It is then emptied out of one slot and released through
// another, so that it is released once. The comparisons must therefore come before the releases.
void CP_release_shape_part_solids(CP_subcompartment_class& subcompartment, bool with_contours) {
  if (!subcompartment.shape) return;
  CP_subcompartment_shape_type& shape = *subcompartment.shape;
  CP_release_shape_body(shape);
  RV_release_stored_solid(subcompartment.net_solid);
  // A shape that never held a body has nothing more to give up.
  CP_shape_body_type* body = shape.body_if_held();
  if (!body) return;
  const solid_type* integrated = body->integrated_solid.solid.get();
  // Without the null test, an empty slot would match an empty port or starboard part.
  if (integrated &&
      (integrated == body->starboard_part_solid.solid.get() || integrated == body->port_part_solid.solid.get())) {
    RV_empty_stored_solid(body->integrated_solid);
  } else {
    RV_release_stored_solid(body->integrated_solid);
  }
  if (body->port_part_solid.solid.get() == body->starboard_part_solid.solid.get()) {
    RV_empty_stored_solid(body->port_part_solid);
  }
  RV_release_stored_solid(body->starboard_part_solid);
  RV_release_stored_solid(body->port_part_solid);
  if (with_contours) {
    // Contours and their time are dropped under one lock, so a thread that holds the same lock
    // sees both or neither.
    std::lock_guard lock(general_critical_section);
    body->frame_contours.clear();
    body->integration_time = {};
  }
}

void CP_release_shape_solids(CP_subcompartment_class& subcompartment) {
  if (!subcompartment.shape) return;
  CP_subcompartment_shape_type& shape = *subcompartment.shape;
  CP_release_shape_part_solids(subcompartment, true);
  // Cleared before the test for a body, so that it is also reset on a shape that holds none.
  shape.current_solid = nullptr;
  CP_shape_body_type* body = shape.body_if_held();
  if (!body) return;
  // The same rule as for the parts: a solid that both slots hold is released through the defined
  // one alone.
  if (body->sided_solid.solid && body->sided_solid.solid.get() == body->defined_solid.solid.get()) {
    RV_empty_stored_solid(body->sided_solid);
  } else {
    RV_release_stored_solid(body->sided_solid);
  }
  RV_release_stored_solid(body->defined_solid);
}

void CP_clear_subcompartment_solids(CP_subcompartment_class& subcompartment) {
  CP_release_shape_solids(subcompartment);
  CP_release_shape_part_solids(subcompartment, true);
}

// Lets a compartment keep its group flag only if all its subcompartments carry the part flag: with
// flags true, true and false it becomes 0. Without the group flag, the part flags are cleared
// first.
void CP_sync_group_flags() {
  CP_for_each_compartment([](CP_compartment_class& c) {
    if (!c.group_flag) {
      for (const auto& s : c.subcompartments) s->part_flag = false;
    }
    for (const auto& s : c.subcompartments) {
      if (!s->part_flag) {
        if (CP_compartment_class* holder = CP_compartment_of_subcompartment(s.get())) holder->group_flag = 0;
      }
    }
  });
}

// Leaves the destination's ID, subcompartments, group flag and modification time as they are, so a
// caller that wants the change noticed must touch it. A field added to the class is copied only
// once it is listed here.
void CP_copy_compartment_data(const CP_compartment_class& source, CP_compartment_class& destination) {
  destination.second_name = source.second_name;
  destination.abbreviation = source.abbreviation;
  destination.selected_for_output_and_calculations = source.selected_for_output_and_calculations;
  destination.convertibility = source.convertibility;
  destination.design_density = source.design_density;
  destination.design_content_IDnumber = source.design_content_IDnumber;
  destination.sounding_pipes = source.sounding_pipes;
  destination.number_of_special_points = source.number_of_special_points;
  destination.pair_2 = source.pair_2;
  destination.special_points = source.special_points;
  destination.compartment_constraint = source.compartment_constraint;
  destination.optional_reals = source.optional_reals;
  destination.oil_tank_type = source.oil_tank_type;
  destination.nine_flags = source.nine_flags;
  destination.tank_content_computation = source.tank_content_computation;
  destination.five_reals = source.five_reals;
  destination.rotation_angles = source.rotation_angles;
  destination.table = source.table;
  destination.three_flags = source.three_flags;
  destination.five_flags = source.five_flags;
  destination.four_numbers = source.four_numbers;
  destination.two_reals = source.two_reals;
}

void CP_refresh_after_reading() {
  // Starts from 0, so that the highest ID is that of the present compartments and not of an
  // earlier ship.
  CP_last_compartment_ID = 0;
  // A point widens the box, by its margin, only on the sides where it lies beyond the box as it stood before: a space
  // that the box already holds, however near its side, changes nothing of the subdivision.
  const ship_extent_box before = ship_extents;
  CP_for_each_compartment([&before](CP_compartment_class& c) {
    CP_last_compartment_ID = std::max(CP_last_compartment_ID, c.ID);
    note_stamps_read(c);
    CP_resolve_compartment_coordinates(c);
    for (const auto& s : c.subcompartments) {
      if (!s->shape) continue;
      CP_subcompartment_shape_type& shape = *s->shape;
      raise_shape_name_counter(shape);
      // Comes before the identification point is worked out below, so that the point is taken from
      // resolved coordinates.
      CP_resolve_shape_coordinates(shape);
      vector_type0 p;
      if (shape.is(CP_subcompartment_shape_types::shapetype_derived_from_physical_planes) &&
          RV_point_of_3_planes(shape.identification_point, p)) {
        for (int axis = 0; axis < 3; ++axis) {
          // Tested against the old box, so that the order of the spaces does not matter. With a
          // maximum of 100, points at 100.005 and 100.012 give 100.022 either way; tested against
          // the growing box, the first would make it 100.015 and hide the second. A point at
          // 99.995 widens nothing.
          if (p[axis] > before.maximum[axis]) {
            ship_extents.maximum[axis] = std::max(ship_extents.maximum[axis], p[axis] + identification_margin);
          }
          if (p[axis] < before.minimum[axis]) {
            ship_extents.minimum[axis] = std::min(ship_extents.minimum[axis], p[axis] - identification_margin);
          }
        }
      }
    }
    CP_apply_automatic_second_name(c);
  });
}

}  // namespace sombrelk
