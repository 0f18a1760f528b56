/*
 * Turns a trial position of the ship into the combined pull of its chains. The pose places each
 * fairlead in the world, a table lookup gives the chain's force there, and that pull is turned
 * back into ship axes for the heeling moment. Sums go to the caller, while the details per force
 * go into a store shared by all threads, keyed by heel slot.
 */
#include "stability/moorings/mooring_forces.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "base/numbers/angles.hpp"
#include "base/numbers/arithmetic.hpp"
#include "geom/matrix.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

/// Degrees by which a heel may exceed a listed angle and still count as that one.
constexpr double slot_margin = 1e-6;

/// The last evaluation of each slot that has had one.
class evaluation_slots {
 public:
  static evaluation_slots& instance() {
    static evaluation_slots slots;
    return slots;
  }

  void keep(std::int32_t slot, const EK_resultaat_per_hoek_type& evaluation) {
    const std::scoped_lock lock(mutex_);
    evaluations_[slot] = evaluation;
  }

  EK_resultaat_per_hoek_type last(std::int32_t slot) {
    const std::scoped_lock lock(mutex_);
    // A slot not yet evaluated gets a new entry of zero vectors here, so even this read changes
    // the map.
    return evaluations_[slot];
  }

 private:
  std::mutex mutex_;
  std::map<std::int32_t, EK_resultaat_per_hoek_type> evaluations_;
};

/// The rotation that turns axis `from` towards axis `to`.
matrix_4x4 turning(int from, int to, const sine_cosine& angle) {
  matrix_4x4 rotation = matrix_identity();
  rotation[from][from] = rotation[to][to] = angle.cosine;
  // A quarter turn (sine 1, cosine 0) sends a unit vector along `from` to `to`, and one along `to`
  // to minus `from`.
  rotation[to][from] = angle.sine;
  rotation[from][to] = -angle.sine;
  return rotation;
}

/// From ship axes to the world's: the heel takes starboard down, then the trim the bow, and then the ship yaws.
matrix_4x4 external_forces_rotation(const sine_cosine& heel, const sine_cosine& trim, const sine_cosine& yaw) {
  constexpr int x = 0, y = 1, z = 2;
  return matrix_product(turning(x, y, yaw), matrix_product(turning(z, x, trim), turning(z, y, heel)));
}

/// How the ship lies in the world.
struct ship_pose {
  // The origin's height is measured along the ship's tilted z axis. With level 5 and trim 0 it
  // lies at z = -5 when upright, and at -2.5 when heeled 60 degrees.
  ship_pose(const water_surface& surface, double reference_length, const horizontal_position& position)
      : heading(sin_cos_degrees(position.yaw)),
        to_world(external_forces_rotation(sin_cos_degrees(surface.heel),
                                          avx_sincos(std::atan(divide_or_zero(surface.trim, reference_length))),
                                          heading)),
        to_ship(matrix_transpose(to_world)),
        origin(vector_make(position.x, position.y, in_world_axes({0, 0, surface.trim / 2 - surface.level, 1}).z)) {}

  vector_type0 in_world_axes(const vector_type0& direction) const { return matrix_times_vector(to_world, direction); }
  vector_type0 in_ship_axes(const vector_type0& direction) const { return matrix_times_vector(to_ship, direction); }
  vector_type0 place_of(const vector_type0& point) const { return vector_add(origin, in_world_axes(point)); }

  // The order of these members matters: `to_world` is built from `heading`, and `origin` calls
  // `in_world_axes`, which reads `to_world`.
  sine_cosine heading;
  matrix_4x4 to_world;
  matrix_4x4 to_ship;
  vector_type0 origin;
};

/// The force of a chain on its `fairlead`, all in the world.
vector_type0 pull_of(const EK_kettingtabel_type& table, const vector_type0& fairlead, const vector_type0& anchor) {
  // With the fairlead at (0, 0, 2) and the anchor at (30, 40, -18) the span is 50 and the rise 20,
  // before the table's own differences come off. A horizontal force of 100 then pulls (60, 80).
  const vector_type0 span = vector_make(anchor.x - fairlead.x, anchor.y - fairlead.y, 0);
  const chain_force force = chain_table_lookup(table, vector_length(span) - table.lengteverschil,
                                               fairlead.z - anchor.z - table.hoogteverschil);
  vector_type0 pull = vector_scale(vector_normalise(span), force.horizontal);
  pull.z = -force.vertical;
  return pull;
}

class mooring_port final : public external_forces_port {
 public:
  bool active() override { return external_forces_active(true); }

  external_load in_world(const water_surface& surface, double reference_length,
                         const horizontal_position& position) override {
    return external_forces_in_world(surface, reference_length, position);
  }
};

}  // namespace

external_load external_forces_in_world(const water_surface& surface, double reference_length,
                                       const horizontal_position& position) {
  external_forces_load_if_needed();
  const EK_krachten_set_type& set = external_force_set();
  const ship_pose ship(surface, reference_length, position);
  EK_resultaat_per_hoek_type details;
  details.wereldpunt[0] = ship.origin;

  external_load load;
  for (std::int32_t number = 1; number <= set.aantal; ++number) {
    const EK_kracht_type& force = set.krachten[number];
    if (!force.actief || !force.tabel) continue;
    const vector_type0& fairlead = force.punt1;
    const vector_type0 place = details.wereldpunt[number] = ship.place_of(fairlead);
    const vector_type0 pull = details.wereldkracht[number] = pull_of(*force.tabel, place, force.punt2);
    const vector_type0 on_board = details.scheepskracht[number] = ship.in_ship_axes(pull);
    details.wereldkracht[0] = vector_add(details.wereldkracht[0], pull);
    details.scheepskracht[0] = vector_add(details.scheepskracht[0], on_board);

    const double ahead = pull.x * ship.heading.cosine + pull.y * ship.heading.sine;
    // Positive turns starboard down: a downward pull (negative z) at a fairlead with positive y
    // adds to it.
    load.heeling_moment += on_board.y * fairlead.z - on_board.z * fairlead.y;
    load.trim_moment += pull.z * fairlead.x + ahead * fairlead.z;
    load.yaw_moment += pull.y * place.x - pull.x * place.y;
  }
  load.force_x = details.wereldkracht[0].x;
  load.force_y = details.wereldkracht[0].y;
  load.force_z = details.wereldkracht[0].z;
  // Stored only when complete, so threads at the same slot replace each other's result whole.
  evaluation_slots::instance().keep(heel_angle_slot(surface.heel), details);
  return load;
}

std::int32_t heel_angle_slot(float heel) {
  const auto& angles = Ruvoinstellingen.hellingshoeken.hoeken;
  // The sign of the heel is dropped. With angles 0, 5 and 10, a heel of -7 leaves 2 at 5 but -3 at
  // 10, so it gets place 3.
  const auto covering = std::ranges::find_if(angles, [&](float angle) { return std::abs(heel) - angle < slot_margin; });
  return static_cast<std::int32_t>(covering - angles.begin()) + 1;
}

EK_resultaat_per_hoek_type external_forces_in_slot(std::int32_t slot) {
  return evaluation_slots::instance().last(slot);
}

void install_mooring_forces() {
  // Static because its address is handed over and has to stay valid after this call.
  static mooring_port port;
  install_external_forces(&port);
}

}  // namespace sombrelk
