#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "modules/sombrelk/request_text.hpp"
#include "modules/sombrelk/status.hpp"

namespace sombrelk {

// All in the client's axes: longitudinal forward, transverse to port, vertical up, in metres and degrees.

struct righting_arm {
  float heel;  ///< positive to port
  float GZ;    ///< of the sign of the heel where it rights the body
  bool to_starboard;
};

struct waterline_point {
  double transverse;
  double longitudinal;
  double height;
};

/// How a body floats.
struct floating_state {
  std::vector<righting_arm> curve;  ///< from starboard to port
  double heel;                      ///< positive to port
  double trim_angle;                ///< positive when deeper forward
  /// At the corners of the rectangle round all boxes: aft port, aft starboard, forward port, forward starboard.
  std::array<waterline_point, 4> waterline;
  double mean_draught;
};

struct body_results {
  weight_and_centre load;
  std::size_t box_count;
  std::optional<floating_state> floating;  ///< none when the body sinks or capsizes
  weight_and_centre maximum;               ///< what the body displaces wholly under water
};

struct box_answer {
  std::optional<error_status> error;    ///< the first that occurred
  std::optional<body_results> results;  ///< none when the error came before the calculation began
};

/// Starts the integration and writes the settings that every calculation uses: fresh water, and heel angles up to 75
/// degrees to both sides. Call it before the first calculation, and never during one.
void set_up_calculations();

/// Shares nothing that changes with other calculations: any number may run at once.
box_answer calculate(const box_request& request);

}  // namespace sombrelk
