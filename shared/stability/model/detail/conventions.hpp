#pragma once

// What the whole stability library agrees on. Lengths are metres, weights tonnes and angles degrees, in the ship axes
// of `water_surface`. A draught is taken at half the reference length; trim is the draught forward less that aft.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace sombrelk {

/// What an input holds until it is given. A value that is computed starts as NaN instead.
inline constexpr float not_given = -1.23456e25F;

/// False for `not_given` and for NaN.
inline bool is_gedefinieerd(double value) { return std::abs(value - not_given) > -double{not_given} / 1e6; }

/// Goes with the library's pi, and so is not quite the true value.
inline constexpr double degrees_per_radian = 57.29577951471995;

enum class heel_side : std::uint8_t { starboard, port };

/// +1 for starboard and -1 for port.
constexpr std::int32_t sign_of(heel_side side) { return side == heel_side::starboard ? 1 : -1; }

/// The most heel angles in one loading condition. They are numbered from 1.
inline constexpr std::int32_t max_heel_angles = 199;

enum class HYDLIB_message_kind : std::int32_t { notice, input_error };

/// How the library reports a problem, always on the caller's thread. It carries on, or returns normally, afterwards.
using HYDLIB_error_callback = std::function<void(const std::string& message, HYDLIB_message_kind kind)>;

}  // namespace sombrelk
