/*
 * Shifts the interior planes of a layout so that its constraints are met as well as possible with
 * little displacement. The planes and constraint IDs are first collected into a shared state; the
 * minimiser then proposes positions, and each proposal is carried out on the real model to measure
 * areas and volumes. The sum of squared displacements and weighted penalties is what it minimises.
 * Since every trial leaves the model changed, the best positions are applied once more at the end.
 */
#include "layout/constraints/layout_optimisation.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "geom/optimum.hpp"
#include "geom/plane.hpp"
#include "geom/polygon.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/planes/extended_reals.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/layout_start.hpp"

namespace sombrelk {
namespace {

/// The weights of the penalties against the squared displacements (m²) of the planes.
constexpr double position_weight = 10000;
// At a scaling factor of 1, a position 0.01 m beyond its limit costs 10000 * 0.0001 = 1, as much
// as moving a plane by 1 m. An area 1 beyond its limit costs 10, a volume 1.
constexpr double area_weight = 10;
constexpr double volume_weight = 1;

/// How the minimiser searches: steps of a tenth of a millimetre at first, at most 300 layouts tried.
constexpr optimum_settings minimiser_settings{.first_step = 0.0001,
                                              .second_step = 0.0001,
                                              .eps = 1e-7,
                                              .stop = optimum_stop::value_and_arguments,
                                              .minfcnt = 20,
                                              .maxfcnt = 300};

double square(double v) { return v * v; }

// The entries in use start at index 1. The span points into the attachment, which must outlive it,
// and may contain zeros left by removed constraints.
std::span<const std::int32_t> attached(const randvoorwaarde_bij_onderdeel_type& attachment) {
  return {&attachment.constraint_IDs[1], static_cast<std::size_t>(std::clamp(attachment.count, 0, 20))};
}

/// The collected plane at `i`, when it is still in the model's list.
FV_physical_plane_class* collected_plane(std::size_t i) {
  const optimisation_state::plane_entry& entry = layout_optimisation.planes[i];
  // The list is searched for the pointer before anything is read through it, as the plane may be
  // gone. The ID then rules out another plane at the same address.
  if (FV_index_of_physical_plane(entry.plane) == 0 || entry.plane->ID != entry.ID) return nullptr;
  return entry.plane;
}

// Fills three parallel lists, in which one index means the same plane: the plane itself, its
// position to be varied and its starting position.
void collect_planes() {
  optimisation_state& s = layout_optimisation;
  s.planes.clear();
  s.x.clear();
  s.x0.clear();
  bool told = false;
  for (const auto& owned : FV_physical_plane_list) {
    FV_physical_plane_class& plane = *owned;
    if (FV_plane_position_kind(plane) != plane_position::interior || plane.excluded_from_optimisation) continue;
    if (s.planes.size() == optimisation_capacity) {
      if (!told) Y_message("Maximum aantal vlakken in optimalisatie bereikt.", message_kind::informative);
      told = true;
      continue;
    }
    const double position = plane_position_of(plane);
    s.planes.push_back({&plane, plane.ID});
    s.x.push_back(position);
    s.x0.push_back(static_cast<float>(position));
  }
}

void consider(std::span<const std::int32_t> IDs) {
  std::vector<std::int32_t>& considered = layout_optimisation.considered;
  for (const std::int32_t ID : IDs) {
    // Zeros are empty places. Each ID is taken once, so a constraint shared by several carriers is
    // not penalised repeatedly for its area or volume; IDs beyond the capacity are dropped.
    if (ID == 0 || std::ranges::find(considered, ID) != considered.end()) continue;
    if (considered.size() < optimisation_capacity) considered.push_back(ID);
  }
}

void collect_constraints() {
  layout_optimisation.considered.clear();
  for (std::size_t i = 0; i < layout_optimisation.planes.size(); ++i) {
    // Goes by the collected planes, so those must be up to date first. Compartments all take part.
    if (FV_physical_plane_class* plane = collected_plane(i)) consider(attached(plane->constraints));
  }
  CP_for_each_compartment([](CP_compartment_class& c) { consider(attached(c.compartment_constraint)); });
}

bool carries(const randvoorwaarde_bij_onderdeel_type& attachment, std::int32_t ID) {
  return std::ranges::find(attached(attachment), ID) != attached(attachment).end();
}

/// Moves the collected planes to `x` and lets the constrained volumes follow.
void move_planes(std::span<const double> x) {
  // A plane that has left the model is skipped but keeps its index, so the other positions still
  // go to the right planes.
  for (std::size_t i = 0; i < x.size() && i < layout_optimisation.planes.size(); ++i) {
    if (FV_physical_plane_class* plane = collected_plane(i)) FV_set_plane_position(*plane, x[i], false);
  }
  // Only compartments with a volume constraint have their shapes touched, which spares the rest
  // the work in every trial.
  CP_for_each_compartment([](CP_compartment_class& c) {
    const bool by_volume = std::ranges::any_of(attached(c.compartment_constraint), [](std::int32_t ID) {
      return ID > 0 && find_constraint_by_ID(ID).group == volume_group;
    });
    if (!by_volume) return;
    for (const auto& s : c.subcompartments) CP_touch_subcompartment_shape(*s);
  });
  // The split follows the moves, so that it works with the new positions.
  if (BSP_tree_root) BSP_split_recursive(BSP_tree_root.get(), true, false);
}

/// Switches the check against unrealistically large measures off for as long as it lives.
class measure_check_off {
 public:
  measure_check_off() : was_(RV_unit_check_enabled) { RV_unit_check_enabled = false; }
  // A copy would restore the flag a second time, at the wrong moment. The former value is put back
  // rather than true, so nested uses work.
  measure_check_off(const measure_check_off&) = delete;
  measure_check_off& operator=(const measure_check_off&) = delete;
  ~measure_check_off() { RV_unit_check_enabled = was_; }

