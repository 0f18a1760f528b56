#pragma once

#include <cstdint>

namespace sombrelk {

/// An entry, 0 to 25, of the window framework's table of text and background colours. Those without a name here are
/// the framework's own.
enum class menu_color_type : uint8_t {
  menucolor_normal = 2,
  menucolor_cursor,
  // A program may define these ten.
  menucolor_internal_1 = 13,
  menucolor_internal_2,
  menucolor_internal_3,
  menucolor_internal_4,
  menucolor_internal_5,
  menucolor_internal_6,
  menucolor_internal_7,
  menucolor_internal_8,
  menucolor_internal_9,
  menucolor_internal_10,
  // A table screen defines these two from the colours of a cell.
  menucolor_use_misc_info = 24,
  menucolor_use_misc_info_incl_cursor,
};
constexpr menu_color_type last_member(menu_color_type) { return menu_color_type::menucolor_use_misc_info_incl_cursor; }

}  // namespace sombrelk
