#pragma once

// Longitudinal positions in metres and as frame numbers, by the frame spacing of the current ship. Beyond the ends of
// the ship the first and the last spacing go on.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace sombrelk {

template <class Value>
struct frame_conversion {
  Value value;
  bool ok;  ///< the frame spacing was applied; without one, metres and frame numbers are the same
};

struct frame_and_offset {
  std::int32_t frame;  ///< the nearest
  double offset;       ///< whole millimetres forward of it
};

/// Whether the ship has a frame spacing and the user has switched it on.
bool frame_spacing_in_use();

frame_conversion<double> frame_number_to_position(double frame);

/// Not `ok` either when no frame comes within 0.2 mm of `x`, as with a spacing of zero.
frame_conversion<double> position_to_frame_number(double x);

frame_conversion<frame_and_offset> position_to_frame_and_offset(double x);

/// "12", "12+150mm" or "12-30mm"; without a frame spacing "7.200 m".
frame_conversion<std::string> position_text(double x);

/// Reads a frame number, perhaps followed by a signed offset in millimetres.
frame_conversion<double> frame_text_to_position(std::string_view text);

/// The user reckons positions aftward from the forward perpendicular.
inline std::atomic<bool> positions_from_FPP = false;

/// Sets `positions_from_FPP` from the external variable LONGITUDINAL_POSITIONS_FROM_FPP, if there is one.
void read_position_convention();

/// The position `x`, in metres from aft, as the user wants to see it.
float display_longitudinal_position(float x);

}  // namespace sombrelk
