#pragma once

namespace sombrelk {

/// The library's pi, to ten decimals. Stored results and tolerances rest on this value: do not sharpen it.
inline constexpr double library_pi = 3.1415926535;
/// Radians in a degree.
inline constexpr double degree_factor = 0.017453292519444445;

struct sine_cosine {
  double sine;
  double cosine;
};

/// Both values of an angle in radians.
sine_cosine avx_sincos(double radians);

/// An angle within 1e-10 of a whole degree gets the tabled values of that degree, brought into -180..180. With the
/// library's pi the cosine of 90 degrees is 4.49e-11, not 0.
sine_cosine sin_cos_degrees(double degrees);

/// The tangent, by the same table. That of 90 degrees is the largest finite double.
double tan_degrees(double degrees);

/// Fills the table of whole degrees now; otherwise its first use does.
void init_degree_table();

}  // namespace sombrelk
