#pragma once

#include <string_view>

#include "hull/models/model.hpp"

namespace sombrelk {

/// The module's start-up: no hull, and no wave on the calling thread.
void integ_initialise();

/// Reads the ship's hull (see `read_ship_hull`) and makes it the process's current model, releasing the one that was
/// set up before. An empty name gives an empty model, and a hull that cannot be read leaves no model at all.
integ_model integ_setup_hullform_model(std::string_view name);

/// False from a hull form that could not be set up until the next that can.
bool integ_hull_form_valid();

/// Replaces the process's current model. Like the settings it is written between calculations only.
void integ_set_current_model(const integ_model& model);

/// The hull on which this thread calculates: that of its `ship_scope`, else the process's.
const integ_model& integ_current_model();

/// L of every `water_surface` on this thread: that of its `ship_scope`, else the settings' length between
/// perpendiculars.
double integ_reference_length();

/// The relative tolerance of the level searches: 5e-5, and less once a large hull form has been set up.
double integ_default_tolerance();

/// A hull with its reference length.
struct integ_ship {
  integ_model hull;
  double reference_length = 0;
};

/// The current model and reference length of this thread, for the `ship_scope` of a worker that helps it.
integ_ship integ_current_ship();

/// While it lives, this thread calculates on its own ship and not on the process's. Scopes nest. A scope holds the body
/// of its hull, so that the integrations on its thread need not each take a reference to it: a count that threads
/// which share the hull would pass back and forth many times a millisecond.
class ship_scope {
 public:
  explicit ship_scope(integ_ship ship);
  ~ship_scope();
  ship_scope(const ship_scope&) = delete;
  ship_scope& operator=(const ship_scope&) = delete;

 private:
  integ_ship ship_;
  std::shared_ptr<const body> shape_;  ///< of the hull; none when that names no model
  const integ_ship* outer_;
  const body* outer_shape_;
};

/// The body of `model` when that is the hull of this thread's `ship_scope`, which holds it; else nothing.
const body* integ_scope_body(const integ_model& model);

}  // namespace sombrelk
