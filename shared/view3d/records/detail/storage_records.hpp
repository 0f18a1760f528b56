#pragma once

// The stored records of the 3-D view's storage file (NAME.rnd), which docs/file-formats.md describes. The file holds
// one record: `openGL_instellingen_IO_type` now, `openGL_V1_instellingen_IO_type` in files of version 1. Members named
// `unused` or by their place alone mean nothing to us, and are carried through unchanged.

#include <array>
#include <cstdint>

#include "compat/records/stored.hpp"
#include "hull/files/tri_records.hpp"

namespace sombrelk {

/// A light of the view. Its colours hold one intensity, from 0 to 1, in red, green and blue, and 1 as opacity.
struct openGL_light_IO_type {
  std::array<float, 4> position{500, 100, 0, 1};  ///< length, breadth, height in metres, then 1
  render_colour specular{0, 0, 0, 1};             ///< the intensity of the direct light
  render_colour diffuse{0, 0, 0, 1};              ///< the intensity of the indirect light
  render_colour ambient{0, 0, 0, 1};              ///< the dialog copies the indirect intensity here
  STORED(position, specular, diffuse, ambient)
};
static_assert(binarySize<openGL_light_IO_type> == 64);

inline constexpr int view_light_count = 8;

/// The scene of the view: its lights and the colour distribution of its results.
struct openGL_scene_IO_type {
  static constexpr float unset_point = -1.0e29f;

  ShortString<80> text_1;
  ShortString<80> text_2;
  /// The fourth: every change in a settings dialog applies at once. The sixth: the colour scale is equal for positive
  /// and negative values. The seventh: the mean colour is at the median, not at half the extreme value.
  std::array<std::uint8_t, 9> switches{0, 1, 1, 1, 0, 0, 1, 0, 0};
  float real_1 = 0;
  float real_2 = 1;
  float colour_mixing = 0.75f;               ///< 0 to 1
  float extreme_fraction_excluded = 0.005f;  ///< 0 to 1: the extremes that the colour scale leaves out
  std::uint8_t byte_1 = 0;
  double double_1 = -10;
  double double_2 = -15;
  std::array<float, 3> point_1{unset_point, unset_point, unset_point};
  std::array<float, 3> point_2{unset_point, unset_point, unset_point};
  double double_3 = 0.25;
  double double_4 = 1;
  std::int32_t integer_1 = 1;
  std::int32_t integer_2 = 1;
  std::array<openGL_light_IO_type, view_light_count> lights{};
  render_colour global_ambient{0.5f, 0.5f, 0.5f, 1};  ///< its red, green and blue hold one intensity from 0 to 1
  render_colour colour_2{1, 1, 1, 0.2f};
  render_colour background{1, 1, 1, 1};  ///< the alpha is not used
  std::uint8_t byte_2 = 0;
  std::uint8_t byte_3 = 0;
  float real_5 = 0;
  float real_6 = 0;
  float real_7 = 0;
  STORED(text_1, text_2, switches, real_1, real_2, colour_mixing, extreme_fraction_excluded, byte_1, double_1, double_2,
         point_1, point_2, double_3, double_4, integer_1, integer_2, lights, global_ambient, colour_2, background,
         byte_2, byte_3, real_5, real_6, real_7)
};
static_assert(binarySize<openGL_scene_IO_type> == 828);

inline constexpr int view_object_capacity = 500;

/// The view as the storage file keeps it, and as the view works on it.
struct openGL_instellingen_IO_type {
  static constexpr std::int32_t current_version = 2;

