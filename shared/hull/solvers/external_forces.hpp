#pragma once

#include <optional>

#include "hull/water_surface.hpp"

namespace sombrelk {

/// Where the ship lies in the horizontal plane of the world.
struct horizontal_position {
  double yaw = 0;  ///< degrees, from world x towards world y
  double x = 0;    ///< of the ship's origin, metres
  double y = 0;
};

/// The resultant of the external forces, in tonnes and tonne-metres.
struct external_load {
  double force_x = 0;  ///< in world axes
  double force_y = 0;
  double force_z = 0;         ///< upwards
  double heeling_moment = 0;  ///< about the ship's x axis, starboard down is positive
  double trim_moment = 0;     ///< about the ship's origin, bow up is positive
  double yaw_moment = 0;      ///< about the world's z axis
};

/// The port through which moorings act on the floating position. It is called from any number of threads at once.
class external_forces_port {
 public:
  virtual ~external_forces_port() = default;

  /// Whether any force acts. Asked once in every free-trim search, so it should be quick.
  virtual bool active() = 0;
  virtual external_load in_world(const water_surface& surface, double reference_length,
                                 const horizontal_position& position) = 0;
};

/// Installs `port`, which stays the caller's, or none. Gives the port that was installed before.
external_forces_port* install_external_forces(external_forces_port* port);

/// The installed port if any of its forces acts, else null.
external_forces_port* active_external_forces();

/// A position without horizontal force or yaw moment, and the load that is left there.
struct mooring_equilibrium {
  horizontal_position position;
  external_load load;
};

/// Searches the horizontal equilibrium of a ship that floats at `surface`. Nothing when the forces do not balance.
std::optional<mooring_equilibrium> find_mooring_equilibrium(external_forces_port& forces, const water_surface& surface,
                                                            double reference_length, const horizontal_position& start);

}  // namespace sombrelk
