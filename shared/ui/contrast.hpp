#pragma once

// How well a text reads on its background, by the common rule for text.

#include "ui/backend.hpp"

namespace sombrelk {

/// The contrast of two colours: (L1 + 0.05) / (L2 + 0.05) of their relative luminances, the lighter above; from 1
/// (the same colour) to 21 (black on white).
double Y_contrast_ratio(Y_color first, Y_color second);
/// Text on a background reads from this contrast on.
inline constexpr double readable_contrast = 4.5;
/// `ink`, or black or white, whichever reads better, when `ink` does not read on `paper`.
Y_color Y_readable_ink(Y_color ink, Y_color paper);

}  // namespace sombrelk
