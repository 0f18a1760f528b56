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

/// The waterplane of a volume below a flat surface: its area and the first and second moments of x and of y over it,
/// each part of it divided by how steeply the depth grows square to it. They are the rates at which the volume and its
/// moments of x and of y grow with the depth of the origin, and with the depth gained per metre along x and along y.
struct waterplane_moments {
  double area = 0;                 ///< m²
  double longitudinal = 0;         ///< the integral of x (m³)
  double longitudinal_square = 0;  ///< the integral of x² (m⁴)
  double transverse = 0;           ///< the integral of y (m³)
  double transverse_square = 0;    ///< the integral of y² (m⁴)

  waterplane_moments& operator+=(const waterplane_moments& other) {
    area += other.area;
    longitudinal += other.longitudinal;
    longitudinal_square += other.longitudinal_square;
    transverse += other.transverse;
    transverse_square += other.transverse_square;
    return *this;
  }

  friend waterplane_moments operator*(double factor, const waterplane_moments& moments) {
    return {factor * moments.area, factor * moments.longitudinal, factor * moments.longitudinal_square,
            factor * moments.transverse, factor * moments.transverse_square};
  }
};

/// The section of a body by a flat surface, measured in its projection on the ship's base plane: its area and the
/// first and second moments of x and of y over that area, about the origin of the ship axes. The projection is what a
/// rise of the level floods, so these are the limits of the layers and wedges that a level step and a tilt displace.
struct section_moments {
  double area = 0;                 ///< m²
  double longitudinal = 0;         ///< the integral of x (m³)
  double transverse = 0;           ///< the integral of y (m³)
  double longitudinal_square = 0;  ///< the integral of x² (m⁴)
  double transverse_square = 0;    ///< the integral of y² (m⁴)

  section_moments& operator+=(const section_moments& other) {
    area += other.area;
    longitudinal += other.longitudinal;
    transverse += other.transverse;
    longitudinal_square += other.longitudinal_square;
    transverse_square += other.transverse_square;
    return *this;
  }

  friend section_moments operator*(double factor, const section_moments& moments) {
    return {factor * moments.area, factor * moments.longitudinal, factor * moments.transverse,
            factor * moments.longitudinal_square, factor * moments.transverse_square};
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