 private:
  bool was_;
};

/// The first refusal, and how many trials met one.
void tell_refusals(const std::vector<std::string>& texts) {
  if (texts.empty()) return;
  std::string text = texts.front();
  if (texts.size() > 1) {
    // The translated text is known only at run time, hence `fmt::runtime` instead of a format
    // checked by the compiler.
    text += " " + fmt::format(fmt::runtime(translate("The optimisation left a plane where it was in {} trials, for "
                                                     "it would have come too near another.")),
                              texts.size());
  }
  Y_message(text, message_kind::error);
}

}  // namespace

void collect_optimisation_data(optimisation_collection what) {
  switch (what) {
    case optimisation_collection::planes_and_constraints:
      // The planes go first, because collecting the constraints reads them.
      collect_planes();
      collect_constraints();
      return;
    case optimisation_collection::planes:
      collect_planes();
      return;
    case optimisation_collection::constraints:
      collect_constraints();
      return;
  }
  fail_assertion("an unknown collection for the layout optimisation");
}

double plane_position_of(FV_physical_plane_class& plane) {
  return plane_signed_offset(FV_absolute_plane_equation(plane));
}

float constraint_value(std::int32_t ID) {
  const optimisation_state& s = layout_optimisation;
  const std::int32_t group = find_constraint_by_ID(ID).group;
  if (group == amount_group) return 0;
  double value = 0;
  for (std::size_t i = 0; i < s.planes.size(); ++i) {
    const FV_physical_plane_class* plane = collected_plane(i);
    // With several carrying planes the last one gives the position. It comes from the collected
    // list, not from the model.
    if (plane && carries(plane->constraints, ID)) value = s.x[i];
  }
  if (std::ranges::find(s.considered, ID) != s.considered.end()) {
    if (group == area_group) value = constraint_area(ID);
    if (group == volume_group) value = constraint_volume(ID);
  }
  return static_cast<float>(value);
}

bool constraint_satisfied(double value, std::int32_t ID) {
  // Without this, a NaN would pass for a type that falls to the default.
  if (std::isnan(value)) return false;
  const randvoorwaarde_type c = find_constraint_by_ID(ID);
  const double lower = c.lower_limit;
  const double upper = c.upper_limit;
  // The tolerance always favours the value: it widens an allowed range and narrows a forbidden
  // one. For limits 2 and 5 that must be avoided, 2 plus the tolerance still passes.
  const double tolerance = constraint_tolerance;
  switch (c.type) {
    case minimum_type:
      return value >= lower - tolerance;
    case maximum_type:
      return value <= upper + tolerance;
    case in_limits_type:
      return lower - tolerance <= value && value <= upper + tolerance;
    case out_limits_type:
      return value <= lower + tolerance || value >= upper - tolerance;
    case exact_type:
      return lower - tolerance <= value && value <= lower + tolerance;
    default:
      return true;
  }
}

// Zero where a limit is kept and the squared excess where it is not: a minimum of 10 and a value
// of 8 give 4. Only the forbidden interval has a different form.
double constraint_penalty(std::int32_t type, double lower, double upper, double value) {
  switch (type) {
    case minimum_type:
      return value < lower ? square(lower - value) : 0;
    case maximum_type:
      return value > upper ? square(value - upper) : 0;
    case in_limits_type:
      if (value < lower) return square(lower - value);
      return value > upper ? square(value - upper) : 0;
    // The penalty is a hill that pushes the value to the nearer end. With limits 2 and 6, the
    // middle at 4 gives 30, 3 gives 26.25 and the ends give 15; outside it drops to about 1 and
    // rises slowly, 1.001 at 1. Zero width is handled apart, as it would divide by zero.
    case out_limits_type: {
      if (value < lower) return 1 + 0.001 * (lower - value);
      if (value > upper) return 1 + 0.001 * (value - upper);
      // An interval without width is nothing but its two ends.
      if (upper == lower) return 15;
      const double middle = lower + (upper - lower) / 2;
      return 30 - 60 * square(value - middle) / square(upper - lower);
    }
    case exact_type:
      return square(value - lower);
    default:
      return 0;
  }
}

// Sums over all planes of the model, collected or not, so the limits apply to the total of every
// plane that carries the ID.
float constraint_area(std::int32_t ID) {
  float sum = 0;
  for (const auto& plane : FV_physical_plane_list) {
    if (carries(plane->constraints, ID)) {
      sum += static_cast<float>(poly_polygon_area(FV_plane_contour_in_plane(*plane, plane_contour_mode::whole_extent)));
    }
  }
  return sum;
}

// The limits hold for the total: two tanks of 300 and 400 under one constraint count as 700.
float constraint_volume(std::int32_t ID) {
  float sum = 0;
  CP_for_each_compartment([&](CP_compartment_class& c) {
    if (carries(c.compartment_constraint, ID)) sum += CP_net_tank_volume(c);
  });
  return sum;
}

// Has a lasting side effect: the model's planes are moved to `x`. For example, a plane shifted
// from 10 to 10.5 under a minimum of 10.52 with factor 1 costs 0.25 + 10000 * 0.0004 = 4.25.
double layout_fitness(std::span<const double> x) {
  const optimisation_state& s = layout_optimisation;
  double f = 0;
  for (std::size_t i = 0; i < x.size() && i < s.x0.size(); ++i) f += square(x[i] - static_cast<double>(s.x0[i]));
  // Must come before the areas and volumes are measured, as these are read from the model.
  move_planes(x);
  for (std::size_t i = 0; i < x.size() && i < s.planes.size(); ++i) {
    const FV_physical_plane_class* plane = collected_plane(i);
    if (!plane) continue;
    for (const std::int32_t ID : attached(plane->constraints)) {
      if (ID <= 0) continue;
      const randvoorwaarde_type c = find_constraint_by_ID(ID);
      // Position constraints count for each plane that carries them; areas and volumes follow
      // below, once per ID.
      if (c.ID == 0 || c.group != position_group) continue;
      f += position_weight * c.real * constraint_penalty(c.type, c.lower_limit, c.upper_limit, x[i]);
    }
  }
  for (const std::int32_t ID : s.considered) {
    const randvoorwaarde_type c = find_constraint_by_ID(ID);
    if (c.ID == 0) continue;
    if (c.group == area_group) {
      f += area_weight * c.real * constraint_penalty(c.type, c.lower_limit, c.upper_limit, constraint_area(ID));
    } else if (c.group == volume_group) {
      f += volume_weight * c.real * constraint_penalty(c.type, c.lower_limit, c.upper_limit, constraint_volume(ID));
    }
  }
  return f;
}

void optimise_layout(const std::function<void()>& finished) {
  // Declared first, so the check is restored on every return. It is still off while `finished`
  // runs.
  const measure_check_off unchecked;
  collect_optimisation_data(optimisation_collection::planes_and_constraints);
  optimisation_state& s = layout_optimisation;
  // With nothing to move or nothing to meet, the layout stays as it is and `finished` is not
  // called.
  if (s.planes.empty() || s.considered.empty()) return;
  {
    // A trial that would bring a plane too near another leaves it where it was; the user hears of it once.
    FV_held_plane_refusals refusals;
    const optimum_result best = optimum(layout_fitness, s.x, minimiser_settings);
    s.best_fitness = best.value;
    s.converged = best.converged;
    // The minimiser's last trial need not be its best.
    s.x = best.x;
    // Done before the refusals are told, so that one met in this last move is reported too.
    move_planes(s.x);
    tell_refusals(refusals.texts);
  }
  if (finished) finished();
}

}  // namespace sombrelk
