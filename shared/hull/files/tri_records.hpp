#pragma once

// The stored records of a ".tri" file. Members named `unused` mean nothing to us, and are carried through unchanged.

#include <array>
#include <cstdint>
#include <limits>

#include "compat/records/stored.hpp"

namespace sombrelk {

struct tri_header_extra_type {
  std::array<std::uint8_t, 2> unused_1{};
  std::int32_t unused_2 = 0;
  std::array<std::uint8_t, 5> unused_3{};
  std::int32_t unused_4 = 0;
  std::uint8_t unused_5 = 0;
  STORED(unused_1, unused_2, unused_3, unused_4, unused_5)
};

struct tri_header_type {
  static constexpr std::int32_t current_version = 3;

  std::array<char, 7> magic{'R', 'U', 'V', 'O', 'T', 'R', 'I'};
  std::int32_t version = current_version;
  std::int32_t unused_1 = 0;
  std::array<std::int32_t, 2> seed_terms{};
  std::int32_t stored_vertex_count = 0;  ///< the three stored counts are scrambled: see `counts_of`
  std::int32_t unused_2 = 0;
  std::int32_t object_count = 0;
  std::int32_t stored_facet_count = 0;
  std::int32_t stored_index_count = 0;
  std::int32_t unused_3 = 0;
  std::int32_t vertex_block_position = 0;
  std::int32_t index_block_position = 0;
  std::array<std::int32_t, 5> unused_4{};
  tri_header_extra_type extra;
  STORED(magic, version, unused_1, seed_terms, stored_vertex_count, unused_2, object_count, stored_facet_count,
         stored_index_count, unused_3, vertex_block_position, index_block_position, unused_4, extra)
};
static_assert(binarySize<tri_header_type> == 91);

/// Red, green, blue and opacity.
using render_colour = std::array<float, 4>;

/// How an object is lit and coloured.
struct openGL_object_parameters_type {
  static constexpr render_colour grey{0.5f, 0.5f, 0.5f, 1};

  std::uint8_t older_file_mark = 0;   ///< the 3-D view sets it to 1 on the objects of a version-2 file
  std::int32_t parameter_number = 0;  ///< the number of a parameter set times 1000, plus a number of its own
  ShortString<80> name;
  std::uint8_t shown = 1;  ///< 0: not drawn; kept as the byte that the file holds, as are the other flags
  render_colour specular_colour{0.8f, 0.8f, 0.8f, 1};
  float emission_factor = 0;
  std::int32_t shininess = 15;
  std::uint8_t unused_byte = 0;
  std::uint8_t two_sided = 0;  ///< not 0: back faces have a colour of their own
  std::int32_t unused_integer = -1;
  render_colour front_colour = grey;
  render_colour back_colour = grey;
  render_colour colour_without_ice = grey;
  render_colour unused_colour = grey;
  STORED(older_file_mark, parameter_number, name, shown, specular_colour, emission_factor, shininess, unused_byte,
         two_sided, unused_integer, front_colour, back_colour, colour_without_ice, unused_colour)
};
static_assert(binarySize<openGL_object_parameters_type> == 182);

/// How an object is placed and drawn.
struct openGL_object_IO_type {
  template <std::size_t Count, class Number>
  static constexpr std::array<Number, Count> all(Number value) {
    std::array<Number, Count> numbers{};
    numbers.fill(value);
    return numbers;
  }

  std::uint8_t apply = 0;  ///< not 0: the 3-D view takes these settings over
  ShortString<80> name;
  std::uint8_t flag = 1;
  std::uint8_t closed_solid = 0;  ///< 1 for an object that may be integrated
  std::int32_t number = 0;
  float line_width = 1;
  std::array<float, 3> first_axis{1, 0, 0};
  std::array<float, 3> second_axis{0, 1, 0};
  std::array<float, 3> offset{};
  std::array<std::uint8_t, 32> flags{1};  ///< the first: `parameter_number` is of this program's parameter sets
  std::array<std::int32_t, 10> unused_integers = all<10>(std::numeric_limits<std::int32_t>::min());
  double ice_thickness = 0;  ///< centimetres
  std::array<double, 9> unused_reals = all<9>(std::numeric_limits<double>::min());
  STORED(apply, name, flag, closed_solid, number, line_width, first_axis, second_axis, offset, flags, unused_integers,
         ice_thickness, unused_reals)
};
static_assert(binarySize<openGL_object_IO_type> == 281);

struct tri_object_instellingen_type {
  std::int32_t facet_count = 0;
  openGL_object_parameters_type parameters;
  openGL_object_IO_type settings;
  STORED(facet_count, parameters, settings)
};
static_assert(binarySize<tri_object_instellingen_type> == 467);

}  // namespace sombrelk
