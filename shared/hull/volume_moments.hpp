#pragma once

namespace sombrelk {

/// A volume (m³) and its first moments (m⁴) about the origin of the ship axes.
struct volume_moments {
  double volume = 0;
  double longitudinal = 0;  ///< the integral of x
  double transverse = 0;    ///< the integral of y
  double vertical = 0;      ///< the integral of z

  volume_moments& operator+=(const volume_moments& other) {
    volume += other.volume;
    longitudinal += other.longitudinal;
    transverse += other.transverse;
    vertical += other.vertical;
    return *this;
  }

  friend volume_moments operator*(double factor, const volume_moments& moments) {
    return {factor * moments.volume, factor * moments.longitudinal, factor * moments.transverse,
            factor * moments.vertical};
  }
};

/// A volume of liquid, displaced or contained, with its weight and its centre in ship axes.
struct volume_properties {
  double volume = 0;  ///< m³
  double weight = 0;  ///< tonnes
  double longitudinal = 0;
  double transverse = 0;
  double vertical = 0;
};

/// The weight and centre of `moments` filled with liquid of `density` (t/m³). No volume has its centre at the origin.
inline volume_properties weighed(const volume_moments& moments, double density) {
  if (moments.volume == 0) return {};
  return {moments.volume, moments.volume * density, moments.longitudinal / moments.volume,
          moments.transverse / moments.volume, moments.vertical / moments.volume};
}

}  // namespace sombrelk
