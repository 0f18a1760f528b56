#pragma once

// The framework's settings for each user, kept in the user's store (sections "Ruvo", "General", "Columnorder" and
// "Columnwidth"; names without regard to case). One accessor reads or writes one value of one kind; a read gives the
// amount that the kind gives, or -1 when the value is absent or of the wrong kind or size, and then leaves the
// caller's variable alone. A write gives 1, or -1 when it could not be stored.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/system/user_store.hpp"
#include "compat/values/arrays.hpp"

namespace sombrelk {

enum class registry_mode : std::uint8_t { read, write, delete_value, delete_all };

/// The column numbers of a table screen run to this.
inline constexpr int genmenu_maximum_aantal_kolommen = 1000;

/// A font as it is kept: 60 bytes.
struct Y_font_description {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 400;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t char_set = 0;
  std::uint8_t out_precision = 0;
  std::uint8_t clip_precision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitch_and_family = 0;
  std::string face_name;  ///< UTF-8; kept in 32 bytes, shortened at a character boundary when longer
  friend bool operator==(const Y_font_description&, const Y_font_description&) = default;
};
inline constexpr std::size_t stored_font_size = 60;

/// Four ints (left, top, right, bottom, or the printer margins): 16 bytes.
using registry_rectangle = std::array<std::int32_t, 4>;
/// The column shown at each display position of a table: 4000 bytes.
using column_order_type = StaticArray<std::int32_t, 1, 1000>;
/// One column whose width the user changed: row kind, column number, width; 12 bytes each.
using column_layout_entry = std::array<std::int32_t, 3>;
/// A pair of colours: 8 bytes each.
using colour_pair = std::array<std::uint32_t, 2>;

int registry_value(std::int32_t& value, std::string_view name, user_section section, registry_mode mode);
int registry_value(bool& value, std::string_view name, user_section section, registry_mode mode);
int registry_value(std::string& value, std::string_view name, user_section section, registry_mode mode);
int registry_value(Y_font_description& value, std::string_view name, user_section section, registry_mode mode);
int registry_value(registry_rectangle& value, std::string_view name, user_section section, registry_mode mode);
/// A stored order counts only when each entry is a column number or 0; another leaves the default order.
int registry_value(column_order_type& value, std::string_view name, user_section section, registry_mode mode);
/// Stored widths count only when every entry is in range (row kind and column -1 up to the largest column, width
/// 0 or more); a read replaces the list.
int registry_value(std::vector<column_layout_entry>& value, std::string_view name, user_section section,
                   registry_mode mode);
int registry_value(std::vector<colour_pair>& value, std::string_view name, user_section section, registry_mode mode);

/// Deletes the named value (`delete_value`) or every value of the section (`delete_all`); 1.
int registry_delete(std::string_view name, user_section section, registry_mode mode);

}  // namespace sombrelk
