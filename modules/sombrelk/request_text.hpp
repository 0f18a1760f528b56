#pragma once

#include <string_view>
#include <variant>
#include <vector>

#include "compat/values/initial.hpp"
#include "modules/sombrelk/status.hpp"

namespace sombrelk {

// Requests and replies are in the client's axes: longitudinal forward, transverse to PORT, vertical up, in metres.

/// The six numbers of a box line, in their order. Nothing says that a pair is sorted, or a number finite.
struct request_box {
  double starboard_side = undefined_double;
  double port_side = undefined_double;
  double bottom = undefined_double;
  double top = undefined_double;
  double aft_end = undefined_double;
  double forward_end = undefined_double;
};

struct weight_and_centre {
  double kilograms = undefined_double;
  double transverse = undefined_double;
  double vertical = undefined_double;
  double longitudinal = undefined_double;
};

struct box_request {
  std::vector<request_box> boxes;
  weight_and_centre load;
};

/// Reads the count line, the box lines and the weight line of `text`, which is UTF-8. Whatever follows the last number
/// of a line is comment. A line may end early: a box then inherits the rest from the box before it, and other numbers
/// stay undefined.
std::variant<box_request, error_status> read_request(std::string_view text);

}  // namespace sombrelk
