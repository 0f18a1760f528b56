/*
 * Holds the hull, the reference length and the level tolerance with which calculations run. There
 * is one hull for the process, and a `ship_scope` can put another in front of it for its own
 * thread; the getters look at the thread's ship first and fall back on the process's hull and the
 * settings. The tolerance is shared by all threads and follows from the volume of the hull that
 * was last set up.
 */
#include "hull/models/current_ship.hpp"

#include <algorithm>
#include <string>

#include "base/program/program_identification.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "hull/bodies/body.hpp"
#include "hull/models/hull_forms.hpp"
#include "hull/models/thread_wave.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

constexpr double loosest_tolerance = 5e-5;
constexpr double tightest_tolerance = 1e-6;  // some ten steps of single precision
constexpr double negligible_volume = 0.05;   // m³

constinit integ_model process_hull;
// Kept apart from `process_hull`, which `integ_set_current_model` may replace, so that the next
// set-up releases the model that the last one made.
constinit integ_model hull_that_was_set_up;
constinit bool hull_form_valid = true;
constinit double level_tolerance = loosest_tolerance;
constinit thread_local const integ_ship* thread_ship = nullptr;
constinit thread_local const body* thread_ship_body = nullptr;  // of `thread_ship`

/// The layout program needs no water. Any other that loads a ship does.
void ensure_water_density() {
  // The density of 1 goes into the settings themselves, so the next call finds it and gives no
  // message.
  constexpr float least_density = 0.1f;
  float& density = Ruvoinstellingen.algemeen.soortelijk_gewicht;
  if (program_name == "LAYOUT" || density >= least_density) return;
  Y_message(translate("At the definition of the general data you still have to define the specific") +
                translate(" weight of the water. In the meantime density of 1.00 is taken."),
            message_kind::informative);
  density = 1;
}

}  // namespace

void integ_initialise() {
  process_hull = {};
  hull_form_valid = true;
  level_tolerance = loosest_tolerance;
  integ_init_thread_with_wave({});
}

integ_model integ_setup_hullform_model(std::string_view name) {
  integ_release_model(hull_that_was_set_up);
  if (!name.empty()) ensure_water_density();
  process_hull = hull_that_was_set_up = name.empty() ? integ_compose_model({}) : read_ship_hull(std::string(name));
  // `read_ship_hull` has then already told the user what was wrong.
  hull_form_valid = static_cast<bool>(process_hull);
  const double volume = hull_form_valid ? process_hull.shape()->whole().volume : 0;
  // Up to 1,000 m³ the tolerance stays 5e-5, at 10,000 m³ it is 0.05 / 10,000 = 5e-6, and from
  // 50,000 m³ it stays 1e-6.
  level_tolerance =
      volume > 0 ? std::clamp(negligible_volume / volume, tightest_tolerance, loosest_tolerance) : loosest_tolerance;
  integ_init_thread_with_wave({});
  return process_hull;
}

bool integ_hull_form_valid() { return hull_form_valid; }

void integ_set_current_model(const integ_model& model) { process_hull = model; }

const integ_model& integ_current_model() { return thread_ship ? thread_ship->hull : process_hull; }

double integ_reference_length() {
  return thread_ship ? thread_ship->reference_length : Ruvoinstellingen.globale_Ruvoparameters.lengte_loodlijnen;
}

double integ_default_tolerance() { return level_tolerance; }

integ_ship integ_current_ship() { return {integ_current_model(), integ_reference_length()}; }

// Members are initialised in the order of their declaration: the ship, its body, and only then the
// thread's pointers, which point into this object.
ship_scope::ship_scope(integ_ship ship)
    : ship_(std::move(ship)),
      shape_(ship_.hull ? ship_.hull.shape() : nullptr),
      outer_(std::exchange(thread_ship, &ship_)),
      outer_shape_(std::exchange(thread_ship_body, shape_.get())) {}

// Scopes have to end on the thread that made them and in reverse order, or a pointer to a dead
// scope is put back.
ship_scope::~ship_scope() {
  thread_ship = outer_;
  thread_ship_body = outer_shape_;
}

const body* integ_scope_body(const integ_model& model) {
  // A model that was released since is not taken from here, so that using it stays the error that it is.
  return thread_ship && thread_ship_body && model == thread_ship->hull && model ? thread_ship_body : nullptr;
}

}  // namespace sombrelk
