#include "hull/models/current_ship.hpp"

#include <algorithm>
#include <string>

#include "compat/errors.hpp"
#include "hull/bodies/body.hpp"
#include "hull/models/thread_wave.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

constexpr double loosest_tolerance = 5e-5;
constexpr double tightest_tolerance = 1e-6;  // some ten steps of single precision
constexpr double negligible_volume = 0.05;   // m³

constinit integ_model process_hull;
constinit double level_tolerance = loosest_tolerance;
constinit thread_local const integ_ship* thread_ship = nullptr;

integ_model model_of_hull_form(std::string_view name) {
  if (name.empty()) return integ_compose_model({});
  throw recoverable_error("The hull form " + std::string(name) + " cannot be read.");
}

}  // namespace

void integ_initialise() {
  process_hull = {};
  level_tolerance = loosest_tolerance;
  integ_init_thread_with_wave({});
}

integ_model integ_setup_hullform_model(std::string_view name) {
  process_hull = model_of_hull_form(name);
  const double volume = process_hull.shape()->whole().volume;
  level_tolerance =
      volume > 0 ? std::clamp(negligible_volume / volume, tightest_tolerance, loosest_tolerance) : loosest_tolerance;
  integ_init_thread_with_wave({});
  return process_hull;
}

void integ_set_current_model(const integ_model& model) { process_hull = model; }

const integ_model& integ_current_model() { return thread_ship ? thread_ship->hull : process_hull; }

double integ_reference_length() {
  return thread_ship ? thread_ship->reference_length : Ruvoinstellingen.globale_Ruvoparameters.lengte_loodlijnen;
}

double integ_default_tolerance() { return level_tolerance; }

integ_ship integ_current_ship() { return {integ_current_model(), integ_reference_length()}; }

ship_scope::ship_scope(integ_ship ship) : ship_(std::move(ship)), outer_(std::exchange(thread_ship, &ship_)) {}

ship_scope::~ship_scope() { thread_ship = outer_; }

}  // namespace sombrelk
