#pragma once

// The layout module's own settings: the envelope margin, a set of flags, and how each kind of layout object is shown.

#include <cstdint>

#include "base/files/file_header.hpp"
#include "compat/records/stored.hpp"

namespace sombrelk {

using layout_colour = StaticArray<float, 1, 4>;  ///< red, green, blue, alpha
inline constexpr layout_colour opaque_black{0, 0, 0, 1};

struct layout_display_attributes_type {
  StaticArray<std::uint8_t, 1, 7> bytes{1, 0, 0, 0, 0, 0, 0};
  StaticArray<std::int32_t, 1, 3> integers;
  StaticArray<layout_colour, 0, 1> colour_pair_1{opaque_black, opaque_black};
  StaticArray<layout_colour, 0, 1> colour_pair_2{opaque_black, opaque_black};
  layout_colour colour_1 = opaque_black;
  layout_colour colour_2 = opaque_black;
  layout_colour colour_3 = opaque_black;
  std::uint32_t packed_colour = 0x007E7E7E;  ///< in the low three bytes
  STORED(bytes, integers, colour_pair_1, colour_pair_2, colour_1, colour_2, colour_3, packed_colour)
};
static_assert(binarySize<layout_display_attributes_type> == 135);

/// How one kind of layout object is shown.
struct layout_kind_display_type {
  std::uint8_t byte_field = 0;
  ShortString<80> kind_name;
  layout_display_attributes_type attributes;
  bool flag_a = true;
  bool flag_b = true;
  bool flag_c = true;
  StaticArray<std::uint8_t, 1, 4> byte_values;
  StaticArray<std::int32_t, 1, 4> int_values;
  STORED(byte_field, kind_name, attributes, flag_a, flag_b, flag_c, byte_values, int_values)
};
static_assert(binarySize<layout_kind_display_type> == 241);

inline constexpr int layout_object_kinds = 21;

struct layout_settings_type {
  std::uint32_t signature = file_signature;
  std::int32_t int_field_2 = 1;
  std::int32_t envelope_margin_percent = 10;  ///< by which the hull's box grows in each direction, half on each side
  double double_field_1 = 0;
  double double_field_2 = 0;
  float float_field_1 = 0.05F;
  float float_field_2 = 5.0F;
  StaticArray<bool, 1, 9> flags{false, true, true, true, true, true, true, true, false};
  bool compute_tank_tables_on_save = true;
  StaticArray<bool, 11, 14> more_flags{false, false, false, true};
  std::int32_t byte_list_count = 0;
  StaticArray<std::uint8_t, 1, 25> byte_list;
  StaticArray<std::int32_t, 1, 3> int_fields{1, 1, 1};
  StaticArray<layout_kind_display_type, 0, layout_object_kinds - 1> kind_display;
  StaticArray<double, 1, 4> double_list;
  bool flag_15 = false;
  bool generated_plane_text = false;        ///< a plane's text is made from its position
  bool generated_compartment_text = false;  ///< a compartment's text is made from its extent
  bool flag_18 = false;
  StaticArray<std::uint8_t, 1, 25> byte_list_2;
  StaticArray<std::int32_t, 1, 10> int_list;
  StaticArray<double, 1, 10> double_list_2;
  STORED(signature, int_field_2, envelope_margin_percent, double_field_1, double_field_2, float_field_1, float_field_2,
         flags, compute_tank_tables_on_save, more_flags, byte_list_count, byte_list, int_fields, kind_display,
         double_list, flag_15, generated_plane_text, generated_compartment_text, flag_18, byte_list_2, int_list,
         double_list_2)
};
static_assert(binarySize<layout_settings_type> == 5333);

inline layout_settings_type layout_settings;

}  // namespace sombrelk