  std::int32_t format_version = current_version;
  std::int32_t integer_1 = 10;
  std::int32_t integer_2 = 30;
  std::array<std::uint8_t, 5> switches{1, 1, 0, 0, 0};
  float real_1 = 10;
  std::int32_t integer_3 = 3;
  std::uint8_t byte_1 = 0;
  /// The first, second and fourth come from the ship's depth and length when the defaults are installed.
  std::array<float, 7> view_reals{0, 0, 0, 0, 1, 0, 0};
  std::uint8_t byte_2 = 0;
  openGL_scene_IO_type scene;
  std::int32_t object_count = 0;  ///< the first so many of the two arrays below are in use
  std::array<openGL_object_parameters_type, view_object_capacity> parameters{};
  std::array<openGL_object_IO_type, view_object_capacity> settings{};
  STORED(format_version, integer_1, integer_2, switches, real_1, integer_3, byte_1, view_reals, byte_2, scene,
         object_count, parameters, settings)
};
static_assert(binarySize<openGL_instellingen_IO_type> == 232387);

/// The display parameters of an object in version-1 storage files and version-2 ".tri" files.
struct openGL_V0_object_parameters_type {
  std::int32_t parameter_number = 0;
  render_colour colour{0.6f, 0.6f, 0.6f, 1};
  render_colour specular_colour{0.8f, 0.8f, 0.8f, 1};
  std::int32_t shininess = 15;
  std::uint8_t unused_byte = 0;
  STORED(parameter_number, colour, specular_colour, shininess, unused_byte)
};
static_assert(binarySize<openGL_V0_object_parameters_type> == 41);

struct openGL_V1_extra_IO_type {
  std::uint8_t unused_byte = 0;
  std::int32_t switch_5 = 0;  ///< not 0: the fifth switch is on
  std::int32_t unused_integer = 0;
  float real_1 = 0;
  STORED(unused_byte, switch_5, unused_integer, real_1)
};
static_assert(binarySize<openGL_V1_extra_IO_type> == 13);

struct openGL_V1_scene_IO_type {
  std::int32_t unused_integer = 0;
  ShortString<80> text_1;
  ShortString<80> unused_text;
  std::array<std::uint8_t, 6> switches{};  ///< the scene's first, fourth, fifth, sixth, seventh and eighth
  std::array<std::uint8_t, 19> unused_bytes{};
  float real_1 = 0;
  float real_2 = 0;
  std::array<float, 18> unused_reals{};
  std::array<std::int32_t, 20> unused_integers{};
  float colour_mixing = 0;
  float extreme_fraction_excluded = 0;
  std::uint8_t byte_1 = 0;
  double double_1 = 0;
  double double_2 = 0;
  std::array<float, 3> unused_point_1{};
  std::array<float, 3> unused_point_2{};
  double double_3 = 0;
  double double_4 = 0;
  std::int32_t integer_2 = 0;
  std::array<openGL_light_IO_type, view_light_count> lights{};
  render_colour global_ambient{};
  render_colour background{};
  STORED(unused_integer, text_1, unused_text, switches, unused_bytes, real_1, real_2, unused_reals, unused_integers,
         colour_mixing, extreme_fraction_excluded, byte_1, double_1, double_2, unused_point_1, unused_point_2, double_3,
         double_4, integer_2, lights, global_ambient, background)
};
static_assert(binarySize<openGL_V1_scene_IO_type> == 966);

/// The record of version-1 storage files, which are read and never written.
struct openGL_V1_instellingen_IO_type {
  std::int32_t format_version = 1;
  std::int32_t integer_1 = 0;
  std::int32_t integer_2 = 0;
  std::array<std::uint8_t, 4> switches{};
  std::array<float, 9> reals{};  ///< the third to the ninth are the view reals
  std::uint8_t unused_byte = 0;
  openGL_V1_extra_IO_type extra;
  ShortString<80> unused_text;
  std::array<std::uint8_t, 10> unused_bytes{};
  std::array<float, 10> unused_reals{};
  std::array<std::int32_t, 10> unused_integers{};
  openGL_V1_scene_IO_type scene;
  std::int32_t object_count = 0;
  std::array<openGL_V0_object_parameters_type, view_object_capacity> parameters{};
  STORED(format_version, integer_1, integer_2, switches, reals, unused_byte, extra, unused_text, unused_bytes,
         unused_reals, unused_integers, scene, object_count, parameters)
};
static_assert(binarySize<openGL_V1_instellingen_IO_type> == 21708);

}  // namespace sombrelk
